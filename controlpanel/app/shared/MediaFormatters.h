#pragma once

#include "core/formatters/Formatter.h"

namespace Media::Format {

/// The channel fader's value as dB by the console's piecewise-linear law ("-oo", "-60.0" .. "10.0", no unit);
/// no text input, so a fader cannot be typed.
class FaderGain : public Tyx::Formatter
{
public:
    // IFormatter
    bool print (Tyx::String& text, const Tyx::Variant& value) override;

    /// The text of a fader value (the value narrowed to single precision).
    static Tyx::String toString (float value);
};

/// A linear gain as dB to a tenth ("0dB", "+6.0", "-6.0", "-oo"); reads a dB number back.
class Gain : public Tyx::Formatter
{
public:
    // IFormatter
    bool print (Tyx::String& text, const Tyx::Variant& value) override;
    bool scan (Tyx::Variant& value, const Tyx::String& text) override;     ///< 10^(dB/20); 0 below -144 dB

    /// The text of a linear gain.
    static Tyx::String toString (float value);
};

/// A pan position 0..1 with the centre at 0.5 ("<L>", "L30", "<C>", "R30", "<R>"); reads such text back in
/// the orientation it prints.
class StereoPan : public Tyx::Formatter
{
public:
    // IFormatter
    bool print (Tyx::String& text, const Tyx::Variant& value) override;
    bool scan (Tyx::Variant& value, const Tyx::String& text) override;

    /// The text of a pan position.
    static Tyx::String toString (float value);
};

/// Sample rates as the setup page lists them.
class SampleRate
{
public:
    /// The rate in kHz with one decimal ("48.0 kHz"), from the single-precision quotient.
    static Tyx::String toString (double rate);
};

/// The registered media formatters that this program never makes: a plain number, read back as one.
class PlainNumber : public Tyx::Formatter
{
public:
    // IFormatter
    bool print (Tyx::String& text, const Tyx::Variant& value) override;     ///< integers whole, others "%g"
    bool scan (Tyx::Variant& value, const Tyx::String& text) override;     ///< any number the text reads as
};

} // namespace Media::Format

#pragma once

#include "core/formatters/Formatter.h"

namespace Veltaron {

// The channel-strip formatters: a raw control value 0..1 of the device as the dB, Hz, ms or s it stands for.
// None reads text back (scan fails), so these parameters cannot be typed in. Each appends its number and unit
// to the text; the high-pass "off" replaces it.

/// Shows the EQ band gain, 30 v - 15 dB ("0.0 dB" at the centre).
class EQGainFormatter : public Tyx::Formatter
{
public:
    // IFormatter
    bool print (Tyx::String& text, const Tyx::Variant& value) override;
};

/// Shows the high-pass frequency of the 14..1400 Hz table, "off" below 0.094, at most 1000 Hz.
class HPFFormatter : public Tyx::Formatter
{
public:
    // IFormatter
    bool print (Tyx::String& text, const Tyx::Variant& value) override;
};

/// Shows the high-pass frequency of the 18..1600 Hz table, 18..1300 Hz.
class HPFFormatter16M : public Tyx::Formatter
{
public:
    // IFormatter
    bool print (Tyx::String& text, const Tyx::Variant& value) override;
};

/// Shows an EQ band frequency from the EQ table of its column ("120 Hz", "2.40 KHz").
class EQFreqFormatter : public Tyx::Formatter
{
public:
    /// column 0..3 (the device parameter id less 22); a band count of 3 selects the 3-band tables.
    EQFreqFormatter (Tyx::int32 column = 0, Tyx::int32 bandCount = 4);

    // IFormatter
    bool print (Tyx::String& text, const Tyx::Variant& value) override;   ///< false for a column above 3

private:
    Tyx::int32 column;
    Tyx::int32 bandCount;
};

/// Shows the EQ band Q, 0.10 .. 4.0.
class EQQFormatter : public Tyx::Formatter
{
public:
    // IFormatter
    bool print (Tyx::String& text, const Tyx::Variant& value) override;
};

/// Shows the compressor threshold, -56..0 dB.
class CompThreshFormatter : public Tyx::Formatter
{
public:
    // IFormatter
    bool print (Tyx::String& text, const Tyx::Variant& value) override;
};

/// Shows the compressor ratio, 1.00 .. 14.00 and "LIM".
class CompRatioFormatter : public Tyx::Formatter
{
public:
    // IFormatter
    bool print (Tyx::String& text, const Tyx::Variant& value) override;
};

/// Shows the compressor attack, 0.2 .. 150 ms.
class CompAttackFormatter : public Tyx::Formatter
{
public:
    // IFormatter
    bool print (Tyx::String& text, const Tyx::Variant& value) override;
};

/// Shows the compressor release, 40 .. 1000 ms.
class CompReleaseFormatter16 : public Tyx::Formatter
{
public:
    // IFormatter
    bool print (Tyx::String& text, const Tyx::Variant& value) override;
};

/// Shows the compressor release of the 24-bit model, 2.5 .. 900 ms.
class CompReleaseFormatter24 : public Tyx::Formatter
{
public:
    // IFormatter
    bool print (Tyx::String& text, const Tyx::Variant& value) override;
};

/// Shows the compressor make-up gain, 0..28 dB.
class CompGainFormatter : public Tyx::Formatter
{
public:
    // IFormatter
    bool print (Tyx::String& text, const Tyx::Variant& value) override;
};

/// Shows the limiter threshold, -28..0 dB.
class LimThreshFormatter : public Tyx::Formatter
{
public:
    // IFormatter
    bool print (Tyx::String& text, const Tyx::Variant& value) override;
};

/// Shows the gate's key filter, 40 Hz .. 16.0 KHz and "OFF".
class GateKeyFltrFormatter : public Tyx::Formatter
{
public:
    // IFormatter
    bool print (Tyx::String& text, const Tyx::Variant& value) override;
};

/// Shows the gate threshold, -84..0 dB.
class GateThreshFormatter : public Tyx::Formatter
{
public:
    // IFormatter
    bool print (Tyx::String& text, const Tyx::Variant& value) override;
};

/// Shows the gate range, -84..0 dB.
class GateRangeFormatter : public Tyx::Formatter
{
public:
    // IFormatter
    bool print (Tyx::String& text, const Tyx::Variant& value) override;
};

/// Shows the gate attack, 0.02 .. 500 ms.
class GateAttackFormatter : public Tyx::Formatter
{
public:
    // IFormatter
    bool print (Tyx::String& text, const Tyx::Variant& value) override;
};

/// Shows the gate release, 0.05 .. 2 s.
class GateReleaseFormatter : public Tyx::Formatter
{
public:
    // IFormatter
    bool print (Tyx::String& text, const Tyx::Variant& value) override;
};

} // namespace Veltaron

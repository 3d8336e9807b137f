#pragma once

#include "core/formatters/Formatter.h"

namespace Devices {

class MeterScale;

/// A level parameter's value 0..1 as the whole scale dB at that place ("-12"); no text input.
class LevelMeterFormatter : public Tyx::Formatter
{
public:
    explicit LevelMeterFormatter (const MeterScale* scale = nullptr);  ///< borrowed; kept alive by the owner

    // IFormatter
    bool print (Tyx::String& text, const Tyx::Variant& value) override;    ///< false without a scale

private:
    const MeterScale* scale;
};

/// A held peak in dB: two decimals above -10, one above -100, none below ("-3.25", "-12.5", "-144").
class LevelHoldFormatter : public Tyx::Formatter
{
public:
    // IFormatter
    bool print (Tyx::String& text, const Tyx::Variant& value) override;
};

} // namespace Devices

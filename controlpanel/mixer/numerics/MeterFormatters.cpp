/*
 * Turns meter values into text. One maps a 0..1 position through the scale's low and span to whole
 * dB; the other prints a dB value with fewer decimals the lower it is.
 */
#include "controlpanel/mixer/numerics/MeterFormatters.h"

#include "controlpanel/app/shared/MeterScale.h"

#include <cstdio>

namespace Devices {

using Tyx::String;
using Tyx::Variant;

LevelMeterFormatter::LevelMeterFormatter (const MeterScale* scale)
: scale (scale)
{}

bool LevelMeterFormatter::print (String& text, const Variant& value)
{
    if (!scale)
        return false;
    auto v = toSingle (value);
    v = !(v > 0.f) ? 0.f : v > 1.f ? 1.f : v;
    float db = v * scale->getSpan () + scale->getLow ();
    // A range set to something without a number of dB (an infinite span) must not reach the conversion.
    if (!(db > -1e9f && db < 1e9f))
        db = db > 0.f ? 1e9f : -1e9f;
    // Rounds half away from zero, so -12.5 dB prints -13. The ±1e9 bound keeps the cast inside
    // int32.
    const auto whole = static_cast<Tyx::int32> (db < 0.f ? db - 0.5f : db + 0.5f);
    char buffer[16];
    std::snprintf (buffer, sizeof (buffer), "%d", whole);
    text = String (buffer);
    return true;
}

bool LevelHoldFormatter::print (String& text, const Variant& value)
{
    const auto v = toSingle (value);
    // Cleared first, so the number replaces any earlier text.
    text = String ();
    text.appendFloatValue (v, v > -10.f ? 2 : v > -100.f ? 1 : 0);
    return true;
}

} // namespace Devices

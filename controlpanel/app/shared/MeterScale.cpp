/*
 * Converts linear meter levels to dB and to positions 0..1 on a range chosen by mode. setMode or
 * setRange set low and high, and takeRange derives the span and its inverse and remembers the
 * custom ranges. toDb, dbToPosition and toPosition then read those values. The offset shifts
 * K-scale readings so that a level of 1.0 reads at the scale's high end, e.g. +20 on K20.
 */
#include "controlpanel/app/shared/MeterScale.h"

#include <cmath>
#include <limits>

namespace Devices {

using Tyx::int32;

void MeterScale::init (int32 newMode, int32 newKind)
{
    kind = newKind;
    offset = 0.f;
    // Setting the mode to kNone first means the setMode below never returns early, even when
    // newMode equals the earlier mode.
    mode = kNone;
    low = -144.f;
    high = span = inverseSpan = 0.f;
    customLow = -60.f;
    customHigh = 6.f;
    secondCustomLow = -60.f;
    secondCustomHigh = 0.f;
    setMode (newMode);
}

void MeterScale::setMode (int32 newMode)
{
    if (newMode == mode)
        return;
    mode = newMode;
    float range;
    float newOffset = 0.f;
    switch (mode)
    {
    case kCustom:
        high = customHigh;
        range = customHigh - customLow;
        break;
    case kK20:
        high = 20.f;
        range = 60.f;
        newOffset = -20.f;
        break;
    case kK14:
        high = 14.f;
        range = 60.f;
        newOffset = -14.f;
        break;
    case kK12:
        high = 12.f;
        range = 60.f;
        newOffset = -12.f;
        break;
    case kFullRange:
        high = 10.f;
        range = 154.f;
        break;
    case kSecondCustom:
        high = secondCustomHigh;
        range = secondCustomHigh - secondCustomLow;
        break;
    default:
        high = 0.f;
        range = 60.f;
        break;
    }
    // For K20 this gives -40..+20 with offset -20; for the two custom modes, low comes back as the
    // remembered custom low.
    low = high - range;
    takeRange ();
    offset = newOffset;
}

void MeterScale::takeRange ()
{
    span = std::fabs (high - low);
    inverseSpan = 1.f / span;
    if (mode == kSecondCustom)
    {
        secondCustomLow = low;
        secondCustomHigh = high;
    }
    else if (mode == kCustom)
    {
        customLow = low;
        customHigh = high;
    }
}

void MeterScale::setRange (float newLow, float newHigh)
{
    low = newLow;
    high = newHigh;
    takeRange ();
}

float MeterScale::toDb (float x) const
{
    // The negated test also sends NaN and negative levels to the floor; 6.31e-8 is about -144 dB.
    if (!(static_cast<double> (x) >= 6.31e-8))
        return -144.f - offset;
    const auto ln = static_cast<float> (std::log (static_cast<double> (x)));
    // ln x times 1/ln 2 times log10 2 gives log10 x; for 0.5 that is -0.301, so -6.02 dB before
    // the offset is applied.
    return 20.f * (ln * 1.442695f * 0.30103f) - offset;
}

float MeterScale::toAmplitude (float d) const
{
    const float e = d + offset;
    if (e < -144.f)
        return 0.f;
    // t is log2 of the linear level: dB / 20 times log2 10.
    const float t = e * 0.05f * 3.321928f;
    // The whole part only becomes an exponent; beyond a float's exponents the level is infinite (or not a
    // number), and the conversion to an integer must not see such a value.
    if (!(t < 256.f))
        return std::isnan (t) ? t : std::numeric_limits<float>::infinity ();
    const auto i = static_cast<int32> (t);
    const float f = t - static_cast<float> (i);
    // The cast truncates toward zero, so f is negative for negative t. The quadratic gives 1 at f
    // = 0 and 2 at f = 1; for example, 6 dB gives t = 0.9966 and a level of about 1.9955.
    return (0.344f * f * f + 0.656f * f + 1.f) * std::ldexp (1.f, i);
}

float MeterScale::dbToPosition (float db) const
{
    // On K20 (-40..+20), 0 dB gives 40 / 60 = 0.667.
    return MeterScale::clampUnit ((db - low) * inverseSpan);
}

float MeterScale::toPosition (float level) const
{
    return dbToPosition (toDb (level));
}

bool MeterScale::isKMode () const
{
    return mode == kK20 || mode == kK14 || mode == kK12;
}

bool MeterScale::equals (const MeterScale& other) const
{
    return mode != other.mode || kind != other.kind || customLow != other.customLow
           || customHigh != other.customHigh || secondCustomLow != other.secondCustomLow
           || secondCustomHigh != other.secondCustomHigh;
}

void MeterScale::copyFrom (const MeterScale& other)
{
    *this = other;
}

void MeterScale::getColorBands (float& warn, float& clip) const
{
    if (mode == kCustom || mode == kFullRange || mode == kSecondCustom)
    {
        warn = -6.f;
        clip = 0.f;
    }
    else if (isKMode ())
    {
        warn = 0.f;
        clip = 4.f;
    }
    // On the default custom range -60..+6, -6 dB gives 54 / 66 = 0.818 and 0 dB gives 60 / 66 =
    // 0.909.
    warn = dbToPosition (warn);
    clip = dbToPosition (clip);
}

float MeterScale::clampUnit (float v)
{
    if (!(v > 0.f))
        return 0.f;
    return v > 1.f ? 1.f : v;
}

} // namespace Devices

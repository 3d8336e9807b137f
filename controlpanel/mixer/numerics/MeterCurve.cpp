/*
 * Maps a level parameter onto a borrowed meter scale and lists its ticks. positionToValue and
 * valueToPosition defer to the scale. The tick methods pick one of three dB tables, place each
 * value on the scale and keep those strictly inside 0..1, then add the two ends. Without a scale
 * every place is 0, so no tick falls inside.
 */
#include "controlpanel/mixer/numerics/MeterCurve.h"

#include "controlpanel/app/shared/MeterScale.h"

#include <iterator>

namespace Devices {

using Tyx::int32;

TYX_DEFINE_CLASS_HIDDEN (MeterCurve, Tyx::ParamCurve);

namespace {

constexpr float kMarks[] = {-60, -48, -36, -24, -12, -9, -6, -3, 0, 3, 6, 9, 12, 24};
constexpr float kCoarseMarks[] = {-60, -48, -36, -24, -12, 0, 12, 24};
constexpr int32 kFineTickCount = 85;

} // namespace

MeterCurve::MeterCurve (const MeterScale* scale)
: scale (scale)
{
    fineTicks.reserve (kFineTickCount);
    // i - 60 gives the 85 fine ticks -60, -59 ... +24.
    for (int32 i = 0; i < kFineTickCount; i++)
        fineTicks.push_back (static_cast<float> (i - 60));
}

bool MeterCurve::getTable (int32 level, const float*& values, int32& count) const
{
    switch (level)
    {
    case 1:
        values = fineTicks.data ();
        count = kFineTickCount;
        return true;
    case 2:
        values = kMarks;
        count = static_cast<int32> (std::size (kMarks));
        return true;
    case 3:
        values = kCoarseMarks;
        count = static_cast<int32> (std::size (kCoarseMarks));
        return true;
    default:
        return false;
    }
}

float MeterCurve::tickPlace (float db) const
{
    return scale ? scale->dbToPosition (db) : 0.f;
}

double MeterCurve::positionToValue (double position)
{
    if (!scale)
        return 0.0;
    float p = static_cast<float> (position);
    // Clamped to 0..1; NaN fails the first test and becomes 0.
    p = !(p > 0.f) ? 0.f : p > 1.f ? 1.f : p;
    return scale->toAmplitude (p * scale->getSpan () + scale->getLow ());
}

double MeterCurve::valueToPosition (double value)
{
    return scale ? scale->toPosition (static_cast<float> (value)) : 0.0;
}

int32 MeterCurve::countTicks (int32 level)
{
    const float* values = nullptr;
    int32 count = 0;
    if (!getTable (level, values, count))
        return 2;
    int32 inside = 0;
    for (int32 i = 0; i < count; i++)
    {
        const float place = tickPlace (values[i]);
        // Values below the scale are skipped. The first one at or above the top ends the count,
        // since the tables ascend.
        if (place <= 0.f)
            continue;
        if (place >= 1.f)
            break;
        inside++;
    }
    return inside + 2;      // the two ends of the scale are ticks too
}

float MeterCurve::getTickPosition (int32 level, int32 index)
{
    const float* values = nullptr;
    int32 count = 0;
    // Index 0 is the bottom end, and an unknown level also answers 0.
    if (!getTable (level, values, count) || index == 0)
        return 0.f;
    if (index == countTicks (level))
        return 1.f;
    // From index 1, each index answers the place of that value inside the scale. Past those it
    // answers the first place at or above the top, or else the last value's place.
    int32 counter = 1;
    for (int32 i = 0; i < count; i++)
    {
        const float place = tickPlace (values[i]);
        if (place <= 0.f)
            continue;
        if (place >= 1.f || counter == index)
            return place;
        counter++;
    }
    return tickPlace (values[count - 1]);
}

} // namespace Devices

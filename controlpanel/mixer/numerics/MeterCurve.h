#pragma once

#include "app/params/ParamCurve.h"

#include <vector>

namespace Devices {

class MeterScale;

/// The curve of a level parameter over a meter's dB scale: a position is the place on the scale, the value the
/// linear level there. Ticks every dB (level 1), at the usual console marks (level 2) and every 12 dB (level 3).
/// Reads a scale it does not own: the owner keeps the scale alive as long as the curve.
class MeterCurve : public Tyx::ParamCurve
{
    TYX_DECLARE_CLASS (MeterCurve, Tyx::ParamCurve)

public:
    explicit MeterCurve (const MeterScale* scale = nullptr);   ///< the scale is borrowed

    Tyx::Object* clone () const override { return new MeterCurve (scale); }

    // IParamCurve
    double positionToValue (double position) override;     ///< the amplitude at that place; 0 without a scale
    double valueToPosition (double value) override;        ///< the level's place; 0 without a scale
    Tyx::int32 countTicks (Tyx::int32 level) override;     ///< the ticks inside the scale, plus its two ends
    float getTickPosition (Tyx::int32 level, Tyx::int32 index) override;

private:
    const MeterScale* scale;
    std::vector<float> fineTicks;   ///< -60 .. +24 dB in steps of 1 dB

    /// The tick values of a level and their count; false for a level without ticks.
    bool getTable (Tyx::int32 level, const float*& values, Tyx::int32& count) const;
    float tickPlace (float db) const;
};

} // namespace Devices

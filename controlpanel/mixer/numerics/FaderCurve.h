#pragma once

#include "app/params/ParamCurve.h"

namespace Devices {

/// The console taper of the faders and send knobs: +10 dB at the top, 0 dB at 76 % of travel, -10 dB at 52 %,
/// -40 dB at 16 %, -60 dB at 4 % and off at the bottom. The normalized value is a linear gain divided by
/// 3.1622, so 0 dB is 0.3162355 and +10 dB 1.0000246.
class FaderCurve : public Tyx::ParamCurve
{
    TYX_DECLARE_CLASS (FaderCurve, Tyx::ParamCurve)

public:
    FaderCurve ();

    Tyx::Object* clone () const override { return new FaderCurve; }

    // IParamCurve
    double positionToValue (double position) override;                     ///< 0 below -144 dB
    double valueToPosition (double value) override;
    double applyDelta (double from, double to, double position) override;   ///< moved by the dB difference

    /// dB at a travel in percent (0..100); below -144 at the very bottom.
    static double travelToDb (double percent);
    /// Travel in percent (0..100) of a dB value.
    static double dbToTravel (double db);

private:
    double scale;       ///< 1 / 3.1622 (the single-precision constant)
};

} // namespace Devices

#pragma once

#include "controlpanel/mixer/displays/DynDisplay.h"

namespace Veltaron {

/// The gate's transfer curve: silence below the threshold, the diagonal above it; one point, the threshold.
class GateDisplay : public DynDisplay
{
    TYX_DECLARE_CLASS (GateDisplay, DynDisplay)

public:
    using DynDisplay::DynDisplay;

    void onAttached (Tyx::int64 value) override;            ///< then "gatelit" and "gatedim"
    void observeParameters (bool stop) override;            ///< "gthresh", "gOn"
    bool acceptsPresetParameter (Tyx::IParameter* parameter) override;  ///< gate ids 40..44, 77..79
    double getRange () override { return 84.0; }
    double getThresholdPosition () override;
    void moveThreshold (Tyx::int32 delta) override;
    Tyx::IParameter* getOnParameter () override;            ///< "gOn"
};

} // namespace Veltaron

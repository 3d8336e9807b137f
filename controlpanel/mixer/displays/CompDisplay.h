#pragma once

#include "controlpanel/mixer/displays/DynDisplay.h"

namespace Veltaron {

/// The compressor's transfer curve: the diagonal up to the threshold, then flatter by the ratio, with an
/// optional soft knee; two points, the threshold and the ratio at the right edge.
class CompDisplay : public DynDisplay
{
    TYX_DECLARE_CLASS (CompDisplay, DynDisplay)

public:
    using DynDisplay::DynDisplay;

    void onAttached (Tyx::int64 value) override;            ///< then "complit" and "compdim"
    void observeParameters (bool stop) override;            ///< "cthresh", "cratio", "cOn", "csoft"
    bool acceptsPresetParameter (Tyx::IParameter* parameter) override;  ///< compressor ids 34..39, 73..76
    Tyx::int32 countPoints () override { return 2; }
    bool usesGateCurve () override { return false; }
    double getRatioPosition () override;
    double getThresholdPosition () override;
    double getSoftKnee () override;
    void moveRatio (Tyx::int32 delta) override;
    void moveThreshold (Tyx::int32 delta) override;
    Tyx::IParameter* getOnParameter () override;            ///< "cOn"
};

} // namespace Veltaron

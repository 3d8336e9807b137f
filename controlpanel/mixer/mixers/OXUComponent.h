#pragma once

#include "controlpanel/mixer/mixers/OrvantixComponent.h"

namespace Veltaron {

/// The mixer of the first bus-powered model (code 259): no strips of its own, only the window parameters of the
/// mixer window, never locked, and no metering.
class OXUComponent : public OrvantixComponent
{
    TYX_DECLARE_CLASS (OXUComponent, OrvantixComponent)

public:
    explicit OXUComponent (uint64_t deviceID = 0);

    bool isLocked () override { return false; }
    void createParameters () override;      ///< the mixer window's only
    void updateDisplays () override {}      ///< no metering tick

    static MixerComponent* create (uint64_t deviceID);     ///< the device connection's creator
};

} // namespace Veltaron

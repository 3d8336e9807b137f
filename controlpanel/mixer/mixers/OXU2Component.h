#pragma once

#include "controlpanel/mixer/mixers/OrvantixComponent.h"

namespace Veltaron {

/// The mixer of the second bus-powered model (codes 260 and 261): never locked, and no metering.
class OXU2Component : public OrvantixComponent
{
    TYX_DECLARE_CLASS (OXU2Component, OrvantixComponent)

public:
    explicit OXU2Component (uint64_t deviceID = 0);

    bool isLocked () override { return false; }
    void updateDisplays () override {}      ///< no metering tick

    static MixerComponent* create (uint64_t deviceID);     ///< the device connection's creator for 260 and 261
};

} // namespace Veltaron

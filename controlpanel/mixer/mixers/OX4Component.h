#pragma once

#include "controlpanel/mixer/mixers/OrvantixComponent.h"

namespace Veltaron {

/// The mixer of the OX 4 (model code 257): the interface mixer as it is.
class OX4Component : public OrvantixComponent
{
    TYX_DECLARE_CLASS (OX4Component, OrvantixComponent)

public:
    explicit OX4Component (uint64_t deviceID = 0);

    static MixerComponent* create (uint64_t deviceID);     ///< the device connection's creator
};

} // namespace Veltaron

#pragma once

#include "controlpanel/mixer/mixers/OrvantixComponent.h"

namespace Veltaron {

/// The mixer of the OX 2 (model code 256): the interface mixer as it is.
class OX2Component : public OrvantixComponent
{
    TYX_DECLARE_CLASS (OX2Component, OrvantixComponent)

public:
    explicit OX2Component (uint64_t deviceID = 0);

    static MixerComponent* create (uint64_t deviceID);     ///< the device connection's creator
};

} // namespace Veltaron

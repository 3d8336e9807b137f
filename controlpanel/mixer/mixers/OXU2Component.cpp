/*
 * Registers OXU2Component for model code 260 and builds it on the "CastelmoraOXU2" name; its
 * overrides keep it unlocked and skip the metering tick.
 */
#include "controlpanel/mixer/mixers/OXU2Component.h"

#include "controlpanel/app/mixer/MixerFactory.h"

namespace Veltaron {

TYX_DEFINE_CLASS (OXU2Component, OrvantixComponent);

namespace {
// The factory makes 261 with the creator of 260.
const bool registeredOXU2 = MixerFactory::registerCreator (260, &OXU2Component::create);
}

OXU2Component::OXU2Component (uint64_t deviceID)
: OrvantixComponent (deviceID, Tyx::String ("CastelmoraOXU2"))
{}

MixerComponent* OXU2Component::create (uint64_t deviceID)
{
    return Tyx::makeAuto<OXU2Component> (deviceID).detach ();
}

} // namespace Veltaron

/*
 * Registers OX4Component as the mixer creator for model code 257 when statics initialize; create
 * hands over a new component with its reference detached.
 */
#include "controlpanel/mixer/mixers/OX4Component.h"

#include "controlpanel/app/mixer/MixerFactory.h"

namespace Veltaron {

TYX_DEFINE_CLASS (OX4Component, OrvantixComponent);

namespace {
const bool registeredOX4 = MixerFactory::registerCreator (257, &OX4Component::create);
}

OX4Component::OX4Component (uint64_t deviceID)
: OrvantixComponent (deviceID, Tyx::String ("CastelmoraOX2"))
{}

MixerComponent* OX4Component::create (uint64_t deviceID)
{
    return Tyx::makeAuto<OX4Component> (deviceID).detach ();
}

} // namespace Veltaron

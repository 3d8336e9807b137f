/*
 * Registers OX2Component as the mixer creator for model code 256 when statics initialize; create
 * hands over a new component with its reference detached.
 */
#include "controlpanel/mixer/mixers/OX2Component.h"

#include "controlpanel/app/mixer/MixerFactory.h"

namespace Veltaron {

TYX_DEFINE_CLASS (OX2Component, OrvantixComponent);

namespace {
const bool registeredOX2 = MixerFactory::registerCreator (256, &OX2Component::create);
}

OX2Component::OX2Component (uint64_t deviceID)
: OrvantixComponent (deviceID, Tyx::String ("CastelmoraOX2"))
{}

MixerComponent* OX2Component::create (uint64_t deviceID)
{
    return Tyx::makeAuto<OX2Component> (deviceID).detach ();
}

} // namespace Veltaron

/*
 * Registers OXUComponent for kModelOXU and builds it on the "CastelmoraOX2" name.
 */
#include "controlpanel/mixer/mixers/OXUComponent.h"

#include "controlpanel/app/mixer/MixerFactory.h"

namespace Veltaron {

TYX_DEFINE_CLASS (OXUComponent, OrvantixComponent);

namespace {
const bool registeredOXU = MixerFactory::registerCreator (kModelOXU, &OXUComponent::create);
}

OXUComponent::OXUComponent (uint64_t deviceID)
: OrvantixComponent (deviceID, Tyx::String ("CastelmoraOX2"))
{}

void OXUComponent::createParameters ()
{
    // Calls the grandparent directly, so OrvantixComponent's actions menu, enableYVM switch, meter
    // mode and master solo and mute parameters are never made.
    YVMMixerComponent::createParameters ();
}

MixerComponent* OXUComponent::create (uint64_t deviceID)
{
    return Tyx::makeAuto<OXUComponent> (deviceID).detach ();
}

} // namespace Veltaron

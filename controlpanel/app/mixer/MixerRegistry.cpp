#include "controlpanel/app/mixer/MixerRegistry.h"

#include "controlpanel/app/devicehost/DeviceBus.h"
#include "controlpanel/app/mixer/MixerComponent.h"

#include "veltaron/DeviceInterface.h"

#include <utility>

namespace Veltaron {

TYX_DEFINE_CLASS_HIDDEN (MixerRegistry, Tyx::Object);

MixerRegistry::MixerRegistry () = default;

MixerRegistry::~MixerRegistry ()
{
    releaseAll ();
}

MixerComponent* MixerRegistry::addMixer (MixerComponent* mixer)
{
    if (!mixer)
        return nullptr;
    mixers.push_back (Tyx::adopt (mixer));
    if (deviceBus)
        deviceBus->add (mixer);
    return mixer;
}

MixerComponent* MixerRegistry::getMixer (Tyx::int32 index) const
{
    return index >= 0 && index < countMixers () ? mixers[size_t (index)].get () : nullptr;
}

MixerComponent* MixerRegistry::findMixer (uint64_t deviceID) const
{
    for (const Tyx::AutoPtr<MixerComponent>& mixer : mixers)
        if (mixer && mixer->getDevice ()->getDeviceID () == deviceID)
            return mixer;
    return nullptr;
}

void MixerRegistry::releaseAll ()
{
    // By index, each entry taken out before its mixer goes: what the mixer's end calls may look mixers up, or
    // (in a test) add one, and must neither find the leaving mixer nor invalidate the walk.
    for (size_t i = 0; i < mixers.size (); i++)
        if (Tyx::AutoPtr<MixerComponent> leaving = std::exchange (mixers[i], nullptr))
        {
            // A released mixer must not hear the next device change.
            if (deviceBus)
                deviceBus->remove (leaving);
            leaving->forgetWindow ();
            leaving = nullptr;
        }
    mixers.clear ();
    mixers.shrink_to_fit ();
}

} // namespace Veltaron

#include "controlpanel/app/MixerObserverRelay.h"

namespace Veltaron {

MixerObserverRelay& MixerObserverRelay::instance ()
{
    static MixerObserverRelay* theRelay = new MixerObserverRelay;
    return *theRelay;
}

void MixerObserverRelay::setTarget (IMixerObserver* newTarget)
{
    std::lock_guard<std::mutex> guard (lock);
    target = newTarget;
}

int32_t MixerObserverRelay::onMixerChanged (int32_t flags)
{
    // The target only ORs bits into an atomic word: holding the lock over the call costs nothing.
    std::lock_guard<std::mutex> guard (lock);
    if (target)
        target->onMixerChanged (flags);
    return 0;
}

} // namespace Veltaron

#pragma once

#include "veltaron/DeviceInterface.h"

#include <mutex>

namespace Veltaron {

/// The observer the plug-in managers get. Their threads may call it until the plug-ins are unloaded at the
/// kernel's end, after the application is gone: it forwards to a target the application clears before it dies,
/// and clearing waits for a call in flight.
class MixerObserverRelay : public IMixerObserver
{
public:
    static MixerObserverRelay& instance ();     ///< process-wide, never freed

    /// The observer calls go to from now on; null drops them. Returns once no call reaches the old target.
    void setTarget (IMixerObserver* target);

    int32_t onMixerChanged (int32_t flags) override;
    int32_t reserved () override { return 0; }

private:
    std::mutex lock;
    IMixerObserver* target = nullptr;
};

} // namespace Veltaron

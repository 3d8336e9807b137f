#pragma once

#include "veltaron/DeviceInterface.h"

#include <functional>

namespace Veltaron {

class DeviceManagerFactory;
class DeviceManagerModule;

/// The start-up pass that scans the plug-in folder and opens every plug-in, one after the other.
class DeviceOpenLoop
{
public:
    /// What the pass needs of the application.
    struct Hooks
    {
        std::function<void (int32_t milliseconds)> sleep;   ///< the pause before each load
        std::function<void ()> requestQuit;                 ///< after a failure alert
        std::function<void (int32_t flags)> mixerChanged;   ///< the first change mask once all are open
        IMixerObserver* observer = nullptr;                 ///< handed to every manager before it opens
        std::function<void (DeviceManagerModule& module)> opened;  ///< a manager opened
    };

    /// The pause before each load, so a driver that is still settling gets its time.
    static constexpr int32_t kLoadPause = 20;

    /// Scans, loads and opens; a failing open shows its alert, requests quit and ends the pass at once.
    /// Answers the number of managers opened (0 also when none was found).
    static int32_t run (DeviceManagerFactory& factory, const Hooks& hooks);

    /// The alert text for a failing open status.
    static const char* getOpenAlert (int32_t status);

    /// The alert when no plug-in yields a manager.
    static constexpr const char* kNotFoundAlert =
        "The software was not installed correctly.  Device DLLs not found.  Please re-install and try again.";
};

} // namespace Veltaron

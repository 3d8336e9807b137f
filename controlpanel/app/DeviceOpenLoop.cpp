/*
 * Runs the start-up pass over the device plug-ins. The factory's scan comes first, then each
 * module is loaded after a short pause, and its manager gets the observer, is opened and is
 * reported through the hooks. A nonzero open status becomes a warning text through getOpenAlert
 * and ends the pass after a quit request. A pass that opens nothing ends with the not-found alert
 * instead. Each hook is tested before use, so an empty one is simply skipped.
 */
#include "controlpanel/app/DeviceOpenLoop.h"

#include "controlpanel/app/devicehost/DeviceManagerFactory.h"

#include "app/gui/Alert.h"

namespace Veltaron {

// Each known status code has its own alert text; any other nonzero code falls to the general
// re-install text.
const char* DeviceOpenLoop::getOpenAlert (int32_t status)
{
    switch (status)
    {
    case kStatusDriverError:
        return "The software was not installed correctly.  Driver error.  Please reboot your computer and/or "
               "re-install and try again.";
    case kStatusIniFileError:
        return "The software was not installed correctly.  INI File error.  Please reboot your computer and/or "
               "re-install and try again.";
    case kStatusSdkNotFound:
        return "The software was not installed correctly.  Orvantix SDK DLL not found.  Please reboot your "
               "computer and/or re-install and try again.";
    case kStatusNotUsb2:
        return "The Orvantix is not plugged into a USB 2.0 jack.  Please insert the device into a valid High Speed "
               "USB port.";
    case kStatusNotHighSpeed:
        return "The Orvantix is reporting it is not a high speed device.";
    case kStatusNoDspPortion:
        return "The Orvantix is reporting it can not find the DSP portion of the driver file. Please reboot your "
               "computer and/or re-install and try again.";
    case kStatusNoFieldUpgrade:
        return "Error: the Orvantix is reporting it can not support field upgrades.";
    default:
        return "The software was not installed correctly.  Please reboot your computer and/or re-install and "
               "try again.";
    }
}

int32_t DeviceOpenLoop::run (DeviceManagerFactory& factory, const Hooks& hooks)
{
    factory.scan ();
    int32_t opened = 0;
    for (int32_t i = 0; i < factory.countModules (); i++)
    {
        DeviceManagerModule* module = factory.getModule (i);
        if (hooks.sleep)
            hooks.sleep (kLoadPause);
        // A module that fails to load is skipped and not counted, so it neither stops the pass nor
        // adds to the result.
        if (!module->load ())
            continue;
        IDeviceManager* manager = module->getManager ();
        if (hooks.observer)
            manager->addObserver (hooks.observer);
        // The count is raised before open, so the result after a failing open includes the failing
        // manager: with two modules where the second fails, the pass answers 2.
        opened++;
        if (int32_t status = manager->open (); status != 0)
        {
            Tyx::Alert::showWarning (getOpenAlert (status));
            if (hooks.requestQuit)
                hooks.requestQuit ();
            return opened;
        }
        if (hooks.opened)
            hooks.opened (*module);
    }
    // The first change mask goes out once, after the whole loop, not once per manager.
    if (opened > 0)
    {
        if (hooks.mixerChanged)
            hooks.mixerChanged (kChangeFirstMask);
    }
    else
    {
        // Also reached when modules were found but none of them loaded, since only loaded modules
        // are counted.
        Tyx::Alert::showWarning (kNotFoundAlert);
        if (hooks.requestQuit)
            hooks.requestQuit ();
    }
    return opened;
}

} // namespace Veltaron

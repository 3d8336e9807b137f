#include "SimDeviceManager.h"
#include "SimulatorControl.h"

#include <cstring>
#include <exception>
#include <string>

using namespace Veltaron;

int32_t OkuCreateDeviceManager (IDeviceManager** manager, const char* interfaceVersion)
{
    if (!manager)
        return kStatusFailed;
    // Only the one layout this bundle was built for: an older or newer program would misread every record.
    if (!interfaceVersion || std::strcmp (interfaceVersion, kDeviceInterfaceVersion) != 0)
    {
        Simulator::report (std::string ("refusing interface version '") + (interfaceVersion ? interfaceVersion : "")
                           + "'; this bundle speaks " + kDeviceInterfaceVersion);
        return kStatusFailed;
    }
    // Nothing may be thrown across the plain C boundary.
    try
    {
        *manager = new Simulator::SimDeviceManager (Simulator::Settings::fromEnvironment ());
        return kStatusOk;
    }
    catch (const std::exception& error)
    {
        Simulator::report (std::string ("cannot make the device manager: ") + error.what ());
        return kStatusFailed;
    }
}

int32_t VeltaronSimControl (IDeviceManager* manager, const char* command)
{
    Simulator::SimDeviceManager* simulator = Simulator::SimDeviceManager::find (manager);
    if (!simulator || !command)
        return kStatusFailed;
    return simulator->control (command);
}

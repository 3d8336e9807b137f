// Feeds control lines to the simulated interface, as its control FIFO hands them over (one command a line, at
// most 64 an input), on a manager made from the environment as the program makes it: every command runs or is
// refused, never crashing, hanging or reaching undefined behaviour, and the manager then ends cleanly. The
// devices are read afterwards as the program reads them.

#include "SimulatorControl.h"
#include "veltaron/DeviceInterface.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // No FIFO, no record log: the commands come from the input only, and nothing is written.
    unsetenv ("VELTARON_SIM_CONTROL");
    unsetenv ("VELTARON_SIM_LOG");
    unsetenv ("VELTARON_SIM_OPEN_STATUS");
    // Two interfaces, so that commands naming "#1" or an ID reach a device.
    setenv ("VELTARON_SIM_DEVICES", "256,258:ABCD", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    using namespace Veltaron;
    IDeviceManager* manager = nullptr;
    if (OkuCreateDeviceManager (&manager, kDeviceInterfaceVersion) != kStatusOk || !manager)
        return 0;
    const std::string text (reinterpret_cast<const char*> (data), size);
    size_t start = 0;
    for (int lines = 0; start < text.size () && lines < 64; lines++)
    {
        size_t end = text.find ('\n', start);
        if (end == std::string::npos)
            end = text.size ();
        (void) VeltaronSimControl (manager, text.substr (start, end - start).c_str ());
        start = end + 1;
    }
    (void) manager->open ();
    for (int32_t i = 0; i < manager->countDevices (); i++)
        if (IDevice* device = manager->getDeviceAt (i))
        {
            uint32_t version = 0;
            (void) device->isConnected ();
            (void) device->isFirmwareValid ();
            (void) device->getFirmwareVersion (version, 1);
        }
    manager->release ();
    return 0;
}

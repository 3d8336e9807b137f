/*
 * Process-wide null manager whose device lookups always answer the empty device.
 */
#include "controlpanel/app/devicehost/EmptyDeviceManager.h"

#include "controlpanel/app/devicehost/EmptyDevice.h"

namespace Veltaron {

EmptyDeviceManager& EmptyDeviceManager::instance ()
{
    // Allocated once and never deleted, so it outlives static teardown.
    static EmptyDeviceManager* theManager = new EmptyDeviceManager;
    return *theManager;
}

IDevice* EmptyDeviceManager::getDevice (uint64_t)
{
    return &EmptyDevice::instance ();
}

IDevice* EmptyDeviceManager::getDeviceAt (int32_t)
{
    return &EmptyDevice::instance ();
}

} // namespace Veltaron

#include "controlpanel/app/devicehost/EmptyDevice.h"

namespace Veltaron {

EmptyDevice& EmptyDevice::instance ()
{
    // Never destroyed: plug-in code and late callers may still ask for it while statics are torn down.
    static EmptyDevice* theDevice = new EmptyDevice;
    return *theDevice;
}

} // namespace Veltaron

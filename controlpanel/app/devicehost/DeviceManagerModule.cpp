#include "controlpanel/app/devicehost/DeviceManagerModule.h"

#include "veltaron/DeviceInterface.h"

#include <dlfcn.h>

namespace Veltaron {

TYX_DEFINE_CLASS_HIDDEN (DeviceManagerModule, Tyx::Object);

DeviceManagerModule::DeviceManagerModule (const Tyx::String& name, const std::string& path)
: name (name), path (path)
{
}

DeviceManagerModule::~DeviceManagerModule ()
{
    while (loadCount > 0)
        unload ();
}

bool DeviceManagerModule::load ()
{
    if (loadCount++ == 0)
    {
        // Local symbols: two copies of one plug-in must not bind to each other's code.
        image = dlopen (path.c_str (), RTLD_NOW | RTLD_LOCAL);
        if (image)
            if (auto create = reinterpret_cast<CreateDeviceManagerFunction> (dlsym (image, kCreateDeviceManagerName)))
                create (&manager, kDeviceInterfaceVersion);  // a stored manager is the only success that counts
    }
    if (!manager)
    {
        loadCount--;
        if (loadCount == 0 && image)
        {
            dlclose (image);
            image = nullptr;
        }
    }
    return manager != nullptr;
}

void DeviceManagerModule::unload ()
{
    if (loadCount <= 0)
        return;
    if (--loadCount > 0)
        return;
    // The manager's threads run the image's code: they end in release, so it goes before the image.
    if (manager)
    {
        manager->release ();
        manager = nullptr;
    }
    if (image)
    {
        dlclose (image);
        image = nullptr;
    }
}

} // namespace Veltaron

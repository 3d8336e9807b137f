#pragma once

#include "core/objects/Object.h"
#include "tyx/strings/String.h"

#include <string>

namespace Veltaron {

class IDeviceManager;

/// One device plug-in bundle of the plug-in folder: the shared object, its image once loaded and the manager
/// its factory made.
class DeviceManagerModule : public Tyx::Object
{
    TYX_DECLARE_CLASS (DeviceManagerModule, Tyx::Object)

public:
    DeviceManagerModule () = default;
    /// A module of the bundle at path, known under name.
    DeviceManagerModule (const Tyx::String& name, const std::string& path);
    ~DeviceManagerModule () override;

    const Tyx::String& getName () const { return name; }        ///< the bundle's file name less 7 characters
    const std::string& getPath () const { return path; }         ///< the bundle's location

    using Tyx::Object::load;     // the storage overload stays reachable beside the bundle's
    /// Loads the bundle (the first time) and makes its manager; true when the module has a manager.
    [[nodiscard]] bool load ();
    /// The reverse of one load: the last one releases the manager, then closes the image.
    void unload ();
    IDeviceManager* getManager () const { return manager; }    ///< null while not loaded

private:
    Tyx::String name;
    std::string path;
    int loadCount = 0;
    void* image = nullptr;
    IDeviceManager* manager = nullptr;
};

} // namespace Veltaron

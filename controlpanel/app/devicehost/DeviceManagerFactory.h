#pragma once

#include "controlpanel/app/devicehost/DeviceManagerModule.h"

#include "core/containers/ObjectArray.h"
#include "core/kernel/Singleton.h"

#include <string>

namespace Veltaron {

class IDevice;
class IDeviceManager;

/// The device plug-in modules of the plug-in folder, in the order they were found, and the lookups the rest of
/// the program makes of their managers and devices. Lookups never answer null: the null objects stand in.
class DeviceManagerFactory : public Tyx::Object, public Tyx::Singleton<DeviceManagerFactory>
{
    TYX_DECLARE_CLASS (DeviceManagerFactory, Tyx::Object)

public:
    DeviceManagerFactory ();
    ~DeviceManagerFactory () override;      ///< unloads every module, in order

    /// The plug-in folder: VELTARON_DEVICE_FOLDER when set and not empty, else the product's fixed folder.
    static std::string getDeviceFolder ();
    /// Whether a folder entry is a plug-in bundle: its name holds "bundle" and "orvantix" (case-sensitive).
    static bool isBundleName (const Tyx::String& fileName);

    /// Appends one module per bundle of the plug-in folder (the given one, or getDeviceFolder ()), in name order.
    void scan ();
    void scan (const std::string& folder);  ///< the same for a given folder
    /// An iterator over the modules in order; the caller releases it.
    Tyx::Iterator* newIterator () const { return modules.newIterator (); }
    int32_t countModules () const { return modules.count (); }  ///< the modules found
    DeviceManagerModule* getModule (int32_t index) const;      ///< null outside 0..count - 1

    /// The manager of the first module that has one (null name) or that has one under the exact name.
    IDeviceManager* getManager (const Tyx::String* name = nullptr) const;
    /// The manager of the first module whose manager lists the device.
    IDeviceManager* findManagerOfDevice (uint64_t deviceID) const;
    /// The device of that manager; not reference counted, valid while the plug-in is loaded.
    IDevice* findDevice (uint64_t deviceID) const;

private:
    Tyx::ObjectArray modules;
    IDeviceManager* findListingManager (uint64_t deviceID) const;  ///< null when none lists it
};

} // namespace Veltaron

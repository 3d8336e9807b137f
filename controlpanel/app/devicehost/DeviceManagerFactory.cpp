/*
 * Finds the device plug-in bundles in a folder, owns one module per bundle, and answers which
 * loaded manager lists a device. scan fills the module array in sorted path order. Modules are
 * loaded elsewhere, so the lookups see only the managers of modules already loaded. Each public
 * lookup falls back to the process-wide empty manager or empty device instead of null.
 */
#include "controlpanel/app/devicehost/DeviceManagerFactory.h"

#include "controlpanel/app/devicehost/EmptyDevice.h"
#include "controlpanel/app/devicehost/EmptyDeviceManager.h"

#include "core/containers/Iterator.h"
#include "veltaron/DeviceInterface.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace Veltaron {

TYX_DEFINE_CLASS (DeviceManagerFactory, Tyx::Object);

namespace {

constexpr const char* kFixedDeviceFolder = "/Library/Application Support/Veltaron/Devices";
/// What the module name leaves off the file name: the bundle extension with its dot.
constexpr int32_t kBundleSuffixLength = 7;

} // namespace

DeviceManagerFactory::DeviceManagerFactory ()
: modules (10)
{
    // The array deletes the modules it holds when they are removed.
    modules.setOwnsObjects (true);
}

DeviceManagerFactory::~DeviceManagerFactory ()
{
    // Each module drops one load, in array order, before removeAll deletes it.
    for (int32_t i = 0; i < modules.count (); i++)
        static_cast<DeviceManagerModule*> (modules.at (i))->unload ();
    modules.removeAll ();
}

std::string DeviceManagerFactory::getDeviceFolder ()
{
    const char* folder = std::getenv ("VELTARON_DEVICE_FOLDER");
    // An empty variable counts as unset.
    return folder && *folder ? folder : kFixedDeviceFolder;
}

bool DeviceManagerFactory::isBundleName (const Tyx::String& fileName)
{
    return fileName.contains ("bundle", true) && fileName.contains ("orvantix", true);
}

void DeviceManagerFactory::scan ()
{
    scan (getDeviceFolder ());
}

void DeviceManagerFactory::scan (const std::string& folder)
{
    // A missing or unreadable folder yields nothing; the open loop then reports that no plug-in was found.
    std::vector<std::filesystem::path> entries;
    std::error_code error;
    // Reading stops at the first error; the entries read before it are still used.
    for (std::filesystem::directory_iterator it (folder, error), end; !error && it != end; it.increment (error))
        entries.push_back (it->path ());
    // Sorting the paths gives name order, so module order does not depend on the order the
    // directory lists them in.
    std::sort (entries.begin (), entries.end ());

    for (const auto& entry : entries)
    {
        Tyx::String fileName;
        const std::string name = entry.filename ().string ();
        // A name that fails to convert is skipped.
        if (!fileName.appendCString (Tyx::Encoding::kUTF8, name.c_str ()) || !isBundleName (fileName))
            continue;
        // For a 20-character name the module keeps the first 13 characters; a name of under 7
        // characters gives an empty module name.
        Tyx::String moduleName = fileName.subString (0, std::max (0, fileName.length () - kBundleSuffixLength));
        modules.add (new DeviceManagerModule (moduleName, entry.string ()));
    }
}

DeviceManagerModule* DeviceManagerFactory::getModule (int32_t index) const
{
    return index >= 0 && index < modules.count () ? static_cast<DeviceManagerModule*> (modules.at (index)) : nullptr;
}

IDeviceManager* DeviceManagerFactory::getManager (const Tyx::String* name) const
{
    for (int32_t i = 0; i < modules.count (); i++)
    {
        auto* module = getModule (i);
        // Modules without a loaded manager are skipped; a given name must compare exactly equal.
        if (module->getManager () && (!name || module->getName ().compare (*name) == 0))
            return module->getManager ();
    }
    return &EmptyDeviceManager::instance ();
}

IDeviceManager* DeviceManagerFactory::findListingManager (uint64_t deviceID) const
{
    // Walks the modules in order, then each manager's devices; the first manager that lists the ID
    // wins.
    for (int32_t i = 0; i < modules.count (); i++)
        if (IDeviceManager* manager = getModule (i)->getManager ())
            for (int32_t d = 0, count = manager->countDevices (); d < count; d++)
                if (manager->getDeviceID (d) == deviceID)
                    return manager;
    return nullptr;
}

IDeviceManager* DeviceManagerFactory::findManagerOfDevice (uint64_t deviceID) const
{
    IDeviceManager* manager = findListingManager (deviceID);
    return manager ? manager : &EmptyDeviceManager::instance ();
}

IDevice* DeviceManagerFactory::findDevice (uint64_t deviceID) const
{
    IDevice* device = nullptr;
    if (IDeviceManager* manager = findListingManager (deviceID))
        device = manager->getDevice (deviceID);
    // The listing manager may still answer null for the device, and that too becomes the empty
    // device.
    return device ? device : &EmptyDevice::instance ();
}

} // namespace Veltaron

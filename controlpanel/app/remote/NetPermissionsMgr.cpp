#include "controlpanel/app/remote/NetPermissionsMgr.h"

#include <cstring>

namespace Veltaron {

// Registered by name, but a singleton is never made by name: a second instance would be a second registry.
Tyx::MetaClass NetPermissionsMgr::metaClass (&Tyx::Object::metaClass, "Veltaron::NetPermissionsMgr", nullptr);

Tyx::AutoPtr<NetPermissions> NetPermissionsMgr::find (const char* clientName, const char* clientID, Tyx::uint64 deviceID)
{
    Tyx::Threading::ScopedCriticalSection guard (lock);
    for (const auto& record : records)
        if (record->deviceID == deviceID && std::strncmp (record->clientName, clientName, sizeof (record->clientName)) == 0
            && std::strncmp (record->clientID, clientID, sizeof (record->clientID)) == 0)
            return record;
    return Tyx::AutoPtr<NetPermissions> ();
}

bool NetPermissionsMgr::isPermitted (NetPermissions*, Tyx::uint16)
{
    // Records carry no rights yet; with none registered, every client may do everything.
    return true;
}

} // namespace Veltaron

#pragma once

#include "core/kernel/Singleton.h"
#include "core/objects/Object.h"
#include "tyx/base/Unknown.h"
#include "tyx/threading/SyncObject.h"

#include <vector>

namespace Veltaron {

/// What one remote client may do with one device. No record is ever made: every client may do everything.
class NetPermissions : public Tyx::Unknown
{
public:
    char clientName[18] = {};       ///< the client's name, as its hello gave it
    char clientID[18] = {};         ///< the client's identifier
    Tyx::uint64 deviceID = 0;
};

/// The process-wide registry of permission records, made when the first client message is dispatched. It
/// stays empty, so every client is permitted every message.
class NetPermissionsMgr : public Tyx::Object, public Tyx::Singleton<NetPermissionsMgr>
{
    TYX_DECLARE_CLASS (NetPermissionsMgr, Tyx::Object)

public:
    /// The record of a client for a device (retained for the caller), or null.
    Tyx::AutoPtr<NetPermissions> find (const char* clientName, const char* clientID, Tyx::uint64 deviceID);
    /// Whether the client with that record (null: none) may send a message of the type.
    bool isPermitted (NetPermissions* record, Tyx::uint16 messageType);

private:
    Tyx::Threading::CriticalSection lock;
    std::vector<Tyx::AutoPtr<NetPermissions>> records;
};

} // namespace Veltaron

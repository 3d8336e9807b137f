#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

/// A background service that runs while the application does (started and stopped by the service manager).
class IService : public IUnknown
{
public:
    /// Starts the service; false leaves it stopped (it is not stopped at shut-down).
    virtual bool startService () = 0;
    /// Stops a started service.
    virtual void stopService () = 0;

    static constexpr UIDBytes iid = uidFromText ("{8c2f6a13-47d9-4e05-b1a8-3e96d0c57f21}");
};

/// The services of the program: the application starts them when its start-up is done and stops them at its
/// shut-down. Thread-safe; services are called outside the manager's lock.
class IServiceManager : public IUnknown
{
public:
    /// Adds a service (retained); one that is already there is not added twice. A service added while the
    /// services run is started at once.
    virtual void registerService (IService* service) = 0;
    /// Takes a service out (stopped first when it runs); false when it was not there.
    virtual bool unregisterService (IService* service) = 0;
    /// Starts every service, in registration order; nothing when they run already.
    virtual void startup () = 0;
    /// Stops the started services, the last started first; nothing when they are not running.
    virtual void shutdown () = 0;
    /// Whether startup ran without a shutdown since.
    virtual bool isRunning () = 0;

    static constexpr UIDBytes iid = uidFromText ("{d41e7b90-2a65-4c3f-9e18-57b0a2c6f3d8}");
};

} // namespace Tyx

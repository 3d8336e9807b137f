#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/system/IServiceManager.h"

#include <mutex>
#include <vector>

namespace Tyx {

/// The program's services, started and stopped as one. Calls into services happen outside the lock, on a
/// snapshot, so a service may register or unregister services (itself included) while it starts or stops.
class ServiceManager : public Unknown, public IServiceManager
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IServiceManager
    void registerService (IService* service) override;
    bool unregisterService (IService* service) override;
    void startup () override;
    void shutdown () override;
    bool isRunning () override;

    /// Forgets every service without stopping any (the module ends).
    void clear ();

private:
    struct Entry
    {
        AutoPtr<IService> service;
        bool started = false;
    };

    std::mutex lock;
    std::vector<Entry> services;        ///< registration order
    std::vector<IService*> startOrder;  ///< the started ones, in the order they started
    bool running = false;

    /// Starts the service when it is still registered and not started; called without the lock.
    void start (IService* service);
    Entry* find (IService* service);
};

} // namespace Tyx

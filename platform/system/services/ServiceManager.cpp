/*
 * Keeps the registered services in services, in registration order, and those whose start
 * succeeded in startOrder. One mutex guards both lists and running, and every startService and
 * stopService call runs after the lock is released, through an AutoPtr that keeps the service
 * alive. startup sets running and starts each registered service, registerService starts a
 * newcomer at once while running, and shutdown stops the started ones in reverse start order.
 * start claims an entry by setting started before calling the service, then checks again
 * afterwards in case it was removed or shut down meanwhile.
 */
#include "services/ServiceManager.h"

#include <algorithm>

namespace Tyx {

tresult ServiceManager::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IServiceManager> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

ServiceManager::Entry* ServiceManager::find (IService* service)
{
    // A linear search by pointer; the returned pointer into the vector is valid only until
    // services changes, so it is used only under the lock.
    auto found = std::find_if (services.begin (), services.end (),
                               [service] (const Entry& entry) { return entry.service.get () == service; });
    return found == services.end () ? nullptr : &*found;
}

void ServiceManager::registerService (IService* service)
{
    if (!service)
        return;
    bool startNow = false;
    {
        std::lock_guard<std::mutex> guard (lock);
        // Registering a service twice does nothing.
        if (find (service))
            return;
        Entry entry;
        entry.service.share (service);
        services.push_back (std::move (entry));
        // running is read under the lock, but the start itself runs after releasing it.
        startNow = running;
    }
    if (startNow)
        start (service);
}

bool ServiceManager::unregisterService (IService* service)
{
    AutoPtr<IService> kept;
    bool stop = false;
    {
        std::lock_guard<std::mutex> guard (lock);
        Entry* entry = find (service);
        if (!entry)
            return false;
        // The reference kept here lets stopService run after erasing the entry dropped the list's
        // own reference.
        kept = entry->service;
        // One still starting is stopped by its start, once that returns.
        stop = std::find (startOrder.begin (), startOrder.end (), service) != startOrder.end ();
        // The entry's offset from data () gives its index for erase.
        services.erase (services.begin () + (entry - services.data ()));
        startOrder.erase (std::remove (startOrder.begin (), startOrder.end (), service), startOrder.end ());
    }
    if (stop)
        kept->stopService ();
    return true;
}

void ServiceManager::start (IService* service)
{
    AutoPtr<IService> kept;
    {
        std::lock_guard<std::mutex> guard (lock);
        Entry* entry = find (service);
        // A service already started or claimed, or a manager not running, does nothing.
        if (!entry || entry->started || !running)
            return;
        kept = entry->service;
        entry->started = true;      // claimed, so a second start of the same service does nothing
    }
    // Runs without the lock, so a service can register or unregister others while it starts
    // without deadlocking on the non-recursive mutex.
    const bool started = kept->startService ();
    bool stopAgain = false;
    {
        std::lock_guard<std::mutex> guard (lock);
        Entry* entry = find (service);
        // Taken out or shut down while it started: it must not be left running.
        stopAgain = started && (!entry || !running);
        if (entry)
        {
            // A failed start clears the claim and never enters startOrder, so shutdown will not
            // stop it and a later start may try again.
            entry->started = started && !stopAgain;
            if (entry->started)
                startOrder.push_back (service);
        }
    }
    if (stopAgain)
        kept->stopService ();
}

void ServiceManager::startup ()
{
    std::vector<AutoPtr<IService>> snapshot;
    {
        std::lock_guard<std::mutex> guard (lock);
        // A second startup while running does nothing.
        if (running)
            return;
        running = true;
        for (const Entry& entry : services)
            snapshot.push_back (entry.service);
    }
    // Works on a snapshot of references; services registered during this loop are started by
    // registerService, since running is already set.
    for (auto& service : snapshot)
        start (service);
}

void ServiceManager::shutdown ()
{
    std::vector<AutoPtr<IService>> stopping;
    {
        std::lock_guard<std::mutex> guard (lock);
        if (!running)
            return;
        running = false;
        // Reverse order stops the service started last first; the flags are cleared under the lock
        // and stopService runs below, without it.
        for (auto it = startOrder.rbegin (); it != startOrder.rend (); ++it)
            if (Entry* entry = find (*it))
            {
                entry->started = false;
                stopping.push_back (entry->service);
            }
        startOrder.clear ();
    }
    for (auto& service : stopping)
        service->stopService ();
}

bool ServiceManager::isRunning ()
{
    std::lock_guard<std::mutex> guard (lock);
    return running;
}

void ServiceManager::clear ()
{
    // Declared before the guard, so the entries' references are released only after unlocking;
    // clear stops no service, it only forgets them.
    std::vector<Entry> forgotten;
    std::lock_guard<std::mutex> guard (lock);
    forgotten.swap (services);
    startOrder.clear ();
    running = false;
}

} // namespace Tyx

#pragma once

#include "tyx/threading/SyncPrimitive.h"

namespace Tyx::Threading {

/// Holds one synchronization primitive. A copy holds none: objects that own a lock and are copied
/// get a lock-less copy.
class SyncObject
{
public:
    SyncObject () = default;
    SyncObject (const SyncObject&) {}
    SyncObject& operator= (const SyncObject&) { return *this; }
    virtual ~SyncObject ();

    bool isValid () const { return primitive && primitive->isValid (); }
    ISyncPrimitive* getPrimitive () const { return primitive; }     ///< null for a copy or an unknown class

protected:
    explicit SyncObject (ISyncPrimitive* created) : primitive (created) {}

    ISyncPrimitive* primitive = nullptr;
};

/// A recursive lock: the owning thread may lock again, and each lock needs its unlock.
class CriticalSection : public SyncObject
{
public:
    CriticalSection ();

    void lock () { if (primitive) primitive->lock (); }
    bool tryLock () { return primitive && primitive->tryLock (); }    ///< true when taken
    void unlock () { if (primitive) primitive->unlock (); }
};

/// An event that threads wait for: auto-reset releases one wait per signal, manual-reset stays set.
class Signal : public SyncObject
{
public:
    Signal (bool manualReset = false, bool initiallySet = false, const char* name = nullptr);

    void signal () { if (primitive) primitive->signal (); }
    void reset () { if (primitive) primitive->reset (); }
    bool wait (uint32 milliseconds = kWaitForever) { return primitive ? primitive->wait (milliseconds) : true; }
};

/// A recursive mutex. It always starts free: the flag goes to the primitive as kInitiallySet, which a mutex
/// does not use, so a caller that wants it held locks it.
class Mutex : public SyncObject
{
public:
    explicit Mutex (bool flag = false, const char* name = nullptr);    ///< the flag takes no effect

    void lock () { if (primitive) primitive->lock (); }
    void unlock () { if (primitive) primitive->unlock (); }
};

/// Holds a lock for a scope.
template <class Lock>
class ScopedLock
{
public:
    explicit ScopedLock (Lock& lock) : lock (lock) { lock.lock (); }
    ~ScopedLock () { lock.unlock (); }
    ScopedLock (const ScopedLock&) = delete;
    ScopedLock& operator= (const ScopedLock&) = delete;

private:
    Lock& lock;
};

using ScopedCriticalSection = ScopedLock<CriticalSection>;

} // namespace Tyx::Threading

#pragma once

// The module's shared-or-exclusive lock: the text library's read-write lock, also answering IAdvancedLock.

#include "tyx/system/IAdvancedLock.h"
#include "tyx/threading/NativePrimitives.h"

namespace Tyx::Threading {

class AdvancedLock : public NativeReadWriteLock, public IAdvancedLock
{
public:
    explicit AdvancedLock (const char* name = nullptr);

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return NativeReadWriteLock::retain (); }
    uint32 release () override { return NativeReadWriteLock::release (); }

    // IAdvancedLock (unlock also serves ISyncPrimitive)
    tresult lock (int32 mode) override;
    bool tryLock (int32 mode) override;
    tresult unlock () override { return NativeReadWriteLock::unlock (); }

    // ISyncPrimitive: the plain lock is the exclusive one
    tresult lock () override { return lock (kLockExclusive); }
    bool tryLock () override { return tryLock (kLockExclusive); }
};

} // namespace Tyx::Threading

/*
 * Passes shared and exclusive requests straight to the native read-write lock, and answers
 * IAdvancedLock before leaving other interfaces to the base; any other mode stops here.
 */
#include "threads/AdvancedLock.h"

namespace Tyx::Threading {

// The modes are handed to the read-write lock as they stand.
static_assert (int32 (kLockShared) == int32 (NativeReadWriteLock::kRead)
               && int32 (kLockExclusive) == int32 (NativeReadWriteLock::kExclusive));

AdvancedLock::AdvancedLock (const char* name)
: NativeReadWriteLock (name)
{}

tresult AdvancedLock::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IAdvancedLock> (this, iid, object))
        return kResultOk;
    return NativeReadWriteLock::queryInterface (iid, object);
}

tresult AdvancedLock::lock (int32 mode)
{
    // A bad mode never reaches the base: lock answers kInvalidArgument and tryLock false, so
    // tryLock's caller cannot tell it from a held lock.
    if (mode != kLockShared && mode != kLockExclusive)
        return kInvalidArgument;
    return NativeReadWriteLock::lock (mode);
}

bool AdvancedLock::tryLock (int32 mode)
{
    if (mode != kLockShared && mode != kLockExclusive)
        return false;
    return NativeReadWriteLock::tryLock (mode);
}

} // namespace Tyx::Threading

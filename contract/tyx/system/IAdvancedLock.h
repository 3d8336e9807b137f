#pragma once

#include "tyx/threading/SyncPrimitive.h"

namespace Tyx::Threading {

/// How an advanced lock is taken: many holders may share it, one may hold it exclusively.
enum AdvancedLockMode : int32
{
    kLockShared = 1,
    kLockExclusive = 2
};

/// A lock with a shared and an exclusive mode, made by the system module: `CreateSyncPrimitive` with
/// kAdvancedLockClass gives an ISyncPrimitive (whose lock is the exclusive one) that answers this interface.
/// Not re-entrant: a thread that holds it exclusively and asks again is refused instead of hanging.
class IAdvancedLock : public IUnknown
{
public:
    virtual tresult lock (int32 mode) = 0;          ///< waits; kResultFailed when this thread would deadlock
    virtual bool tryLock (int32 mode) = 0;          ///< true when taken without waiting
    virtual tresult unlock () = 0;                  ///< gives back what this thread holds; kResultFailed when nothing

    static constexpr UIDBytes iid = uidFromText ("{6f3c2a91-5d0e-4b8c-a1e7-3c94d2b05f18}");
};

inline constexpr UIDBytes kAdvancedLockClass = uidFromText ("{900461d4-63c1-41df-a7a2-870660a48d89}");

} // namespace Tyx::Threading

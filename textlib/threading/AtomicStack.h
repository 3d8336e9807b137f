#pragma once

#include "threading/Atomic.h"
#include "tyx/base/Unknown.h"

#include <atomic>

namespace Tyx::Threading {

/// What a record kept on an atomic stack begins with: the stack's link, owned by the stack while it is pushed.
struct AtomicStackElement
{
    AtomicStackElement* next = nullptr;
};

/// A last-in, first-out list of the caller's records, safe to push and pop from any thread.
class IAtomicStack : public IUnknown
{
public:
    virtual AtomicStackElement* pop () = 0;                   ///< the top record, unlinked, or null when empty
    virtual tresult push (AtomicStackElement* element) = 0;   ///< kInvalidArgument for null
    virtual void clear () = 0;                                ///< forgets every record; only when no other thread uses the stack
    virtual int32 count () = 0;                               ///< a snapshot: other threads may change it at once

    static constexpr UIDBytes iid = uidFromText ("{211e0d24-9d24-4a2c-9191-e446938055a3}");
};

/// The atomic stack. A short lock guards the top rather than a bare compare-and-swap, which would let a
/// record popped and pushed again between another thread's read and its swap corrupt the list (ABA), and
/// would read the link of a record its owner may already have freed. The lock is a spin lock: it is held for
/// a few stores, and taking and giving it back costs one atomic swap where a mutex costs two.
class AtomicStackMacOS : public Unknown, public IAtomicStack
{
public:
    AtomicStackMacOS () = default;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IAtomicStack
    AtomicStackElement* pop () override;
    tresult push (AtomicStackElement* element) override;
    void clear () override;
    int32 count () override;

private:
    SpinLock lock;
    AtomicStackElement* top = nullptr;      ///< guarded by lock
    std::atomic<int32> size {0};            ///< changed under lock; read without it
};

} // namespace Tyx::Threading

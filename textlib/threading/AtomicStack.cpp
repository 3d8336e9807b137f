/*
 * Implements the spin-locked stack: push, pop and clear each take the lock, change top and the
 * count, and let go, so the lock guards every change to top and the count. count reads the count
 * without the lock. pop clears the record's link only after unlocking, because the record then
 * belongs to the caller alone.
 */
#include "threading/AtomicStack.h"

namespace Tyx::Threading {

tresult AtomicStackMacOS::queryInterface (UIDRef iid, void** object)
{
    if (iid == IUnknown::iid || iid == IAtomicStack::iid)
    {
        *object = static_cast<IAtomicStack*> (this);
        retain ();
        return kResultOk;
    }
    *object = nullptr;
    return kNoInterface;
}

AtomicStackElement* AtomicStackMacOS::pop ()
{
    lock.lock ();
    AtomicStackElement* element = top;
    if (element)
    {
        top = element->next;
        // Only the lock holder changes the count: a plain store suffices, and readers see a whole value.
        size.store (size.load (std::memory_order_relaxed) - 1, std::memory_order_relaxed);
    }
    lock.unlock ();
    if (element)
        element->next = nullptr;
    return element;
}

tresult AtomicStackMacOS::push (AtomicStackElement* element)
{
    if (!element)
        return kInvalidArgument;
    lock.lock ();
    element->next = top;
    top = element;
    size.store (size.load (std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    lock.unlock ();
    return kResultOk;
}

// Only the top pointer is dropped: records that were linked keep their next fields as they were.
void AtomicStackMacOS::clear ()
{
    lock.lock ();
    top = nullptr;
    size.store (0, std::memory_order_relaxed);
    lock.unlock ();
}

int32 AtomicStackMacOS::count ()
{
    return size.load (std::memory_order_acquire);
}

} // namespace Tyx::Threading

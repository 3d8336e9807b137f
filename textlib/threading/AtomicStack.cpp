#include "threading/AtomicStack.h"

namespace Tyx::Threading {

AtomicStackMacOS::AtomicStackMacOS ()
{
    pthread_mutex_init (&mutex, nullptr);
}

AtomicStackMacOS::~AtomicStackMacOS ()
{
    pthread_mutex_destroy (&mutex);
}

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
    pthread_mutex_lock (&mutex);
    AtomicStackElement* element = top;
    if (element)
    {
        top = element->next;
        size.fetch_sub (1, std::memory_order_seq_cst);
    }
    pthread_mutex_unlock (&mutex);
    if (element)
        element->next = nullptr;
    return element;
}

tresult AtomicStackMacOS::push (AtomicStackElement* element)
{
    if (!element)
        return kInvalidArgument;
    pthread_mutex_lock (&mutex);
    element->next = top;
    top = element;
    size.fetch_add (1, std::memory_order_seq_cst);
    pthread_mutex_unlock (&mutex);
    return kResultOk;
}

void AtomicStackMacOS::clear ()
{
    pthread_mutex_lock (&mutex);
    top = nullptr;
    size.store (0, std::memory_order_seq_cst);
    pthread_mutex_unlock (&mutex);
}

int32 AtomicStackMacOS::count ()
{
    return size.load (std::memory_order_seq_cst);
}

} // namespace Tyx::Threading

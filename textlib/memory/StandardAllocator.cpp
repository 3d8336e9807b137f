/*
 * Implements IAllocator by passing allocate, reallocate and free to tyx_malloc, tyx_realloc and
 * tyx_free, and hands out one shared instance made on the first call to instance.
 */
#include "tyx/memory/Allocator.h"
#include "tyx/TextLib.h"

#include <new>

namespace Tyx {

tresult StandardAllocator::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IAllocator> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

void* StandardAllocator::allocate (uint32 size)
{
    return tyx_malloc (size);
}

void* StandardAllocator::reallocate (void* block, uint32 size)
{
    return tyx_realloc (block, size);
}

void StandardAllocator::free (void* block)
{
    tyx_free (block);
}

IAllocator* StandardAllocator::instance ()
{
    // Static storage, never destroyed: objects released during exit may still free through it.
    alignas (StandardAllocator) static unsigned char storage[sizeof (StandardAllocator)];
    // Placement new runs once, on the first call; the object's destructor is never run.
    static StandardAllocator* allocator = new (storage) StandardAllocator;
    return allocator;
}

} // namespace Tyx

#include "tyx/base/Unknown.h"

#include "tyx/base/Debug.h"
#include "tyx/TextLib.h"

#include "threading/Atomic.h"

namespace Tyx {

tresult Unknown::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IUnknown> (this, iid, object))
        return kResultOk;
    *object = nullptr;
    return kNoInterface;
}

uint32 Unknown::retain ()
{
    if (Threading::isSingleThreaded ())
    {
        const int32 count = refCount.load (std::memory_order_relaxed) + 1;
        refCount.store (count, std::memory_order_relaxed);
        return static_cast<uint32> (count);
    }
    return static_cast<uint32> (refCount.fetch_add (1, std::memory_order_seq_cst) + 1);
}

uint32 Unknown::release ()
{
    // The only holder needs no atomic decrement: nobody else may retain the object now (a borrowed pointer
    // does not allow that), and the acquiring load sees every other holder's earlier release.
    const int32 count = refCount.load (std::memory_order_acquire);
    if (count != 1)
    {
        int32 remaining = 0;
        if (Threading::isSingleThreaded ())
        {
            remaining = count - 1;
            refCount.store (remaining, std::memory_order_relaxed);
        }
        else
            remaining = refCount.fetch_sub (1, std::memory_order_seq_cst) - 1;
        TYX_ASSERT (remaining >= 0 && "released more often than retained");
        if (remaining != 0)
            return static_cast<uint32> (remaining);
    }

    // A retain/release pair made while the destructor runs must not bring the count to 0 a second time.
    refCount.store (0x7fff, std::memory_order_relaxed);
    delete this;
    return 0;
}

void* Unknown::operator new (std::size_t size) noexcept
{
    if (size > 0xffffffffu)
        return nullptr;
    return tyx_malloc (static_cast<uint32> (size));
}

void Unknown::operator delete (void* block) noexcept
{
    tyx_free (block);
}

} // namespace Tyx

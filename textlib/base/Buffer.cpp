/*
 * Buffer holds a byte block that it either owns, allocated through an IAllocator it retains, or
 * borrows from the caller with owns false. resize reserves alignment extra bytes, so
 * getAlignedAddress can round the start up and still leave size usable bytes. Growing and freeing
 * are refused for a borrowed block. take moves another buffer's block, allocator and flags into
 * this one and leaves the other empty but owning. copyFrom and copyTo clip to size.
 */
#include "tyx/base/Buffer.h"

#include <cstring>

namespace Tyx {

Buffer::Buffer (const void* source, uint32 sourceSize, bool copy, IAllocator* allocatorToUse)
: allocator (allocatorToUse ? allocatorToUse : StandardAllocator::instance ())
{
    allocator->retain ();
    // With no source or a zero size the buffer stays empty and has no block.
    if (!source || sourceSize == 0)
        return;
    if (copy)
    {
        // If allocation fails, data and size are never set and the buffer stays empty.
        if (void* block = allocator->allocate (sourceSize))
        {
            std::memcpy (block, source, sourceSize);
            data = block;
            size = sourceSize;
        }
    }
    else
    {
        data = const_cast<void*> (source);
        size = sourceSize;
        owns = false;
    }
}

Buffer::Buffer (uint32 initialSize, bool zero)
: allocator (StandardAllocator::instance ())
{
    allocator->retain ();
    resize (initialSize);
    if (zero)
        zeroFill ();
}

Buffer::~Buffer ()
{
    if (owns && data)
        allocator->free (data);
    allocator->release ();
}

bool Buffer::resize (uint32 newSize)
{
    if (!owns)
        return false;
    if (newSize == 0)
    {
        allocator->free (data);
        data = nullptr;
        size = 0;
        return true;
    }
    // The size is computed in 64 bits so that adding alignment cannot wrap. For example, newSize
    // 100 with alignment 16 reserves 116 bytes, so rounding the start up by as much as 15 bytes
    // still leaves 100.
    uint64 blockSize = uint64 (newSize) + alignment;
    if (blockSize > 0xffffffffu)
        return false;
    void* block = allocator->reallocate (data, static_cast<uint32> (blockSize));
    if (!block)
        return false;
    data = block;
    size = newSize;
    return true;
}

void Buffer::setAlignment (uint32 value)
{
    alignment = value;
    // Reallocating at the current size reserves the padding the new alignment needs.
    if (owns && size != 0)
        resize (size);
}

void* Buffer::getAlignedAddress () const
{
    if (!data)
        return nullptr;
    if (alignment == 0)
        return data;
    auto address = reinterpret_cast<std::uintptr_t> (data);
    // Rounds up to the next multiple: address 0x1003 with alignment 16 gives (0x1003 + 15) / 16 *
    // 16 = 0x1010.
    address = (address + alignment - 1) / alignment * alignment;
    return reinterpret_cast<void*> (address);
}

void Buffer::take (Buffer& other)
{
    if (&other == this)
        return;
    if (owns && data)
        allocator->free (data);
    // Retaining before releasing keeps the allocator's count above zero when both buffers share
    // the same allocator.
    other.allocator->retain ();
    allocator->release ();
    allocator = other.allocator;
    data = other.data;
    size = other.size;
    alignment = other.alignment;
    owns = other.owns;
    // The other gives up the memory, not its use: it owns the empty block it has now and can grow again.
    other.data = nullptr;
    other.size = 0;
    other.owns = true;
}

void Buffer::fill (uint8 value)
{
    if (data)
        std::memset (data, value, size);
}

uint32 Buffer::copyFrom (const void* memory, uint32 count)
{
    if (!memory || count == 0 || !data)
        return 0;
    // Copies no more than the buffer holds, so 50 bytes offered to a 20-byte buffer copy 20.
    // memmove allows the two ranges to overlap.
    uint32 n = count < size ? count : size;
    std::memmove (data, memory, n);
    return n;
}

uint32 Buffer::copyTo (void* memory, uint32 count) const
{
    if (!memory || count == 0 || !data)
        return 0;
    uint32 n = count < size ? count : size;
    std::memmove (memory, data, n);
    return n;
}

bool Buffer::operator== (const Buffer& other) const
{
    // Two empty buffers hold the same nothing, whether or not either ever had a block.
    return size == other.size && (size == 0 || std::memcmp (data, other.data, size) == 0);
}

} // namespace Tyx

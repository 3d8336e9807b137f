#pragma once

#include "tyx/memory/Allocator.h"

namespace Tyx {

/// A block of memory from an allocator, or a wrapper around the caller's memory (which it never frees).
class Buffer : public Unknown
{
public:
    /// With data and the copy flag, a copy from the allocator (the library's heap when null); without it,
    /// wraps the caller's memory.
    Buffer (const void* data = nullptr, uint32 size = 0, bool copy = true, IAllocator* allocator = nullptr);
    /// Owned memory of the size from the library's heap, zero-filled when asked.
    Buffer (uint32 size, bool zeroFill);
    ~Buffer () override;

    void* getAddress () const { return data; }
    uint32 getSize () const { return size; }
    uint32 getAlignment () const { return alignment; }
    bool ownsMemory () const { return owns; }

    /// Only an owning buffer resizes; on failure nothing changes.
    bool resize (uint32 newSize);
    /// A non-zero alignment makes an owning buffer keep that many spare bytes, so the aligned address fits.
    void setAlignment (uint32 value);
    void* getAlignedAddress () const;

    /// Takes over the other's memory (and its allocator); the other is left empty, as a buffer of its own
    /// that resizes like a new one.
    void take (Buffer& other);

    void zeroFill () { fill (0); }
    void fill (uint8 value);
    uint32 copyFrom (const void* memory, uint32 count);     ///< answers the bytes copied
    uint32 copyTo (void* memory, uint32 count) const;       ///< answers the bytes copied

    bool operator== (const Buffer& other) const;      ///< same size and bytes; two empty buffers are equal

private:
    void* data = nullptr;
    uint32 size = 0;
    uint32 alignment = 0;
    IAllocator* allocator = nullptr;    ///< one reference held
    bool owns = true;
};

} // namespace Tyx

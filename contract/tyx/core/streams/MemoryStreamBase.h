#pragma once

#include "tyx/base/Buffer.h"
#include "tyx/core/streams/IMemoryStream.h"

#include <cstring>

namespace Tyx {

/// What every memory stream shares, the framework's MemoryStream and the modules' own (the SQL engine's BLOB
/// stream): a Buffer with a growth step, a position and a size, 0 <= position <= size <= capacity always.
/// Header-only, so that a module compiles the same code as the core. A stream decides how its seek reads an
/// offset and hands the rest to seekTo.
class MemoryStreamBase : public Unknown, public IMemoryStream
{
public:
    static constexpr int64 kMaxSize = 0x7fffffff;      ///< positions and sizes are signed 32-bit values

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (object && (iid == IStream::iid || iid == IMemoryStream::iid))
        {
            IMemoryStream* self = this;
            self->retain ();
            *object = self;
            return kResultOk;
        }
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IStream
    int32 read (void* destination, int32 count) override       ///< bytes copied; -1 for a null buffer
    {
        if (count <= 0)
            return count;
        if (!destination)
            return -1;
        int32 available = size - position;
        int32 n = count < available ? count : available;
        if (n > 0)
        {
            const uint8* start = static_cast<const uint8*> (buffer.getAddress ()) + position;
            std::memcpy (destination, start, static_cast<size_t> (n));
            position += n;
        }
        return n;
    }
    /// count, or -1 when the buffer cannot grow: with step s the buffer grows to the next multiple of s strictly
    /// above the end of the write; with step 0 it does not grow.
    int32 write (const void* source, int32 count) override
    {
        if (count == 0)
            return 0;
        if (count < 0 || !source)
            return -1;
        int64 end = int64 (position) + count;
        if (end > int64 (buffer.getSize ()))
        {
            if (growthStep <= 0)
                return -1;
            int64 grown = int64 (growthStep) * (end / growthStep + 1);
            if (grown > kMaxSize || !buffer.resize (static_cast<uint32> (grown)))
                return -1;
        }
        std::memcpy (static_cast<uint8*> (buffer.getAddress ()) + position, source, static_cast<size_t> (count));
        position = static_cast<int32> (end);
        if (position > size)
            size = position;
        return count;
    }
    int64 tell () override { return position; }
    bool isSeekable () override { return true; }

    // IMemoryStream
    bool setGrowthStep (int32 bytes) override                   ///< steps below 0 count as 0
    {
        growthStep = bytes > 0 ? bytes : 0;
        return true;
    }
    int32 getGrowthStep () override { return growthStep; }
    void* getBuffer () override { return buffer.getAddress (); }
    uint32 getCapacity () override { return buffer.getSize (); }
    bool allocate (uint32 newSize, bool zero) override
    {
        if (newSize > kMaxSize || !buffer.resize (newSize))
            return false;
        if (zero)
            buffer.zeroFill ();
        position = size = 0;
        return true;
    }
    uint32 getSize () override { return static_cast<uint32> (size); }
    bool setSize (uint32 newSize) override
    {
        if (newSize > buffer.getSize () || newSize > kMaxSize)
            return false;
        size = static_cast<int32> (newSize);
        if (position > size)
            position = size;
        return true;
    }

protected:
    /// An empty stream that owns its buffer and grows by the step (steps below 0 count as 0).
    explicit MemoryStreamBase (int32 growthStep) : growthStep (growthStep > 0 ? growthStep : 0) {}
    /// A stream over the bytes, copied into a buffer of its own or (copy false) wrapped; the content is empty:
    /// the stream sets its size once it knows the buffer holds what it asked for.
    MemoryStreamBase (const void* data, uint32 length, bool copy, int32 growthStep)
    : buffer (data, length, copy), growthStep (growthStep > 0 ? growthStep : 0)
    {}

    /// Moves to the offset (already within 32 bits) from the start, the position or the end by the mode, clamped
    /// to 0..size; answers the new position.
    int64 seekTo (int64 delta, int32 mode)
    {
        int64 target = position;
        switch (mode)
        {
        case kSeekSet: target = delta; break;
        case kSeekCur: target = int64 (position) + delta; break;
        case kSeekEnd: target = int64 (size) + delta; break;
        default: break;
        }
        if (target < 0)
            target = 0;
        if (target > size)
            target = size;
        position = static_cast<int32> (target);
        return position;
    }

    Buffer buffer;
    int32 growthStep;
    int32 position = 0;
    int32 size = 0;
};

} // namespace Tyx

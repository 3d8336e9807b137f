#pragma once

#include "tyx/core/streams/IMemoryStream.h"
#include "tyx/base/Buffer.h"

namespace Tyx {

/// A growable in-memory byte stream: archives written to memory, blobs, clipboard data.
/// Positions and sizes are signed 32-bit values; 0 <= position <= size <= capacity always holds.
class MemoryStream : public Unknown, public IMemoryStream
{
public:
    static constexpr int32 kDefaultGrowthStep = 1024;

    /// An empty stream that owns its buffer and grows by the step.
    explicit MemoryStream (int32 growthStep = kDefaultGrowthStep);
    /// Wraps the caller's bytes without owning them: the content is all of them and the stream cannot grow.
    MemoryStream (void* data, uint32 length);
    /// A stream with a copy of the other's whole buffer, its growth step, position and size.
    MemoryStream (const MemoryStream& other);
    MemoryStream& operator= (const MemoryStream&) = delete;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IStream
    int32 read (void* buffer, int32 size) override;             ///< bytes copied; -1 for a null buffer
    int32 write (const void* buffer, int32 size) override;      ///< size, or -1 when the buffer cannot grow
    int64 tell () override { return position; }
    bool isSeekable () override { return true; }
    int64 seek (int64 offset, int32 mode) override;             ///< clamped to 0..size

    // IMemoryStream
    bool setGrowthStep (int32 bytes) override;                  ///< steps below 0 count as 0
    int32 getGrowthStep () override { return growthStep; }
    void* getBuffer () override { return buffer.getAddress (); }
    uint32 getCapacity () override { return buffer.getSize (); }
    bool allocate (uint32 size, bool zero) override;
    uint32 getSize () override { return static_cast<uint32> (size); }
    bool setSize (uint32 size) override;

private:
    Buffer buffer;
    int32 growthStep;
    int32 position = 0;
    int32 size = 0;
};

} // namespace Tyx

#pragma once

#include "tyx/core/streams/MemoryStreamBase.h"

namespace Tyx {

/// A growable in-memory byte stream: archives written to memory, blobs, clipboard data.
/// Positions and sizes are signed 32-bit values; 0 <= position <= size <= capacity always holds.
class MemoryStream : public MemoryStreamBase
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

    // IStream
    int64 seek (int64 offset, int32 mode) override;             ///< only the offset's low 32 bits count; clamped to 0..size
};

} // namespace Tyx

#pragma once

#include "tyx/core/streams/MemoryStreamBase.h"

namespace Tyx::Sqlite {

/// The memory stream a BLOB column is read into: a private copy of the bytes, positioned at the start,
/// growable like the framework's own memory streams so that the reader may change it.
class BlobStream : public MemoryStreamBase
{
public:
    static constexpr int32 kGrowthStep = 1024;

    /// A stream holding a copy of the bytes; check getSize against size, a failed copy leaves it empty.
    BlobStream (const void* data, int32 size);

    // IStream
    int64 seek (int64 offset, int32 mode) override;         ///< an offset beyond 32 bits lands at one end; clamped to 0..size
};

} // namespace Tyx::Sqlite

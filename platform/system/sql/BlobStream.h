#pragma once

#include "tyx/core/streams/IMemoryStream.h"
#include "tyx/base/Buffer.h"

namespace Tyx::Sqlite {

/// The memory stream a BLOB column is read into: a private copy of the bytes, positioned at the start,
/// growable like the framework's own memory streams so that the reader may change it.
class BlobStream : public Unknown, public IMemoryStream
{
public:
    static constexpr int32 kGrowthStep = 1024;

    /// A stream holding a copy of the bytes; check getSize against size, a failed copy leaves it empty.
    BlobStream (const void* data, int32 size);

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IStream
    int32 read (void* buffer, int32 size) override;
    int32 write (const void* buffer, int32 size) override;
    int64 tell () override { return position; }
    bool isSeekable () override { return true; }
    int64 seek (int64 offset, int32 mode) override;         ///< clamped to 0..size

    // IMemoryStream
    bool setGrowthStep (int32 bytes) override;
    int32 getGrowthStep () override { return growthStep; }
    void* getBuffer () override { return buffer.getAddress (); }
    uint32 getCapacity () override { return buffer.getSize (); }
    bool allocate (uint32 size, bool zero) override;
    uint32 getSize () override { return static_cast<uint32> (size); }
    bool setSize (uint32 size) override;

private:
    Buffer buffer;
    int32 growthStep = kGrowthStep;
    int32 position = 0;
    int32 size = 0;
};

} // namespace Tyx::Sqlite

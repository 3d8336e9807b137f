#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/streams/IStream.h"

namespace Tyx::Files {

/// A byte stream on an open file descriptor, which it owns and closes.
class FileStream : public Unknown, public IStream
{
public:
    explicit FileStream (int descriptor);       ///< takes over the descriptor
    ~FileStream () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IStream
    int32 read (void* buffer, int32 size) override;             ///< -1 on a failed read or bad arguments
    int32 write (const void* buffer, int32 size) override;      ///< the bytes written; fewer on failure
    int64 tell () override;
    bool isSeekable () override;
    int64 seek (int64 position, int32 mode) override;           ///< -1 for a bad mode or a failed seek

    int getDescriptor () const { return descriptor; }

    /// Reads up to size bytes, retrying after signals and short reads; -1 on failure.
    static int64 readFully (int descriptor, void* buffer, int64 size);
    /// Writes all size bytes, retrying after signals and short writes; false on failure (errno kept).
    static bool writeFully (int descriptor, const void* buffer, int64 size);

private:
    int descriptor;
};

} // namespace Tyx::Files

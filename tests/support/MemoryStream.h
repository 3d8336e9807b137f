#pragma once

// The in-memory stream of the text library's tests and benchmarks.

#include "tyx/base/Unknown.h"
#include "tyx/streams/IStream.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace Tyx::Testing {

/// A byte vector as a stream. Writes go to the end, as to a file opened for appending. The knobs stand in for
/// what real streams do to their callers: reads cut into small pieces, no seeking, and a full disk that
/// refuses bytes beyond a total size, writes that take only a piece.
class MemoryStream : public Unknown, public IStream
{
public:
    MemoryStream () = default;
    explicit MemoryStream (std::vector<uint8> initial) : bytes (std::move (initial)) {}
    explicit MemoryStream (const std::string& initial) : bytes (initial.begin (), initial.end ()) {}

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IStream> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IStream
    int32 read (void* buffer, int32 size) override
    {
        if (size <= 0 || position >= bytes.size ())
            return 0;
        size_t count = std::min<size_t> ({size_t (size), bytes.size () - position, readChunk});
        if (count == 0)
            return 0;
        std::memcpy (buffer, bytes.data () + position, count);
        position += count;
        return static_cast<int32> (count);
    }
    int32 write (const void* buffer, int32 size) override
    {
        if (size <= 0)
            return 0;
        size_t count = std::min (size_t (size), writeChunk);
        if (bytes.size () + count > writeLimit)
            count = writeLimit > bytes.size () ? writeLimit - bytes.size () : 0;
        const auto* data = static_cast<const uint8*> (buffer);
        bytes.insert (bytes.end (), data, data + count);
        position = bytes.size ();
        return static_cast<int32> (count);
    }
    int64 tell () override { return static_cast<int64> (position); }
    bool isSeekable () override { return seekable; }
    int64 seek (int64 to, int32 mode) override
    {
        if (!seekable)
            return -1;
        int64 base = mode == kSeekCur ? int64 (position) : mode == kSeekEnd ? int64 (bytes.size ()) : 0;
        int64 target = base + to;
        if (target < 0 || target > int64 (bytes.size ()))
            return -1;
        position = size_t (target);
        return target;
    }

    /// The bytes as a string, for comparing with text.
    std::string text () const { return std::string (reinterpret_cast<const char*> (bytes.data ()), bytes.size ()); }

    std::vector<uint8> bytes;
    size_t position = 0;
    size_t readChunk = size_t (-1);     ///< most bytes one read hands out
    size_t writeLimit = size_t (-1);    ///< total size after which writes are refused
    size_t writeChunk = size_t (-1);    ///< most bytes one write takes (a short write that could go on)
    bool seekable = true;               ///< false: seek fails, as on a pipe
};

} // namespace Tyx::Testing

#pragma once

// In-memory streams for the stream, transformer and encoding tests.

#include "tyx/base/Unknown.h"
#include "tyx/streams/IStream.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace Tyx::Test {

/// A byte vector as a stream. Reads can be cut into small pieces, and the stream can refuse bytes after a
/// given total to stand in for a full disk.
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
        readCalls++;
        if (size <= 0 || position >= bytes.size ())
            return 0;
        size_t count = std::min<size_t> ({size_t (size), bytes.size () - position, readChunk});
        std::memcpy (buffer, bytes.data () + position, count);
        position += count;
        return static_cast<int32> (count);
    }
    int32 write (const void* buffer, int32 size) override
    {
        if (size <= 0)
            return 0;
        size_t count = size_t (size);
        if (bytes.size () + count > writeLimit)
            count = writeLimit > bytes.size () ? writeLimit - bytes.size () : 0;
        const auto* data = static_cast<const uint8*> (buffer);
        bytes.insert (bytes.end (), data, data + count);
        position = bytes.size ();
        return static_cast<int32> (count);
    }
    int64 tell () override { return static_cast<int64> (position); }
    bool isSeekable () override { return true; }
    int64 seek (int64 to, int32 mode) override
    {
        int64 base = mode == kSeekCur ? int64 (position) : mode == kSeekEnd ? int64 (bytes.size ()) : 0;
        int64 target = base + to;
        if (target < 0 || target > int64 (bytes.size ()))
            return -1;
        position = size_t (target);
        return target;
    }

    std::vector<uint8> bytes;
    size_t position = 0;
    size_t readChunk = size_t (-1);     ///< most bytes one read hands out
    size_t writeLimit = size_t (-1);    ///< total size after which writes are refused
    int readCalls = 0;

    std::string text () const { return std::string (bytes.begin (), bytes.end ()); }
};

/// Bytes from a list of numbers, for readable expectations.
inline std::vector<uint8> bytesOf (std::initializer_list<int> values)
{
    std::vector<uint8> result;
    for (int v : values)
        result.push_back (static_cast<uint8> (v));
    return result;
}

/// Bytes as "41 42 0d", for failure messages.
inline std::string hexOf (const std::vector<uint8>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8 b : bytes)
    {
        if (!text.empty ())
            text += ' ';
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

inline std::vector<uint8> bytesOf (const std::string& text)
{
    return std::vector<uint8> (text.begin (), text.end ());
}

} // namespace Tyx::Test

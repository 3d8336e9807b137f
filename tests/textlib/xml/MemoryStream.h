#pragma once

// A stream over a byte vector for the XML, writer and translation tests: it can refuse to seek, cut its
// reads short and stop accepting bytes after a limit (a full disk). It lives in a namespace of its own:
// the stream tests have a different Tyx::Test::MemoryStream class, and one test program holds both.

#include "tyx/base/Unknown.h"
#include "tyx/streams/IStream.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace Tyx::XmlTest {

class MemoryStream : public Unknown, public IStream
{
public:
    MemoryStream () = default;
    explicit MemoryStream (const std::string& bytes) : data (bytes.begin (), bytes.end ()) {}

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
        if (size <= 0 || position >= static_cast<int64> (data.size ()))
            return 0;
        int64 count = std::min<int64> (size, static_cast<int64> (data.size ()) - position);
        if (readChunk > 0)
            count = std::min<int64> (count, readChunk);
        std::memcpy (buffer, data.data () + position, static_cast<size_t> (count));
        position += count;
        return static_cast<int32> (count);
    }

    int32 write (const void* buffer, int32 size) override
    {
        if (size <= 0)
            return 0;
        int64 count = size;
        if (writeLimit >= 0)
            count = std::max<int64> (0, std::min<int64> (count, writeLimit - position));
        if (count == 0)
            return 0;
        if (position + count > static_cast<int64> (data.size ()))
            data.resize (static_cast<size_t> (position + count));
        std::memcpy (data.data () + position, buffer, static_cast<size_t> (count));
        position += count;
        return static_cast<int32> (count);
    }

    int64 tell () override { return position; }
    bool isSeekable () override { return seekable; }

    int64 seek (int64 offset, int32 mode) override
    {
        if (!seekable)
            return -1;
        int64 base = mode == kSeekSet ? 0 : mode == kSeekCur ? position : static_cast<int64> (data.size ());
        if (base + offset < 0)
            return -1;
        position = base + offset;
        return position;
    }

    std::string bytes () const { return std::string (data.begin (), data.end ()); }

    std::vector<char> data;
    int64 position = 0;
    bool seekable = true;
    int32 readChunk = 0;        ///< above 0: no read delivers more
    int64 writeLimit = -1;      ///< at or above 0: no byte is taken beyond this offset
};

} // namespace Tyx::XmlTest

namespace Tyx::Test {

using MemoryStream = XmlTest::MemoryStream;     ///< for the writer tests that name it so

} // namespace Tyx::Test

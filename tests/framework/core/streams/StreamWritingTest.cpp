/*
 * Tests writeFully, which must get a whole buffer into an IStream in pieces, answering false when
 * the stream takes less. The test MemoryStream caps its total with writeLimit and each call with
 * writeChunk, standing for a full disk and a stream that takes only part of a write.
 */
#include "core/streams/StreamWriting.h"
#include "support/MemoryStream.h"

#include <gtest/gtest.h>

#include <string>

namespace Tyx {
namespace {

TEST (StreamWriting, WritesEverythingInPiecesOrFails)
{
    struct Case
    {
        const char* name;
        int64 size;
        size_t writeLimit;
        size_t writeChunk;
        bool written;
    };
    const size_t unlimited = size_t (-1);
    // With a limit of 2*kWritePiece+7 out of three pieces, the third write is short and the result
    // is false; a stream taking 1000 per call fails on its first write of 5000.
    const Case cases[] = {
        {"nothing", 0, unlimited, unlimited, true},
        {"one piece", 1000, unlimited, unlimited, true},
        {"several pieces", 3 * int64 (kWritePiece) + 5, unlimited, unlimited, true},
        {"a full disk", 3 * int64 (kWritePiece), 2 * size_t (kWritePiece) + 7, unlimited, false},
        {"a stream that takes a part of each write", 5000, unlimited, 1000, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const std::string data (static_cast<size_t> (c.size), 'w');
        Testing::MemoryStream stream;
        stream.writeLimit = c.writeLimit;
        stream.writeChunk = c.writeChunk;
        EXPECT_EQ (writeFully (stream, data.data (), c.size), c.written);
        // Content is compared only when writing succeeded.
        EXPECT_TRUE (!c.written || stream.text () == data);
    }
}

TEST (StreamWriting, RefusesANegativeSizeAndMissingBytes)
{
    Testing::MemoryStream stream;
    EXPECT_FALSE (writeFully (stream, "x", -1));
    EXPECT_FALSE (writeFully (stream, nullptr, 1));
    // Zero bytes from a null pointer count as written, and nothing reaches the stream.
    EXPECT_TRUE (writeFully (stream, nullptr, 0));
    EXPECT_TRUE (stream.bytes.empty ());
}

} // namespace
} // namespace Tyx

/*
 * Tests MemoryStream and BitArray. Capacity growth is checked case by case against the growth
 * step. A stream over caller-owned bytes must never grow. Seeks clamp to the content, and read,
 * write, setSize and allocate are checked at their edges. A copy gets its own buffer. BitArray
 * reads and writes single bits over a byte buffer in either bit order, ignoring positions past its
 * bit count and a null buffer.
 */
#include "core/streams/BitArray.h"
#include "core/streams/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Tyx {
namespace {

TEST (MemoryStream, GrowsToTheNextStepStrictlyAboveTheEnd)
{
    struct Case { int32 step; int32 position; int32 count; uint32 capacity; };
    // New capacity is the next multiple of the step strictly above the end: step 1024 and end 1024
    // give 2048, end 1023 gives 1024, end 110 with step 100 gives 200, end 5 with step 1 gives 6.
    const Case cases[] = {
        {1024, 0, 1024, 2048},
        {1024, 0, 1, 1024},
        {1024, 0, 1023, 1024},
        {100, 50, 60, 200},
        {1, 0, 5, 6},
    };
    for (const auto& c : cases)
    {
        AutoPtr<MemoryStream> stream (new MemoryStream (c.step));
        std::vector<uint8> bytes (static_cast<size_t> (c.position + c.count), 0x5a);
        // A first write places the position so that the measured write starts mid-buffer.
        if (c.position > 0)
        {
            ASSERT_EQ (stream->write (bytes.data (), c.position), c.position);
        }
        stream->setGrowthStep (c.step);
        EXPECT_EQ (stream->write (bytes.data (), c.count), c.count) << c.step << "/" << c.count;
        EXPECT_EQ (stream->getCapacity (), c.capacity) << c.step << "/" << c.count;
        EXPECT_GE (stream->getCapacity (), stream->getSize ());
        EXPECT_EQ (stream->getSize (), uint32 (c.position + c.count));
    }
}

TEST (MemoryStream, WrappedBytesCannotGrow)
{
    uint8 bytes[16];
    std::memset (bytes, 'a', sizeof bytes);
    // Wrapping caller bytes sets the growth step to 0, so the stream can only write within those
    // 16 bytes.
    AutoPtr<MemoryStream> stream (new MemoryStream (bytes, sizeof bytes));
    EXPECT_EQ (stream->getSize (), 16u);
    EXPECT_EQ (stream->getGrowthStep (), 0);
    EXPECT_EQ (stream->seek (14, IStream::kSeekSet), 14);
    // A write that would run past the end fails as a whole: -1, position unchanged, no byte
    // touched.
    EXPECT_EQ (stream->write ("bcde", 4), -1);
    EXPECT_EQ (stream->tell (), 14);
    EXPECT_EQ (bytes[14], 'a');
    EXPECT_EQ (stream->write ("bc", 2), 2);     // what fits is written in place
    EXPECT_EQ (bytes[15], 'c');
    // allocate is refused for wrapped bytes as well.
    EXPECT_FALSE (stream->allocate (32, true));
}

TEST (MemoryStream, SeeksClampedToTheContent)
{
    AutoPtr<MemoryStream> stream (new MemoryStream);
    stream->write ("0123456789", 10);
    struct Case { int64 offset; int32 mode; int64 expected; };
    // Positions clamp to 0..size: from 7, +2 gives 9 and -20 gives 0; an offset of 0x100000003 is
    // cut to its low 32 bits, 3.
    const Case cases[] = {
        {-5, IStream::kSeekSet, 0},
        {5, IStream::kSeekEnd, 10},
        {-3, IStream::kSeekEnd, 7},
        {2, IStream::kSeekCur, 9},          // from 7
        {-20, IStream::kSeekCur, 0},
        {4, 7, 0},                          // unknown mode keeps the position
        {0x100000003LL, IStream::kSeekSet, 3},  // only the low 32 bits count
    };
    for (const auto& c : cases)
        EXPECT_EQ (stream->seek (c.offset, c.mode), c.expected) << c.offset << " mode " << c.mode;
}

TEST (MemoryStream, ReadsWhatIsLeftAndSizesWithinTheBuffer)
{
    AutoPtr<MemoryStream> stream (new MemoryStream (8));
    stream->write ("abcdef", 6);
    stream->seek (2, IStream::kSeekSet);
    char buffer[8] = {};
    // A zero count reads nothing, a negative count is answered back unchanged, and a null buffer
    // gives -1.
    EXPECT_EQ (stream->read (buffer, 0), 0);
    EXPECT_EQ (stream->read (buffer, -3), -3);
    EXPECT_EQ (stream->read (nullptr, 3), -1);
    // Of 8 asked from position 2 in six bytes, only the 4 remaining come back.
    EXPECT_EQ (stream->read (buffer, 8), 4);
    EXPECT_STREQ (buffer, "cdef");
    EXPECT_EQ (stream->read (buffer, 8), 0);

    // setSize may not go beyond capacity; shrinking pulls the position back to the new size.
    EXPECT_FALSE (stream->setSize (stream->getCapacity () + 1));
    EXPECT_TRUE (stream->setSize (3));
    EXPECT_EQ (stream->tell (), 3);
    EXPECT_TRUE (stream->setSize (0));
    EXPECT_EQ (stream->tell (), 0);
    EXPECT_EQ (stream->write (nullptr, 4), -1);
    EXPECT_EQ (stream->write ("x", -1), -1);

    // allocate sets the capacity to exactly 100 while the size stays 0, and the buffer's last byte
    // reads zero.
    EXPECT_TRUE (stream->allocate (100, true));
    EXPECT_EQ (stream->getCapacity (), 100u);
    EXPECT_EQ (stream->getSize (), 0u);
    EXPECT_EQ (static_cast<uint8*> (stream->getBuffer ())[99], 0);
}

TEST (MemoryStream, CopiesBufferPositionAndStep)
{
    AutoPtr<MemoryStream> wrapped;
    char text[] = "wrapped";
    wrapped = makeAuto<MemoryStream> (text, 7);
    wrapped->seek (3, IStream::kSeekSet);
    // The copy keeps size and position but owns a new buffer with the default step, so it may grow
    // past the wrapped 7 bytes.
    AutoPtr<MemoryStream> copy (new MemoryStream (*wrapped));
    EXPECT_EQ (copy->getGrowthStep (), 1024);       // a copy owns its buffer, so it can grow
    EXPECT_EQ (copy->tell (), 3);
    EXPECT_EQ (copy->getSize (), 7u);
    EXPECT_NE (copy->getBuffer (), static_cast<void*> (text));
    // Thirteen bytes from position 3 need 16, so the copy grows while the wrapped text stays as it
    // was.
    EXPECT_EQ (copy->write ("PPED and more", 13), 13);
    EXPECT_STREQ (text, "wrapped");
}

TEST (MemoryStream, AnswersBothStreamInterfaces)
{
    AutoPtr<MemoryStream> stream (new MemoryStream);
    // Both interface queries go through the same object and both must succeed.
    UnknownPtr<IStream> plain (static_cast<IMemoryStream*> (stream.get ()));
    UnknownPtr<IMemoryStream> memory (static_cast<IMemoryStream*> (stream.get ()));
    EXPECT_NE (plain.get (), nullptr);
    EXPECT_NE (memory.get (), nullptr);
}

TEST (BitArray, AddressesBitsInEitherOrder)
{
    uint8 bytes[2] = {};
    // Default order: bit n is bit n%8 of byte n/8 from the least significant end, so bit 9 sets
    // 0x02 in byte 1.
    BitArray lsb (bytes, 2);
    lsb.setBit (0, true);
    lsb.setBit (9, true);
    lsb.setBit (16, true);      // beyond the bit count: nothing written
    EXPECT_EQ (bytes[0], 0x01);
    EXPECT_EQ (bytes[1], 0x02);
    EXPECT_FALSE (lsb.getBit (16));
    // In most-significant-first order bit 0 is 0x80, so the 0x01 set above reads as bit 7; setting
    // bit 0 gives 0x81, clearing bit 7 gives 0x80.
    BitArray msb (bytes, 2, true);
    EXPECT_TRUE (msb.getBit (7));
    msb.setBit (0, true);
    EXPECT_EQ (bytes[0], 0x81);
    msb.setBit (7, false);
    EXPECT_EQ (bytes[0], 0x80);
    // Without bytes, setBit does nothing and getBit answers false.
    BitArray none (nullptr, 4);
    none.setBit (1, true);
    EXPECT_FALSE (none.getBit (1));
}

} // namespace
} // namespace Tyx

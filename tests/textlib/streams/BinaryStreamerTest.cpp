/*
 * Tests BinaryStreamer, which reads and writes numbers, texts, variable-length counts and UIDs on
 * an IStream in the byte order set by its swap flag, along with ElementStreamer and the string
 * collectors. Most write cases go through the written helper, which compares a MemoryStream's
 * bytes as hex. Read cases either fill a MemoryStream first or rewind its position to 0 after
 * writing. Swap 0 gives little-endian layouts and 1 big-endian, except raw 32-bit values and the
 * byte order mark, which come out the same either way.
 */
#include "tyx/streams/BinaryStreamer.h"
#include "tyx/streams/StringCollector.h"
#include "support/Bytes.h"
#include "support/MemoryStream.h"
#include "support/Text.h"

#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Tyx;
using Tyx::Testing::bytesOf;
using Tyx::Testing::hexOf;
using Tyx::Testing::MemoryStream;

namespace {

/// What a writing operation puts on a stream.
std::string written (int32 swap, const std::function<bool (BinaryStreamer&)>& operation, bool expectedResult = true)
{
    AutoPtr<MemoryStream> stream (new MemoryStream);
    BinaryStreamer streamer (*stream, swap);
    // expectedResult lets a case require the operation to fail; the returned hex shows whatever
    // reached the stream either way.
    EXPECT_EQ (operation (streamer), expectedResult);
    return hexOf (stream->bytes);
}

} // namespace

TEST (BinaryStreamer, WritesNumbersInTheirLayouts)
{
    struct Case { const char* what; int32 swap; std::function<bool (BinaryStreamer&)> op; const char* expected; };
    // -2 as a big-endian int64 is all FF except a final FE. -2.5 as a big-endian IEEE double is C0
    // 04 followed by six zero bytes.
    const Case cases[] = {
        {"int32", 0, [] (BinaryStreamer& s) { return s.writeInt32 (1); }, "01 00 00 00"},
        {"int32", 1, [] (BinaryStreamer& s) { return s.writeInt32 (1); }, "00 00 00 01"},
        {"raw32", 0, [] (BinaryStreamer& s) { return s.writeRaw32 (1); }, "01 00 00 00"},
        {"raw32", 1, [] (BinaryStreamer& s) { return s.writeRaw32 (1); }, "01 00 00 00"},
        {"int16", 0, [] (BinaryStreamer& s) { return s.writeInt16 (0x1234); }, "34 12"},
        {"int16", 1, [] (BinaryStreamer& s) { return s.writeInt16 (0x1234); }, "12 34"},
        {"int64", 0, [] (BinaryStreamer& s) { return s.writeInt64 (0x0102030405060708); }, "08 07 06 05 04 03 02 01"},
        {"int64", 1, [] (BinaryStreamer& s) { return s.writeInt64 (-2); }, "ff ff ff ff ff ff ff fe"},
        {"float", 0, [] (BinaryStreamer& s) { return s.writeFloat (1.0f); }, "00 00 80 3f"},
        {"float", 1, [] (BinaryStreamer& s) { return s.writeFloat (1.0f); }, "3f 80 00 00"},
        {"double", 1, [] (BinaryStreamer& s) { return s.writeDouble (-2.5); }, "c0 04 00 00 00 00 00 00"},
        {"mark", 0, [] (BinaryStreamer& s) { return s.writeByteOrderMark (); }, "ff fe"},
        {"mark", 1, [] (BinaryStreamer& s) { return s.writeByteOrderMark (); }, "ff fe"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (written (c.swap, c.op), c.expected) << c.what << " swap " << c.swap;
}

TEST (BinaryStreamer, NumbersRoundTripInBothByteOrders)
{
    for (int32 swap : {0, 1})
    {
        AutoPtr<MemoryStream> stream (new MemoryStream);
        BinaryStreamer out (*stream, swap);
        ASSERT_TRUE (out.writeInt64 (-1234567890123LL) && out.writeInt32 (-7) && out.writeInt16 (-2) && out.writeFloat (0.1f)
                     && out.writeDouble (M_PI) && out.writeRaw32 (0x46464952));
        BinaryStreamer in (*stream, swap);
        // The same stream is rewound, and the reader is given the writer's swap value so the bytes
        // decode back.
        stream->position = 0;
        int64 i64; int32 i32; int16 i16; float f; double d; uint32 raw;
        ASSERT_TRUE (in.readInt64 (i64) && in.readInt32 (i32) && in.readInt16 (i16) && in.readFloat (f) && in.readDouble (d)
                     && in.readRaw32 (raw));
        EXPECT_EQ (i64, -1234567890123LL);
        EXPECT_EQ (i32, -7);
        EXPECT_EQ (i16, -2);
        EXPECT_EQ (f, 0.1f);
        EXPECT_EQ (d, M_PI);
        EXPECT_EQ (raw, 0x46464952u);
        // The six values use 8 + 4 + 2 + 4 + 8 + 4 = 30 bytes, all consumed, so one more read must
        // fail.
        EXPECT_FALSE (in.readInt16 (i16)) << "the stream has ended";
    }
}

TEST (BinaryStreamer, ByteOrderMarkSetsTheFlag)
{
    struct Case { std::vector<uint8> bytes; int32 before; bool result; int32 after; };
    // FE FF sets swap to 1 and FF FE sets it to 0, whatever the flag was before. Any other pair,
    // or a lone byte, fails and keeps the old flag.
    const Case cases[] = {
        {bytesOf ({0xFE, 0xFF}), 0, true, 1},
        {bytesOf ({0xFF, 0xFE}), 0, true, 0},
        {bytesOf ({0xFF, 0xFE}), 1, true, 0},       // the mark's bytes decide, not the flag before
        {bytesOf ({0xFE, 0xFF}), 1, true, 1},
        {bytesOf ({0x41, 0x00}), 0, false, 0},
        {bytesOf ({0x41, 0x00}), 1, false, 1},
        {bytesOf ({0xFF}), 0, false, 0},
    };
    for (const auto& c : cases)
    {
        AutoPtr<MemoryStream> stream (new MemoryStream (c.bytes));
        BinaryStreamer streamer (*stream, c.before);
        EXPECT_EQ (streamer.readByteOrderMark (), c.result) << hexOf (c.bytes);
        EXPECT_EQ (streamer.getByteSwap (), c.after) << hexOf (c.bytes);
    }
}

TEST (BinaryStreamer, VariableLengthCounts)
{
    struct Case { uint32 value; const char* bytes; };
    // Each byte carries 7 bits, highest group first, with the top bit set on every byte but the
    // last. For example, 300 = 2 * 128 + 44 gives 82 2C, and 16384 = 128^2 gives 81 80 00.
    const Case cases[] = {
        {0, "00"}, {127, "7f"}, {128, "81 00"}, {200, "81 48"}, {300, "82 2c"}, {16383, "ff 7f"},
        {16384, "81 80 00"}, {2097151, "ff ff 7f"}, {2097152, "81 80 80 00"}, {268435455, "ff ff ff 7f"},
    };
    for (const auto& c : cases)
    {
        AutoPtr<MemoryStream> stream (new MemoryStream);
        BinaryStreamer streamer (*stream);
        EXPECT_TRUE (streamer.writeVarLength (c.value));
        EXPECT_EQ (hexOf (stream->bytes), c.bytes) << c.value;
        stream->position = 0;
        int32 back = -1;
        EXPECT_TRUE (streamer.readVarLength (back)) << c.value;
        EXPECT_EQ (uint32 (back), c.value);
    }
}

TEST (BinaryStreamer, VariableLengthRefusesWhatCannotBeReadBack)
{
    // Four bytes hold 28 bits, so 2^28 = 268435456 and anything above it is refused with nothing
    // written.
    for (uint32 value : {268435456u, 0xFFFFFFFFu})
        EXPECT_EQ (written (0, [value] (BinaryStreamer& s) { return s.writeVarLength (value); }, false), "") << value;
}

TEST (BinaryStreamer, VariableLengthReadsAtMostFourBytes)
{
    // 81 80 80 80 gives 1 * 128^3 = 2097152 although the fourth byte still has its top bit set,
    // because reading stops after four bytes.
    AutoPtr<MemoryStream> stream (new MemoryStream (bytesOf ({0x81, 0x80, 0x80, 0x80, 0x00})));
    BinaryStreamer streamer (*stream);
    int32 value = 0;
    EXPECT_TRUE (streamer.readVarLength (value));
    EXPECT_EQ (value, 2097152);
    EXPECT_EQ (stream->position, 4u) << "the fifth byte stays in the stream";

    // A lone continuation byte with nothing after it fails.
    AutoPtr<MemoryStream> cut (new MemoryStream (bytesOf ({0x81})));
    BinaryStreamer cutStreamer (*cut);
    EXPECT_FALSE (cutStreamer.readVarLength (value));
}

TEST (BinaryStreamer, WritesTextsInTheirLayouts)
{
    struct Case { const char* what; int32 swap; std::function<bool (BinaryStreamer&)> op; const char* expected; bool result; };
    const uchar chars[] = {u'A', u'b', 0, u'c'};
    // writeUTF16Line ends the text with a 0D unit. writeUTF16Chars with a null pointer fails and
    // writes nothing, while writeCString with null writes only the terminator and succeeds.
    const Case cases[] = {
        {"utf16 with length", 1, [] (BinaryStreamer& s) { return s.writeUTF16WithLength (String ("Ab")); }, "02 41 00 62 00", true},
        {"utf16 terminated", 1, [] (BinaryStreamer& s) { return s.writeUTF16 (String ("Ab"), true); }, "00 41 00 62 00 00", true},
        {"utf16", 0, [] (BinaryStreamer& s) { return s.writeUTF16 (String ("Ab"), false); }, "41 00 62 00", true},
        {"utf16 empty", 0, [] (BinaryStreamer& s) { return s.writeUTF16 (String (), false); }, "", true},
        {"utf16 line", 0, [] (BinaryStreamer& s) { return s.writeUTF16Line (String ("x")); }, "78 00 0d 00", true},
        {"utf16 line", 1, [] (BinaryStreamer& s) { return s.writeUTF16Line (String ("x")); }, "00 78 00 0d", true},
        {"utf16 chars", 1, [&chars] (BinaryStreamer& s) { return s.writeUTF16Chars (chars, true); }, "00 41 00 62 00 00", true},
        {"utf16 chars", 0, [] (BinaryStreamer& s) { return s.writeUTF16Chars (nullptr, true); }, "", false},
        {"cstring", 0, [] (BinaryStreamer& s) { return s.writeCString ("ab", true); }, "61 62 00", true},
        {"cstring", 0, [] (BinaryStreamer& s) { return s.writeCString ("ab", false); }, "61 62", true},
        {"cstring", 0, [] (BinaryStreamer& s) { return s.writeCString (nullptr, true); }, "00", true},
        {"cstring with length", 0, [] (BinaryStreamer& s) { return s.writeCStringWithLength ("ab"); }, "02 61 62", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ (written (c.swap, c.op, c.result), c.expected) << c.what << " swap " << c.swap;
}

TEST (BinaryStreamer, ReadsCStrings)
{
    struct Case { std::vector<uint8> bytes; bool result; const char* text; };
    // readCString replaces the target instead of appending to it, so "old" is gone in every case,
    // including the failing one.
    const Case cases[] = {
        {bytesOf ({'a', 'b', 0}), true, "ab"},
        {bytesOf ({0}), true, ""},
        {bytesOf ({'a', 'b'}), false, ""},      // the bytes still collected are not appended
    };
    for (const auto& c : cases)
    {
        AutoPtr<MemoryStream> stream (new MemoryStream (c.bytes));
        BinaryStreamer streamer (*stream);
        MutableCString text ("old");
        EXPECT_EQ (streamer.readCString (text), c.result) << hexOf (c.bytes);
        EXPECT_STREQ (text.str (), c.text) << hexOf (c.bytes);
    }
}

TEST (BinaryStreamer, LengthPrefixedTextsAppendToTheTarget)
{
    // Unlike readCString, these reads append. The 00 prefix adds nothing, 03 adds xyz, and 05
    // finds only one byte left and fails.
    AutoPtr<MemoryStream> stream (new MemoryStream (bytesOf ({0x00, 0x03, 'x', 'y', 'z', 0x05, 'a'})));
    BinaryStreamer streamer (*stream);
    MutableCString text ("pre");
    EXPECT_TRUE (streamer.readCStringWithLength (text));
    EXPECT_STREQ (text.str (), "pre");
    EXPECT_TRUE (streamer.readCStringWithLength (text));
    EXPECT_STREQ (text.str (), "prexyz");
    EXPECT_FALSE (streamer.readCStringWithLength (text)) << "five bytes promised, one there";
}

TEST (BinaryStreamer, LongTextsRoundTripInBlocks)
{
    std::u16string units;
    // Every third unit is raised by 0x400, so both bytes of a unit carry data and a swapped order
    // would show. 1300 units and 1300 bytes span many 100-byte reads.
    for (int i = 0; i < 1300; i++)
        units += char16_t (0x41 + i % 40 + (i % 3 == 0 ? 0x400 : 0));
    String text;
    text.appendChars (units.data (), int32 (units.size ()));
    std::string bytes (1300, 'q');
    // One different byte in the middle would reveal blocks joined in the wrong place.
    bytes[700] = 'r';

    for (int32 swap : {0, 1})
    {
        AutoPtr<MemoryStream> stream (new MemoryStream);
        BinaryStreamer out (*stream, swap);
        ASSERT_TRUE (out.writeUTF16WithLength (text) && out.writeUTF16 (text, true) && out.writeCStringWithLength (bytes.c_str ())
                     && out.writeCString (bytes.c_str (), true));
        stream->position = 0;
        stream->readChunk = 100;    // reads come back in pieces; the streamer keeps asking
        BinaryStreamer in (*stream, swap);
        String a, b;
        MutableCString c, d;
        ASSERT_TRUE (in.readUTF16WithLength (a));
        ASSERT_TRUE (in.readUTF16 (b));
        ASSERT_TRUE (in.readCStringWithLength (c));
        ASSERT_TRUE (in.readCString (d));
        EXPECT_TRUE (Tyx::Testing::units (a) == units) << "swap " << swap;
        EXPECT_TRUE (Tyx::Testing::units (b) == units) << "swap " << swap;
        EXPECT_EQ (std::string (c.str ()), bytes);
        EXPECT_EQ (std::string (d.str ()), bytes);
    }
}

TEST (BinaryStreamer, ReadUTF16KeepsWhatCameBeforeTheEnd)
{
    AutoPtr<MemoryStream> stream (new MemoryStream (bytesOf ({'h', 0, 'i', 0})));
    BinaryStreamer streamer (*stream);
    String text ("old");
    // Without a terminator the read fails, yet the target already holds the units read, replacing
    // "old".
    EXPECT_FALSE (streamer.readUTF16 (text));
    EXPECT_EQ (Tyx::Testing::units (text), u"hi");
}

TEST (BinaryStreamer, UIDLayoutAndShortReads)
{
    static constexpr UIDBytes uid = uidFromText ("{00112233-4455-6677-8899-aabbccddeeff}");
    // With swap 0 the first three fields, of 4, 2 and 2 bytes, are each byte-reversed and the last
    // 8 bytes keep their order; with swap 1 all 16 bytes follow the text order.
    EXPECT_EQ (written (0, [] (BinaryStreamer& s) { return s.writeUID (uid); }),
               "33 22 11 00 55 44 77 66 88 99 aa bb cc dd ee ff");
    EXPECT_EQ (written (1, [] (BinaryStreamer& s) { return s.writeUID (uid); }),
               "00 11 22 33 44 55 66 77 88 99 aa bb cc dd ee ff");

    AutoPtr<MemoryStream> stream (new MemoryStream);
    BinaryStreamer streamer (*stream, 1);
    ASSERT_TRUE (streamer.writeUID (uid));
    stream->position = 0;
    UIDBytes back;
    EXPECT_TRUE (streamer.readUID (back));
    EXPECT_TRUE (back == uid);

    // Every field counts: a stream that ends inside the first fields is a failure too.
    AutoPtr<MemoryStream> shortStream (new MemoryStream (bytesOf ({1, 2, 3})));
    BinaryStreamer shortStreamer (*shortStream);
    EXPECT_FALSE (shortStreamer.readUID (back));

    AutoPtr<MemoryStream> full (new MemoryStream);
    // With writeLimit at 5 bytes, the 16-byte UID write must fail.
    full->writeLimit = 5;
    BinaryStreamer fullStreamer (*full);
    EXPECT_FALSE (fullStreamer.writeUID (uid));
}

TEST (ElementStreamer, CountsInElements)
{
    AutoPtr<MemoryStream> stream (new MemoryStream (std::vector<uint8> (40, 7)));
    // With element size 4, counts and positions are in elements, so seeking to element 5 puts the
    // stream at byte 20.
    ElementStreamer elements (*stream, 4);
    uint8 buffer[16];
    // 10 elements are asked for, but the 16-byte buffer allows only 4.
    EXPECT_EQ (elements.read (buffer, 10, sizeof (buffer)), 4) << "at most the buffer's 16 bytes";
    EXPECT_EQ (elements.tell (), 4);
    EXPECT_EQ (elements.seek (1, IStream::kSeekCur), 5);
    EXPECT_EQ (stream->position, 20u);
    EXPECT_EQ (elements.read (buffer, 3, sizeof (buffer)), 3);
    stream->position = 38;
    // At byte 38 only 2 of the 40 bytes remain, half an element, so no element is read.
    EXPECT_EQ (elements.read (buffer, 2, sizeof (buffer)), 0) << "half an element is none";
    EXPECT_EQ (elements.write (buffer, 2), 2);
    EXPECT_EQ (stream->bytes.size (), 48u);
    // INT64_MAX / 2 elements at 4 bytes each would exceed 64 bits, so the seek returns -1.
    EXPECT_EQ (elements.seek (INT64_MAX / 2, IStream::kSeekSet), -1) << "positions past 64 bits are refused";

    ElementStreamer bytewise (*stream, 0);
    // Element size 0 is taken as 1.
    EXPECT_EQ (bytewise.getElementSize (), 1);
}

TEST (StringCollector, AppendsOncePer512Characters)
{
    // Characters gather in a 512-entry buffer: the 512th add moves them all to the target and
    // resets the count to 0, and flush moves the remainder.
    String target;
    StringCollector collector (target);
    for (int i = 0; i < 511; i++)
        collector.add (u'a');
    EXPECT_EQ (target.length (), 0);
    collector.add (u'a');
    EXPECT_EQ (target.length (), 512);
    EXPECT_EQ (collector.getCount (), 0);
    collector.add (u'b');
    EXPECT_EQ (target.length (), 512);
    collector.flush ();
    EXPECT_EQ (target.length (), 513);
    EXPECT_EQ (target.at (512), u'b');

    MutableCString bytes;
    CStringCollector byteCollector (bytes);
    for (int i = 0; i < 513; i++)
        byteCollector.add ('c');
    // The byte collector behaves the same way: 513 adds leave 512 bytes in the target until flush.
    EXPECT_EQ (bytes.length (), 512);
    byteCollector.flush ();
    EXPECT_EQ (bytes.length (), 513);
}

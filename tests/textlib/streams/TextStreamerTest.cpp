/*
 * Tests for the text streamer that reads and writes text through an in-memory byte stream. Each
 * test builds a streamer over that stream and checks either the exact bytes written or the
 * characters read back. The cases cover byte order marks, eight-bit fallbacks, line ends,
 * surrogate pairs, block boundaries and stream failures. Writing tests release the streamer before
 * they inspect the bytes, because buffered text reaches the stream only on a full block, a flush
 * or release.
 */
#include "streams/TextStreamer.h"
#include "support/Bytes.h"
#include "support/MemoryStream.h"
#include "support/Text.h"

#include "tyx/TextLib.h"
#include "tyx/strings/String.h"

#include <gtest/gtest.h>

using namespace Tyx;
using Tyx::Testing::bytesOf;
using Tyx::Testing::hexOf;
using Tyx::Testing::MemoryStream;

namespace {

// Wraps the created streamer in an AutoPtr so the test owns it. The defaults write LF line ends
// with no flags.
AutoPtr<ITextStreamer> makeStreamer (IStream* stream, int32 encoding, int32 lineFormat = ITextStreamer::kLF, uint32 flags = 0)
{
    return AutoPtr<ITextStreamer> (CreateTextStreamer (stream, encoding, lineFormat, flags));
}

// Appends the raw UTF-16 units one for one, so lone or split surrogates reach the streamer exactly
// as the test wrote them.
String stringOf (const std::u16string& units)
{
    String text;
    text.appendChars (units.data (), int32 (units.size ()));
    return text;
}

// Shows each unit as four hex digits and a space, so a failing comparison shows the exact units.
// "ffff " plus its terminator fits in the 8-byte buffer.
std::string printable (const std::u16string& units)
{
    std::string text;
    char hex[8];
    for (char16_t u : units)
    {
        std::snprintf (hex, sizeof (hex), "%04x ", unsigned (u));
        text += hex;
    }
    return text;
}

/// Writes the units through a new streamer and answers the file's bytes, after the streamer is released.
std::vector<uint8> writeText (int32 encoding, const std::u16string& units, uint32 flags = 0, int32 lineFormat = ITextStreamer::kLF)
{
    // The inner scope ends the streamer's life before the bytes are read, so its last partial
    // block has already been written out.
    AutoPtr<MemoryStream> stream (new MemoryStream);
    {
        auto streamer = makeStreamer (stream, encoding, lineFormat, flags);
        EXPECT_TRUE (streamer->writeString (stringOf (units), false));
    }
    return stream->bytes;
}

/// Reads every character of the bytes with a new streamer.
std::u16string readText (const std::vector<uint8>& bytes, int32 encoding, int32* detected = nullptr, size_t chunk = size_t (-1))
{
    // A chunk of 1 makes every read return at most one byte. That makes the streamer assemble
    // marks and multi-byte sequences across several reads.
    AutoPtr<MemoryStream> stream (new MemoryStream (bytes));
    stream->readChunk = chunk;
    auto streamer = makeStreamer (stream, encoding);
    std::u16string units;
    uchar c;
    while (streamer->readChar (c))
        units += c;
    // The encoding is queried only after reading, so it reflects any mark the streamer found.
    if (detected)
        *detected = streamer->getEncoding ();
    return units;
}

} // namespace

TEST (TextStreamer, WritesTheByteOrderMarkOfItsEncodingUnlessAsked)
{
    struct Case { int32 encoding; uint32 flags; std::vector<uint8> expected; };
    // UTF-8 and both UTF-16 orders start with their mark unless the suppress flag is set. Latin-1
    // and ASCII never get one.
    const Case cases[] = {
        {Encoding::kUTF8, 0, bytesOf ({0xEF, 0xBB, 0xBF, 'x'})},
        {Encoding::kUTF8, ITextStreamer::kSuppressByteOrderMark, bytesOf ({'x'})},
        {Encoding::kUTF16LE, 0, bytesOf ({0xFF, 0xFE, 'x', 0})},
        {Encoding::kUTF16BE, 0, bytesOf ({0xFE, 0xFF, 0, 'x'})},
        {Encoding::kLatin1, 0, bytesOf ({'x'})},
        {Encoding::kASCII, 0, bytesOf ({'x'})},
    };
    for (const auto& c : cases)
        EXPECT_EQ (hexOf (writeText (c.encoding, u"x", c.flags)), hexOf (c.expected)) << std::hex << c.encoding << " flags " << c.flags;
}

TEST (TextStreamer, EightBitEncodingsWithoutACoderWriteASCIIAndReadLatin1)
{
    // Each of these encodings, including 0, writes é as '?' (3f) and reads byte e9 back as the
    // Latin-1 character.
    for (int32 encoding : {Encoding::kWindowsLatin1, Encoding::kMacRoman, Encoding::kDOSLatinUS, Encoding::kSystem, Encoding::kASCII, 0})
    {
        EXPECT_EQ (hexOf (writeText (encoding, u"\u00e9a")), "3f 61") << std::hex << encoding;
        EXPECT_EQ (readText (bytesOf ({0xE9, 'a'}), encoding), u"\u00e9a") << std::hex << encoding;
    }
    // Latin-1 holds é as the single byte e9, but U+0100 lies outside it and falls back to '?'.
    EXPECT_EQ (hexOf (writeText (Encoding::kLatin1, u"\u00e9\u0100")), "e9 3f");
}

TEST (TextStreamer, AMarkOverridesTheCreationEncoding)
{
    struct Case { std::vector<uint8> bytes; int32 creation; int32 detected; std::u16string text; };
    // A full mark switches the decoding whatever encoding was asked for. A mark alone gives an
    // empty text. With no mark and encoding 0, the text is decoded as Latin-1. The two bytes ef bb
    // are only part of the UTF-8 mark, so they stay Latin-1 text.
    const Case cases[] = {
        {bytesOf ({0xFF, 0xFE, 'h', 0, 'i', 0}), Encoding::kUTF8, Encoding::kUTF16LE, u"hi"},
        {bytesOf ({0xFE, 0xFF, 0, 'h', 0, 'i'}), Encoding::kLatin1, Encoding::kUTF16BE, u"hi"},
        {bytesOf ({0xEF, 0xBB, 0xBF, 0xC3, 0xA9}), Encoding::kLatin1, Encoding::kUTF8, u"\u00e9"},
        {bytesOf ({0xEF, 0xBB, 0xBF}), Encoding::kLatin1, Encoding::kUTF8, u""},
        {bytesOf ({0xC3, 0xA9}), 0, Encoding::kLatin1, u"\u00c3\u00a9"},    // no mark, no encoding: Latin-1
        {bytesOf ({0xC3, 0xA9}), Encoding::kUTF8, Encoding::kUTF8, u"\u00e9"},
        {bytesOf ({'a'}), Encoding::kUTF8, Encoding::kUTF8, u"a"},          // shorter than any mark
        {bytesOf ({0xEF, 0xBB}), Encoding::kLatin1, Encoding::kLatin1, u"\u00ef\u00bb"},
    };
    // Each case is read with one-byte reads and with unlimited reads, so mark detection must not
    // rely on one read returning the whole mark.
    for (const auto& c : cases)
        for (size_t chunk : {size_t (1), size_t (-1)})
        {
            int32 detected = 0;
            EXPECT_EQ (readText (c.bytes, c.creation, &detected, chunk), c.text) << hexOf (c.bytes);
            EXPECT_EQ (detected, c.detected) << hexOf (c.bytes);
        }
}

TEST (TextStreamer, ReadsLinesWithEveryLineEnd)
{
    AutoPtr<MemoryStream> stream (new MemoryStream (bytesOf ({'a', 0x0D, 0x0A, 'b', 0x0D, 'c', 0x0A})));
    // Line format 0 at creation: after each readLine, getLineFormat reports the end actually
    // found, here CRLF, then CR, then LF.
    auto streamer = makeStreamer (stream, Encoding::kLatin1, 0);
    String line;
    const char* expected[] = {"a", "b", "c"};
    const int32 formats[] = {ITextStreamer::kCRLF, ITextStreamer::kCR, ITextStreamer::kLF};
    for (int i = 0; i < 3; i++)
    {
        ASSERT_TRUE (streamer->readLine (line)) << i;
        EXPECT_EQ (Tyx::Testing::units (line), Tyx::Testing::units (String (expected[i])));
        EXPECT_EQ (streamer->getLineFormat (), formats[i]);
    }
    // Past the last line readLine fails and leaves the line empty.
    EXPECT_FALSE (streamer->readLine (line));
    EXPECT_TRUE (line.isEmpty ());
}

TEST (TextStreamer, LastLineWithoutEndAndLongLines)
{
    std::string text (1500, 'x');
    text += "\r";
    text += std::string (3, 'y');
    AutoPtr<MemoryStream> stream (new MemoryStream (text));
    // Created with format 3 (LF), yet the CR found on reading replaces it. The 1500-character line
    // comes back whole, and the final "yyy" counts as a line even without an end.
    auto streamer = makeStreamer (stream, Encoding::kLatin1, 3);
    String line;
    ASSERT_TRUE (streamer->readLine (line));
    EXPECT_EQ (line.length (), 1500);
    EXPECT_EQ (streamer->getLineFormat (), ITextStreamer::kCR);
    ASSERT_TRUE (streamer->readLine (line));
    EXPECT_EQ (Tyx::Testing::units (line), u"yyy");
    EXPECT_FALSE (streamer->readLine (line));
}

TEST (TextStreamer, EmptyOrMissingStreamReadsNothing)
{
    AutoPtr<MemoryStream> empty (new MemoryStream);
    auto streamer = makeStreamer (empty, Encoding::kUTF8);
    uchar c;
    // At the end of the stream readChar keeps failing; the second call checks this.
    EXPECT_FALSE (streamer->readChar (c));
    EXPECT_FALSE (streamer->readChar (c));

    // With no stream, reading fails but writing and flushing still report success.
    auto without = makeStreamer (nullptr, Encoding::kUTF8);
    EXPECT_FALSE (without->readChar (c));
    EXPECT_TRUE (without->writeString (String ("x"), true));
    EXPECT_TRUE (without->flush ());
}

TEST (TextStreamer, WritesLineEndsOfItsFormat)
{
    struct Case { int32 format; const char* expected; };
    // Formats 1, 2 and 3 write CRLF, CR and LF. Format 0 and the unknown 7 write no line end.
    for (const Case& c : {Case {1, "x\r\n"}, Case {2, "x\r"}, Case {3, "x\n"}, Case {0, "x"}, Case {7, "x"}})
    {
        AutoPtr<MemoryStream> stream (new MemoryStream);
        {
            auto streamer = makeStreamer (stream, Encoding::kASCII, c.format);
            EXPECT_TRUE (streamer->writeString (String ("x"), true));
        }
        EXPECT_EQ (stream->text (), c.expected) << c.format;
    }
}

TEST (TextStreamer, WritesInBlocksOf512Characters)
{
    AutoPtr<MemoryStream> stream (new MemoryStream);
    auto streamer = makeStreamer (stream, Encoding::kLatin1);
    // 511 Latin-1 characters stay buffered, and nothing reaches the stream.
    for (int i = 0; i < 511; i++)
        streamer->writeChar ('a');
    EXPECT_TRUE (stream->bytes.empty ());
    // The 512th character fills the block, so exactly 512 bytes are written.
    streamer->writeChar ('a');
    EXPECT_EQ (stream->bytes.size (), 512u);
    streamer->writeChar ('b');
    EXPECT_EQ (stream->bytes.size (), 512u);
    // Releasing the streamer flushes the one buffered 'b'.
    streamer = nullptr;
    EXPECT_EQ (stream->bytes.size (), 513u);
    EXPECT_EQ (stream->bytes.back (), 'b');
}

TEST (TextStreamer, TextOutsideTheBMPSurvivesAWriteAndARead)
{
    // Besides surrogate pairs, the text includes U+10FFFF and U+FFFF, the highest values of the
    // two ranges, so the edges of both encodings are checked.
    const std::u16string text = u"a\U0001F600b\U00010000\U0010FFFF\u00e9\uFFFF";
    for (int32 encoding : {Encoding::kUTF8, Encoding::kUTF16LE, Encoding::kUTF16BE})
    {
        std::vector<uint8> bytes = writeText (encoding, text);
        EXPECT_EQ (printable (readText (bytes, encoding)), printable (text)) << std::hex << encoding << ": " << hexOf (bytes);
    }
    // The pair is one character on the file.
    EXPECT_EQ (hexOf (writeText (Encoding::kUTF8, u"\U0001F600", ITextStreamer::kSuppressByteOrderMark)), "f0 9f 98 80");
    // U+1F600 is the pair D83D DE00, written big-endian unit by unit.
    EXPECT_EQ (hexOf (writeText (Encoding::kUTF16BE, u"\U0001F600", ITextStreamer::kSuppressByteOrderMark)), "d8 3d de 00");
    // Latin-1 writes the whole pair as a single '?', not one per unit.
    EXPECT_EQ (hexOf (writeText (Encoding::kLatin1, u"\U0001F600")), "3f");
}

TEST (TextStreamer, UnpairedSurrogatesAreWrittenAsReplacementCharacters)
{
    struct Case { std::u16string text; const char* expected; };
    // Each unpaired surrogate becomes U+FFFD (ef bf bd). In the last case the first D800 has no
    // partner, and the following D800 DC00 pair becomes U+10000 (f0 90 80 80).
    const Case cases[] = {
        {u"a\xD800" u"b", "61 ef bf bd 62"},        // a high one without its partner
        {u"a\xDC00" u"b", "61 ef bf bd 62"},        // a low one on its own
        {u"\xDC00\xD800", "ef bf bd ef bf bd"},     // the wrong order
        {u"a\xD800", "61 ef bf bd"},                // a high one at the very end
        {u"\xD800\xD800\xDC00", "ef bf bd f0 90 80 80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (hexOf (writeText (Encoding::kUTF8, c.text, ITextStreamer::kSuppressByteOrderMark)), c.expected) << printable (c.text);
}

TEST (TextStreamer, DecodingEndsAtAnInvalidSequence)
{
    // c0 80 is an overlong sequence: decoding stops there, so 'b' is never read.
    EXPECT_EQ (readText (bytesOf ({'a', 0xC0, 0x80, 'b'}), Encoding::kUTF8), u"a");
    // Well-formed UTF-8 for a surrogate code is not a character: it reads as U+FFFD.
    EXPECT_EQ (printable (readText (bytesOf ({'a', 0xED, 0xA0, 0x80, 'b'}), Encoding::kUTF8)), printable (u"a\uFFFDb"));
}

TEST (TextStreamer, LongTextRoundTripsThroughEveryUnicodeEncoding)
{
    std::u16string text;
    // Every 7th, 11th and 50th step adds two-byte and three-byte UTF-8 characters, a surrogate
    // pair, and CRLF, so these land at many different offsets.
    for (int i = 0; i < 5000; i++)
    {
        text += char16_t ('A' + i % 26);
        if (i % 7 == 0)
            text += u"\u00e9\u20ac";
        if (i % 11 == 0)
            text += u"\U0001F3B5";
        if (i % 50 == 0)
            text += u"\r\n";
    }
    // Reads of 1000 bytes end at varying offsets, which can fall inside a multi-byte sequence or a
    // pair.
    for (int32 encoding : {Encoding::kUTF8, Encoding::kUTF16LE, Encoding::kUTF16BE})
        EXPECT_TRUE (readText (writeText (encoding, text), encoding, nullptr, 1000) == text) << std::hex << encoding;
}

TEST (TextStreamer, LongTextWithoutSurrogatesCrossesTheBlocks)
{
    // Written a buffer's room at a time rather than unit by unit: every block boundary must fall in place.
    std::u16string text;
    // Every 9th unit is é and other 13th units are €, so UTF-8 bytes per character vary as the
    // 512-character blocks are cut.
    for (int i = 0; i < 1500; i++)
        text += i % 9 == 0 ? u'\u00e9' : (i % 13 == 0 ? u'\u20ac' : char16_t ('a' + i % 26));
    for (int32 encoding : {Encoding::kUTF8, Encoding::kUTF16LE, Encoding::kUTF16BE})
        EXPECT_TRUE (readText (writeText (encoding, text), encoding) == text) << std::hex << encoding;
    // One byte per unit with no mark: é is e9 and € falls back to '?'.
    EXPECT_EQ (writeText (Encoding::kLatin1, text).size (), text.size ());
}

TEST (TextStreamer, APairSplitBetweenTwoStringsIsOneCharacter)
{
    AutoPtr<MemoryStream> stream (new MemoryStream);
    {
        auto streamer = makeStreamer (stream, Encoding::kUTF8, ITextStreamer::kLF, ITextStreamer::kSuppressByteOrderMark);
        // The high surrogate ends the first string. The streamer holds it until the low one
        // arrives, which yields one four-byte character instead of two replacements.
        EXPECT_TRUE (streamer->writeString (stringOf (u"a\xD83D"), false));
        EXPECT_TRUE (streamer->writeString (stringOf (u"\xDE00" u"b"), false));
    }
    EXPECT_EQ (hexOf (stream->bytes), "61 f0 9f 98 80 62");
}

TEST (TextStreamer, ReportsAStreamThatRefusesBytes)
{
    // Room for the mark and part of the first block: the write that flushes the block fails.
    AutoPtr<MemoryStream> stream (new MemoryStream);
    // The stream takes 100 bytes in all: the 3-byte mark and 97 of the first 512-byte block.
    stream->writeLimit = 100;
    auto streamer = makeStreamer (stream, Encoding::kUTF8);
    bool allAccepted = true;
    for (int i = 0; i < 600; i++)
        allAccepted = streamer->writeChar ('z') && allAccepted;
    EXPECT_FALSE (allAccepted);
    EXPECT_FALSE (streamer->flush ());

    // Only the final flush fails: flush is the one to tell.
    AutoPtr<MemoryStream> almost (new MemoryStream);
    // The mark and the first block fit, leaving room for 5 of the 8 remaining characters. Every
    // writeChar succeeds, and only the flush of those 8 fails.
    almost->writeLimit = 3 + 512 + 5;
    streamer = makeStreamer (almost, Encoding::kUTF8);
    for (int i = 0; i < 520; i++)
        EXPECT_TRUE (streamer->writeChar ('z')) << i;
    EXPECT_FALSE (streamer->flush ());

    AutoPtr<MemoryStream> roomy (new MemoryStream);
    streamer = makeStreamer (roomy, Encoding::kUTF8);
    EXPECT_TRUE (streamer->writeString (String ("done"), true));
    EXPECT_TRUE (streamer->flush ());
    // Mark, "done" and the LF line end from writeString's second argument.
    EXPECT_EQ (hexOf (roomy->bytes), "ef bb bf 64 6f 6e 65 0a");
    // A flush does not end the streamer: later writes are buffered and written on release.
    EXPECT_TRUE (streamer->writeChar ('!')) << "writing goes on after a flush";
    streamer = nullptr;
    EXPECT_EQ (roomy->text ().back (), '!');
}

TEST (TextStreamer, ReadingAndWritingArePreparedApart)
{
    // The read of 'q' must not keep writing from starting: 'w' lands after it.
    AutoPtr<MemoryStream> stream (new MemoryStream (bytesOf ({'q'})));
    auto streamer = makeStreamer (stream, Encoding::kLatin1);
    uchar c = 0;
    EXPECT_TRUE (streamer->readChar (c));
    EXPECT_EQ (c, u'q');
    EXPECT_TRUE (streamer->writeChar ('w'));
    EXPECT_TRUE (streamer->flush ());
    EXPECT_EQ (stream->text (), "qw");
}

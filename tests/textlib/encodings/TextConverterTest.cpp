/*
 * Tests the text converter made by CreateTextConverter in three ways: direct transform calls,
 * whole-stream reading and writing through CreateTransformStream, and the code page 437 table
 * checked against Python. The local convert helper opens a converter, feeds it the input in
 * slices, drains each call through a fixed output window and then closes it. Most tests use that
 * helper, while the count-exactness tests call transform by hand to watch consumed and produced on
 * each call. Expected bytes come from the fixtures table, where a missing entry means the encoding
 * must refuse the text with kResultFailed.
 */
#include "encodings/TextConverter.h"
#include "support/Bytes.h"
#include "support/MemoryStream.h"
#include "support/OutsideTool.h"

#include "tyx/TextLib.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"
#include "tyx/strings/IString.h"
#include "tyx/transform/DataTransformers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>

using namespace Tyx;
using Tyx::Testing::bytesOf;
using Tyx::Testing::hexOf;
using Tyx::Testing::MemoryStream;

namespace {

// Spells an encoding code as its four bytes, most significant first, for failure messages; for
// example 0x41424344 becomes "ABCD".
std::string codeText (int32 code)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
        text += char ((code >> shift) & 0xFF);
    return text;
}

/// Converts the whole input with one converter, feeding it in pieces of `piece` bytes and draining it through
/// an output window of `window` bytes, then flushing.
tresult convert (IDataTransformer& converter, const std::vector<uint8>& input, std::vector<uint8>& output,
                 int32 piece = 1 << 20, int32 window = 1 << 16)
{
    // The output is cleared first so a reused vector holds only this run's bytes.
    output.clear ();
    // The converter learns the slice and window sizes before the first transform call.
    converter.open (piece, window);
    std::vector<uint8> room (static_cast<size_t> (window));
    size_t offset = 0;
    // The guard bounds the loop so that a converter that never reports the end cannot hang the
    // test.
    for (int guard = 0; guard < 100000; guard++)
    {
        // Each call offers at most `piece` bytes from the current offset; near the end it offers
        // what remains. For example, 10 bytes in pieces of 3 are offered as 3, 3, 3 and then 1
        // when each call takes all it is given.
        int32 available = int32 (std::min<size_t> (size_t (piece), input.size () - offset));
        // The last field is true only when this slice reaches the end of the input, which lets the
        // converter finish any character it still holds.
        TransformData data {input.data () + offset, room.data (), available, window, offset + size_t (available) == input.size ()};
        int32 consumed = 0, produced = 0;
        tresult result = converter.transform (data, consumed, produced);
        // Only the bytes reported as consumed advance the offset; the rest are offered again on
        // the next call.
        offset += size_t (consumed);
        output.insert (output.end (), room.begin (), room.begin () + produced);
        // A failure returns at once with whatever was produced so far, which the invalid-input
        // tests compare against.
        if (result != kResultOk)
            return result;
        // The run ends only when all input is taken and a call yields nothing. A call that
        // consumes nothing but still produces output keeps the loop going so held text is drained.
        if (consumed == 0 && produced == 0 && offset == input.size ())
            break;
    }
    converter.close ();
    return kResultOk;
}

// The same texts in every encoding, as Python's codecs write them; absent where the encoding cannot hold it.
struct Fixture
{
    // A label for failure messages; it is never converted.
    const char* text;
    // Bytes keyed by encoding code; std::nullopt marks an encoding that must refuse this text.
    std::map<int32, std::optional<std::vector<uint8>>> bytes;
};

// These encodings are crossed pairwise in the round-trip test. In the fixtures, kSystem's bytes
// match kMacRoman's in every row.
const int32 kEncodings[] = {Encoding::kASCII,    Encoding::kLatin1,  Encoding::kWindowsLatin1,
                            Encoding::kDOSLatinUS, Encoding::kMacRoman, Encoding::kUTF8,
                            Encoding::kUTF16LE,  Encoding::kUTF16BE, Encoding::kSystem};

// The table is built once on the first call and kept for the run. Every entry lists all nine
// encodings, so at() finds each key in the pairwise test.
const std::vector<Fixture>& fixtures ()
{
    static const std::vector<Fixture> all = {
        {"Hi", {
            {Encoding::kASCII, bytesOf ({0x48, 0x69})}, {Encoding::kLatin1, bytesOf ({0x48, 0x69})},
            {Encoding::kWindowsLatin1, bytesOf ({0x48, 0x69})}, {Encoding::kDOSLatinUS, bytesOf ({0x48, 0x69})},
            {Encoding::kMacRoman, bytesOf ({0x48, 0x69})}, {Encoding::kSystem, bytesOf ({0x48, 0x69})},
            {Encoding::kUTF8, bytesOf ({0x48, 0x69})}, {Encoding::kUTF16LE, bytesOf ({0x48, 0, 0x69, 0})},
            {Encoding::kUTF16BE, bytesOf ({0, 0x48, 0, 0x69})}}},
        {"e-acute", {
            {Encoding::kASCII, std::nullopt}, {Encoding::kLatin1, bytesOf ({0xE9})},
            {Encoding::kWindowsLatin1, bytesOf ({0xE9})}, {Encoding::kDOSLatinUS, bytesOf ({0x82})},
            {Encoding::kMacRoman, bytesOf ({0x8E})}, {Encoding::kSystem, bytesOf ({0x8E})},
            {Encoding::kUTF8, bytesOf ({0xC3, 0xA9})}, {Encoding::kUTF16LE, bytesOf ({0xE9, 0})},
            {Encoding::kUTF16BE, bytesOf ({0, 0xE9})}}},
        {"euro", {
            {Encoding::kASCII, std::nullopt}, {Encoding::kLatin1, std::nullopt},
            {Encoding::kWindowsLatin1, bytesOf ({0x80})}, {Encoding::kDOSLatinUS, std::nullopt},
            {Encoding::kMacRoman, bytesOf ({0xDB})}, {Encoding::kSystem, bytesOf ({0xDB})},
            {Encoding::kUTF8, bytesOf ({0xE2, 0x82, 0xAC})}, {Encoding::kUTF16LE, bytesOf ({0xAC, 0x20})},
            {Encoding::kUTF16BE, bytesOf ({0x20, 0xAC})}}},
        {"U+1F600", {
            {Encoding::kASCII, std::nullopt}, {Encoding::kLatin1, std::nullopt},
            {Encoding::kWindowsLatin1, std::nullopt}, {Encoding::kDOSLatinUS, std::nullopt},
            {Encoding::kMacRoman, std::nullopt}, {Encoding::kSystem, std::nullopt},
            {Encoding::kUTF8, bytesOf ({0xF0, 0x9F, 0x98, 0x80})}, {Encoding::kUTF16LE, bytesOf ({0x3D, 0xD8, 0x00, 0xDE})},
            {Encoding::kUTF16BE, bytesOf ({0xD8, 0x3D, 0xDE, 0x00})}}},
    };
    return all;
}

} // namespace

// Covers 4 texts with 9 source and 9 target encodings, 324 pairs, less those whose source cannot
// hold the text.
TEST (TextConverter, ConvertsKnownTextsBetweenEveryPairOfEncodings)
{
    for (const auto& fixture : fixtures ())
        for (int32 from : kEncodings)
            for (int32 to : kEncodings)
            {
                const auto& source = fixture.bytes.at (from);
                // A text the source encoding cannot express has no input bytes to start from, so
                // the pair is skipped.
                if (!source)
                    continue;
                const auto& expected = fixture.bytes.at (to);
                // CreateTextConverter must return a converter for every pair; a null result stops
                // the test.
                AutoPtr<IDataTransformer> converter (CreateTextConverter (from, to));
                ASSERT_NE (converter.get (), nullptr);
                std::vector<uint8> output;
                tresult result = convert (*converter, *source, output);
                // A label such as "euro <from> -> <to>" tells which pair failed.
                std::string label = std::string (fixture.text) + " " + codeText (from) + " -> " + codeText (to);
                // A target that cannot hold the text must fail; in that case the partial output is
                // printed only to help diagnosis.
                if (expected)
                {
                    EXPECT_EQ (result, kResultOk) << label;
                    EXPECT_EQ (hexOf (output), hexOf (*expected)) << label;
                }
                else
                    EXPECT_EQ (result, kResultFailed) << label << " gave " << hexOf (output);
            }
}

TEST (TextConverter, UTF8ToLatin1OfAnAccentedLetter)
{
    // The two-byte UTF-8 sequence C3 A9 must become the single Latin-1 byte E9.
    AutoPtr<IDataTransformer> converter (CreateTextConverter (Encoding::kUTF8, Encoding::kLatin1));
    std::vector<uint8> output;
    EXPECT_EQ (convert (*converter, bytesOf ({0xC3, 0xA9}), output), kResultOk);
    EXPECT_EQ (hexOf (output), "e9");
}

TEST (TextConverter, UnknownCodesAreMacRoman)
{
    // A code the library does not know is read as Mac Roman, so byte 8E (e-acute there, per the
    // fixtures) comes out as UTF-8 C3 A9.
    AutoPtr<IDataTransformer> converter (CreateTextConverter (Encoding::fourCharCode ("what"), Encoding::kUTF8));
    std::vector<uint8> output;
    EXPECT_EQ (convert (*converter, bytesOf ({0x8E}), output), kResultOk);
    EXPECT_EQ (hexOf (output), "c3 a9");
}

TEST (TextConverter, StopsAtInvalidInputAndReportsIt)
{
    // convertedBefore is the hex of what must reach the output before the failure; each case puts
    // one valid A ahead of the bad bytes.
    struct Case { int32 from; std::vector<uint8> input; const char* convertedBefore; };
    // C0 never starts a valid UTF-8 sequence, and E2 82 opens a three-byte character that the
    // input ends before completing. In UTF-16LE the bytes 00 DC are the unit DC00, a low surrogate
    // with no high surrogate before it.
    const Case cases[] = {
        {Encoding::kASCII, bytesOf ({0x41, 0x80, 0x42}), "41"},
        {Encoding::kUTF8, bytesOf ({0x41, 0xC0, 0x80}), "41"},
        {Encoding::kUTF8, bytesOf ({0x41, 0xE2, 0x82}), "41"},        // cut short at the end
        {Encoding::kUTF16LE, bytesOf ({0x41, 0x00, 0x00, 0xDC}), "41"},
    };
    for (const auto& c : cases)
    {
        // A Latin-1 target holds A, so the failure can only come from the source bytes.
        AutoPtr<IDataTransformer> converter (CreateTextConverter (c.from, Encoding::kLatin1));
        std::vector<uint8> output;
        EXPECT_EQ (convert (*converter, c.input, output), kResultFailed) << codeText (c.from) << " " << hexOf (c.input);
        EXPECT_EQ (hexOf (output), c.convertedBefore) << codeText (c.from) << " " << hexOf (c.input);
    }
}

TEST (TextConverter, CharactersSplitAcrossCallsAndTinyOutputWindowsSurvive)
{
    // "a€😀é" repeated: every piece size cuts some character in the middle somewhere.
    std::vector<uint8> utf8;
    // Each repetition is 10 UTF-8 bytes and 10 UTF-16LE bytes: a takes 2, the euro sign 2, the
    // emoji a 4-byte surrogate pair and e-acute 2. Fifty repetitions make 500 bytes each way.
    for (int i = 0; i < 50; i++)
        for (int b : {0x61, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80, 0xC3, 0xA9})
            utf8.push_back (uint8 (b));
    std::vector<uint8> expected;
    for (int i = 0; i < 50; i++)
        for (int b : {0x61, 0x00, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE, 0xE9, 0x00})
            expected.push_back (uint8 (b));

    // Small piece sizes split multi-byte characters at many offsets. Window 4 fits exactly one
    // surrogate pair, and window 5 is one byte more than a pair.
    for (int32 piece : {1, 2, 3, 7, 128})
        for (int32 window : {4, 5, 64})
        {
            AutoPtr<IDataTransformer> converter (CreateTextConverter (Encoding::kUTF8, Encoding::kUTF16LE));
            std::vector<uint8> output;
            EXPECT_EQ (convert (*converter, utf8, output, piece, window), kResultOk) << piece << "/" << window;
            EXPECT_EQ (output, expected) << "piece " << piece << " window " << window;
        }
}

TEST (TextConverter, PrefersSmallBuffersByEncoding)
{
    struct Case { int32 from, to, input, output; };
    // The preferred sizes depend on each side's encoding: UTF-16 sides get 64, UTF-8 sides 128 and
    // the two 8-bit sides 32. The input size follows the source and the output size follows the
    // target.
    const Case cases[] = {
        {Encoding::kUTF16LE, Encoding::kUTF8, 64, 128},
        {Encoding::kUTF8, Encoding::kUTF16BE, 128, 64},
        {Encoding::kLatin1, Encoding::kMacRoman, 32, 32},
    };
    for (const auto& c : cases)
    {
        AutoPtr<IDataTransformer> converter (CreateTextConverter (c.from, c.to));
        int32 input = 0, output = 0;
        EXPECT_EQ (converter->getBufferSizes (input, output), kResultOk);
        EXPECT_EQ (input, c.input) << codeText (c.from);
        EXPECT_EQ (output, c.output) << codeText (c.to);
    }
}

TEST (TextConverter, RunsInsideATransformStream)
{
    std::string text;
    // 500 copies of "café " are 6 UTF-8 bytes each and must read back as 5 Windows Latin-1 bytes
    // each, 2500 bytes in all.
    for (int i = 0; i < 500; i++)
        text += "caf\xC3\xA9 ";
    AutoPtr<MemoryStream> source (new MemoryStream (text));
    AutoPtr<IDataTransformer> converter (CreateTextConverter (Encoding::kUTF8, Encoding::kWindowsLatin1));
    // Here the transform stream wraps the source and converts while it is read.
    AutoPtr<IStream> reader (CreateTransformStream (source, converter, false));
    ASSERT_NE (reader.get (), nullptr);
    std::string result;
    char buffer[100];
    int32 count;
    // Reads in 100-byte buffers until read returns zero or less, so text converted across buffer
    // boundaries must join without loss.
    while ((count = reader->read (buffer, sizeof (buffer))) > 0)
        result.append (buffer, size_t (count));
    std::string expected;
    for (int i = 0; i < 500; i++)
        expected += "caf\xE9 ";
    EXPECT_EQ (result, expected);
}

TEST (TextConverter, AnUnmappableCharacterThroughATransformWriterIsReportedAndLosesNothingElse)
{
    struct Case
    {
        const char* name;
        int32 from, to;
        std::string first;          // written first: stops at the unmappable character
        int32 taken;                // what that write answers
        std::string rest;           // written after the caller skipped the offending bytes
        std::string output;         // everything that reached the target
    };
    const std::string text = "abc\xE2\x82\xAC\xC3\xA9" "def";     // "abc€édef"
    // taken counts the source bytes accepted before the stop: 3 for abc ahead of the euro sign, 2
    // for ab ahead of é, FF or the lone surrogate. rest begins just past the refused bytes, so
    // output holds everything except the refused character.
    const Case cases[] = {
        {"UTF-8 to Latin-1", Encoding::kUTF8, Encoding::kLatin1, text, 3, "\xC3\xA9" "def", "abc\xE9" "def"},
        {"UTF-8 to ASCII", Encoding::kUTF8, Encoding::kASCII, "ab\xC3\xA9" "cd", 2, "cd", "abcd"},
        {"UTF-8 to code page 437", Encoding::kUTF8, Encoding::kDOSLatinUS, text, 3, "\xC3\xA9" "def", "abc\x82" "def"},
        {"invalid UTF-8 source", Encoding::kUTF8, Encoding::kLatin1, "ab\xFF" "cd", 2, "cd", "abcd"},
        // Unicode targets take whole runs without offsets: the count must still stop at the invalid bytes.
        {"invalid UTF-8 to UTF-16", Encoding::kUTF8, Encoding::kUTF16LE, "ab\xFF" "cd", 2, "cd",
         std::string ("a\0b\0c\0d\0", 8)},
        {"invalid UTF-8 late in a long text", Encoding::kUTF8, Encoding::kUTF8, std::string (300, 'x') + "\xFF" "cd",
         300, "cd", std::string (300, 'x') + "cd"},
        {"lone surrogate to UTF-8", Encoding::kUTF16LE, Encoding::kUTF8, std::string ("a\0\0\xDC" "b\0", 6), 2,
         std::string ("b\0", 2), "ab"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AutoPtr<MemoryStream> target (new MemoryStream);
        AutoPtr<IDataTransformer> converter = adopt (CreateTextConverter (c.from, c.to));
        // Here the transform stream writes through the converter into target.
        AutoPtr<IStream> writer = adopt (CreateTransformStream (target, converter, true));
        ASSERT_TRUE (writer);
        // write answers with the count of source bytes taken, stopping just before the character
        // it could not convert rather than returning an error code.
        EXPECT_EQ (writer->write (c.first.data (), int32 (c.first.size ())), c.taken);
        // After the stop the same stream keeps accepting input, and the rest is taken whole.
        EXPECT_EQ (writer->write (c.rest.data (), int32 (c.rest.size ())), int32 (c.rest.size ()));
        UnknownPtr<ITransformStream> stream (writer);
        ASSERT_TRUE (stream);
        // close reports kResultFailed after any of these stops, even though the later write was
        // accepted in full.
        EXPECT_EQ (stream->close (), kResultFailed);
        EXPECT_EQ (target->text (), c.output);
    }

    // A text that converts whole still closes cleanly, also when it is much larger than the buffers.
    std::string many;
    // 2000 copies of é followed by a are 3 UTF-8 bytes each, giving 6000 input bytes and 4000
    // Latin-1 bytes.
    for (int i = 0; i < 2000; i++)
        many += "\xC3\xA9" "a";
    AutoPtr<MemoryStream> target (new MemoryStream);
    AutoPtr<IDataTransformer> converter = adopt (CreateTextConverter (Encoding::kUTF8, Encoding::kLatin1));
    AutoPtr<IStream> writer = adopt (CreateTransformStream (target, converter, true));
    EXPECT_EQ (writer->write (many.data (), int32 (many.size ())), int32 (many.size ()));
    EXPECT_EQ (UnknownPtr<ITransformStream> (writer)->close (), kResultOk);
    EXPECT_EQ (target->text ().size (), 4000u);
}

TEST (TextConverter, TheConsumedCountStopsAtTheUnmappableCharacter)
{
    // Whatever the output window, the bytes counted as taken are exactly those whose text was written.
    const std::vector<uint8> input = bytesOf ("abc\xE2\x82\xAC" "def");
    // The last flag stays false, so the converter cannot treat the text as ended and only the
    // failure at the euro sign stops the loop. offset must then be 3 even with a one-byte window,
    // which needs three calls to write abc.
    for (int32 window : {1, 2, 3, 64})
    {
        SCOPED_TRACE (window);
        AutoPtr<IDataTransformer> converter = adopt (CreateTextConverter (Encoding::kUTF8, Encoding::kLatin1));
        converter->open (64, window);
        std::vector<uint8> room (static_cast<size_t> (window));
        std::vector<uint8> output;
        size_t offset = 0;
        tresult result = kResultOk;
        for (int guard = 0; guard < 100 && result == kResultOk; guard++)
        {
            TransformData data {input.data () + offset, room.data (), int32 (input.size () - offset), window, false};
            int32 consumed = 0, produced = 0;
            result = converter->transform (data, consumed, produced);
            offset += size_t (consumed);
            output.insert (output.end (), room.begin (), room.begin () + produced);
        }
        EXPECT_EQ (result, kResultFailed);
        EXPECT_EQ (offset, 3u);
        EXPECT_EQ (hexOf (output), "61 62 63");
    }
}

TEST (TextConverter, AHeldCharacterCompletingIntoAPairKeepsTheCountExact)
{
    // The first call ends inside a four-byte character; the next completes it into two units while a long run
    // follows: the count taken must be exactly the bytes whose text was written, whatever the window.
    const std::vector<uint8> first = bytesOf ("\xF0\x9F\x98");
    // first holds three of the four bytes of U+1F600, and the call must report all three consumed
    // and keep them. The 80 that starts second completes the character into a surrogate pair.
    const std::vector<uint8> second = bytesOf ("\x80" + std::string (40, 'a'));
    // The expected output is the pair 3D D8 00 DE followed by 40 a's at two bytes each, 84 bytes
    // in all.
    std::vector<uint8> expected = {0x3D, 0xD8, 0x00, 0xDE};
    for (int i = 0; i < 40; i++)
        expected.insert (expected.end (), {0x61, 0x00});
    // Windows of 34 to 40 bytes cannot take all 84 bytes, so the second input must be split. With
    // window 34 the first call fits the pair and 15 a's, so for the output to match, consumed must
    // be the completing byte plus 15, that is 16.
    for (int32 window : {34, 36, 40, 64, 128})
    {
        SCOPED_TRACE (window);
        AutoPtr<IDataTransformer> converter = adopt (CreateTextConverter (Encoding::kUTF8, Encoding::kUTF16LE));
        converter->open (64, window);
        std::vector<uint8> room (static_cast<size_t> (window));
        std::vector<uint8> output;
        int32 consumed = 0, produced = 0;
        TransformData start {first.data (), room.data (), int32 (first.size ()), window, false};
        ASSERT_EQ (converter->transform (start, consumed, produced), kResultOk);
        ASSERT_EQ (consumed, 3);
        output.insert (output.end (), room.begin (), room.begin () + produced);
        size_t offset = 0;
        for (int guard = 0; guard < 100; guard++)
        {
            const auto left = int32 (second.size () - offset);
            TransformData data {second.data () + offset, room.data (), left, window, true};
            ASSERT_EQ (converter->transform (data, consumed, produced), kResultOk);
            // consumed must stay within what this call offered, so a count that also included the
            // three held bytes would overrun it.
            ASSERT_GE (consumed, 0);
            ASSERT_LE (consumed, left);
            offset += size_t (consumed);
            output.insert (output.end (), room.begin (), room.begin () + produced);
            if (offset == second.size () && produced == 0)
                break;
        }
        EXPECT_EQ (output, expected);
    }
}

namespace {

/// What Python's cp437 codec makes of the bytes 00 to FF, as 256 hexadecimal code points; empty without
/// python3.
std::vector<uint32> pythonCodePage437 ()
{
    std::string output;
    // The one-line script decodes bytes 0 to 255 as cp437 and prints each code point in
    // hexadecimal, separated by spaces.
    const int status = Tyx::Testing::runCommand (
        "python3 -c \"print(' '.join('%x' % ord(c) for c in bytes(range(256)).decode('cp437')))\"", output);
    std::vector<uint32> points;
    // A failing command leaves the vector empty, and the caller's check for 256 entries then
    // rejects it.
    if (status != 0)
        return points;
    size_t start = 0;
    while (start < output.size ())
    {
        // Tokens end at a space or a newline, and empty gaps between separators are skipped.
        size_t end = output.find_first_of (" \n", start);
        if (end == std::string::npos)
            end = output.size ();
        if (end > start)
            points.push_back (uint32 (std::stoul (output.substr (start, end - start), nullptr, 16)));
        start = end + 1;
    }
    return points;
}

} // namespace

TEST (TextConverter, CodePage437AgreesWithPythonOnEveryByte)
{
    if (!Tyx::Testing::isInstalled ("python3"))
        GTEST_SKIP () << "python3 is not installed";
    const std::vector<uint32> reference = pythonCodePage437 ();
    ASSERT_EQ (reference.size (), 256u);

    std::vector<uint8> all;
    for (int b = 0; b < 256; b++)
        all.push_back (uint8 (b));

    // Both readers: the converter and the 8-bit text operations.
    AutoPtr<IDataTransformer> toUTF16 = adopt (CreateTextConverter (Encoding::kDOSLatinUS, Encoding::kUTF16LE));
    std::vector<uint8> units;
    // Every byte must become exactly one UTF-16 unit, so 256 bytes give 512.
    ASSERT_EQ (convert (*toUTF16, all, units), kResultOk);
    ASSERT_EQ (units.size (), 512u);
    String text;
    // appendCString starts at byte 1 because byte 0 would end a C string, so text.at(b - 1) holds
    // the character for byte b.
    ASSERT_TRUE (text.appendCString (Encoding::kDOSLatinUS, reinterpret_cast<const char*> (all.data ()) + 1, 255));
    ASSERT_EQ (text.length (), 255);
    for (int b = 0; b < 256; b++)
    {
        SCOPED_TRACE (b);
        // Units are assembled little-endian, low byte first.
        EXPECT_EQ (uint32 (units[2 * b] | (units[2 * b + 1] << 8)), reference[b]);
        if (b > 0)
        {
            EXPECT_EQ (uint32 (text.at (b - 1)), reference[b]);
        }
    }

    // And back: every character to its own byte.
    AutoPtr<IDataTransformer> fromUTF16 = adopt (CreateTextConverter (Encoding::kUTF16LE, Encoding::kDOSLatinUS));
    std::vector<uint8> bytes;
    // Going back from UTF-16, each unit must give its own byte again, so the table must be
    // one-to-one in both directions.
    ASSERT_EQ (convert (*fromUTF16, units, bytes), kResultOk);
    EXPECT_EQ (hexOf (bytes), hexOf (all));
    // The 256-byte buffer fits the 255 characters plus the terminator.
    char written[256] = {};
    EXPECT_TRUE (text.toCString (Encoding::kDOSLatinUS, written, sizeof (written)));
    EXPECT_EQ (std::memcmp (written, all.data () + 1, 255), 0);
}

TEST (TextConverter, CodePage437WritesMicroAndRefusesWhatItLacks)
{
    struct Case
    {
        const char* name;
        std::u16string text;
        const char* bytes;      // null: refused
    };
    // The micro sign becomes E6 while Greek small mu is refused. 1A, 1C and 7F must pass through
    // as the same bytes, and the euro sign and anything beyond the BMP have no byte and are
    // refused.
    const Case cases[] = {
        {"micro sign", u"\u00b5", "e6"},
        {"Greek mu", u"\u03bc", nullptr},
        {"controls stay", u"\u001a\u001c\u007f", "1a 1c 7f"},
        {"euro", u"\u20ac", nullptr},
        {"beyond the BMP", u"\U0001F600", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<uint8> utf16;
        // Each UTF-16 unit is written low byte first, so the emoji becomes its two surrogate
        // units, four bytes.
        for (char16_t unit : c.text)
        {
            utf16.push_back (uint8 (unit & 0xFF));
            utf16.push_back (uint8 (unit >> 8));
        }
        AutoPtr<IDataTransformer> converter = adopt (CreateTextConverter (Encoding::kUTF16LE, Encoding::kDOSLatinUS));
        std::vector<uint8> output;
        const tresult result = convert (*converter, utf16, output);
        EXPECT_EQ (result, c.bytes ? kResultOk : kResultFailed);
        if (c.bytes)
        {
            EXPECT_EQ (hexOf (output), c.bytes);
        }

        String text;
        text.appendChars (reinterpret_cast<const uchar*> (c.text.data ()), int32 (c.text.size ()));
        // MutableCString conversion is a second path through the same table; it is compared only
        // where the converter accepts the text.
        const MutableCString converted (text, Encoding::kDOSLatinUS);
        if (c.bytes)
        {
            EXPECT_EQ (hexOf (bytesOf (std::string (converted.str ()))), c.bytes);
        }
    }
}

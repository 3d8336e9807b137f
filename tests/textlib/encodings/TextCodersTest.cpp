/*
 * Tests the text encoders and decoders built on the data transformer interface. makeEncoder and
 * makeDecoder build a fresh codec for a Coder value, and encodeAll and decodeAll run one transform
 * call with room to spare. Input codes are 32-bit values, 4 bytes each, so byte counts for codes
 * are code counts times four. The tests cover the bytes of single codes, ASCII runs against single
 * codes, the counts reported for full output and partial input, whole text through TransformWriter
 * and TransformReader, the decoders' complete, incomplete and invalid results, and an exhaustive
 * UTF-8 comparison against ICU.
 */
#include "encodings/TextCoders.h"
#include "support/Bytes.h"
#include "support/MemoryStream.h"
#include "transform/TransformStream.h"

#include <gtest/gtest.h>
#include <unicode/utf8.h>

#include <cstring>
#include <memory>

using namespace Tyx;
using Tyx::Testing::bytesOf;
using Tyx::Testing::hexOf;
using Tyx::Testing::MemoryStream;

namespace {

// The order must match the names in coderName, which are indexed by the enum's value.
enum class Coder { Latin1, ASCII, UTF16LE, UTF16BE, UTF8 };

const char* coderName (Coder c)
{
    static const char* names[] = {"Latin-1", "ASCII", "UTF-16LE", "UTF-16BE", "UTF-8"};
    return names[int (c)];
}

AutoPtr<TextEncoder> makeEncoder (Coder c)
{
    switch (c)
    {
    case Coder::Latin1: return AutoPtr<TextEncoder> (new Latin1Encoder);
    case Coder::ASCII: return AutoPtr<TextEncoder> (new ASCIIEncoder);
    // Flag 0 gives the little-endian form; kBigEndian gives big-endian.
    case Coder::UTF16LE: return AutoPtr<TextEncoder> (new UTF16Encoder (0));
    case Coder::UTF16BE: return AutoPtr<TextEncoder> (new UTF16Encoder (UTF16Encoder::kBigEndian));
    case Coder::UTF8: return AutoPtr<TextEncoder> (new UTF8Encoder);
    }
    // Reached only for a value outside the enum; the holder is empty.
    return {};
}

AutoPtr<TextDecoder> makeDecoder (Coder c)
{
    switch (c)
    {
    case Coder::Latin1:
    // ASCII has no decoder of its own and reads bytes as Latin-1.
    case Coder::ASCII: return AutoPtr<TextDecoder> (new Latin1Decoder);
    case Coder::UTF16LE: return AutoPtr<TextDecoder> (new UTF16Decoder (0));
    case Coder::UTF16BE: return AutoPtr<TextDecoder> (new UTF16Decoder (UTF16Decoder::kBigEndian));
    case Coder::UTF8: return AutoPtr<TextDecoder> (new UTF8Decoder);
    }
    return {};
}

/// Runs one transform call of an encoder over the codes with plenty of room.
std::vector<uint8> encodeAll (TextEncoder& encoder, const std::vector<uint32>& codes, tresult* result = nullptr)
{
    // Six bytes per code covers UTF-8's longest form, up to 0x7FFFFFFF, with eight more to spare;
    // inputSize counts bytes.
    std::vector<uint8> out (codes.size () * 6 + 8);
    TransformData data;
    data.input = codes.data ();
    data.inputSize = int32 (codes.size () * 4);
    data.output = out.data ();
    data.outputSize = int32 (out.size ());
    int32 consumed = 0, produced = 0;
    tresult r = encoder.transform (data, consumed, produced);
    if (result)
        *result = r;
    // Only the bytes produced are kept; how much input was consumed is not reported.
    out.resize (size_t (produced));
    return out;
}

std::vector<uint32> decodeAll (TextDecoder& decoder, const std::vector<uint8>& bytes, int32* consumedOut = nullptr)
{
    // One code per input byte at most, plus one; outputSize counts bytes, four per code.
    std::vector<uint32> out (bytes.size () + 1);
    TransformData data;
    data.input = bytes.data ();
    data.inputSize = int32 (bytes.size ());
    data.output = out.data ();
    data.outputSize = int32 (out.size () * 4);
    int32 consumed = 0, produced = 0;
    EXPECT_EQ (decoder.transform (data, consumed, produced), kResultOk);    // decoders never report errors
    if (consumedOut)
        *consumedOut = consumed;
    // produced is in bytes, so dividing by four gives the number of codes.
    out.resize (size_t (produced / 4));
    return out;
}

} // namespace

TEST (TextEncoder, WritesEachCodeInItsEncoding)
{
    struct Case { Coder coder; uint32 code; std::vector<uint8> expected; };
    // For 0x1F600, 0x1F600 - 0x10000 = 0xF600; 0xD800 + (0xF600 >> 10) = 0xD83D and 0xDC00 +
    // (0xF600 & 0x3FF) = 0xDE00.
    const Case cases[] = {
        {Coder::Latin1, 0xE9, bytesOf ({0xE9})},
        {Coder::Latin1, 0x100, bytesOf ({'?'})},
        {Coder::Latin1, 0x1F600, bytesOf ({'?'})},
        {Coder::ASCII, 0x41, bytesOf ({0x41})},
        {Coder::ASCII, 0xE9, bytesOf ({'?'})},
        {Coder::UTF16LE, 0xE9, bytesOf ({0xE9, 0x00})},
        {Coder::UTF16BE, 0x20AC, bytesOf ({0x20, 0xAC})},
        {Coder::UTF16BE, 0x1F600, bytesOf ({0xD8, 0x3D, 0xDE, 0x00})},
        {Coder::UTF16LE, 0x10FFFF, bytesOf ({0xFF, 0xDB, 0xFF, 0xDF})},
        {Coder::UTF16LE, 0xD800, bytesOf ({0xFD, 0xFF})},          // a surrogate code becomes U+FFFD
        {Coder::UTF16BE, 0x110000, bytesOf ({0xFF, 0xFD})},        // beyond Unicode: U+FFFD
        {Coder::UTF8, 0x7F, bytesOf ({0x7F})},
        {Coder::UTF8, 0x80, bytesOf ({0xC2, 0x80})},
        {Coder::UTF8, 0x7FF, bytesOf ({0xDF, 0xBF})},
        {Coder::UTF8, 0x800, bytesOf ({0xE0, 0xA0, 0x80})},
        {Coder::UTF8, 0xFFFF, bytesOf ({0xEF, 0xBF, 0xBF})},
        {Coder::UTF8, 0x10000, bytesOf ({0xF0, 0x90, 0x80, 0x80})},
        {Coder::UTF8, 0x1FFFFF, bytesOf ({0xF7, 0xBF, 0xBF, 0xBF})},
        {Coder::UTF8, 0x200000, bytesOf ({0xF8, 0x88, 0x80, 0x80, 0x80})},
        {Coder::UTF8, 0x7FFFFFFF, bytesOf ({0xFD, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF})},
        {Coder::UTF8, 0x80000000, bytesOf ({0xEF, 0xBF, 0xBD})},  // bit 31: U+FFFD
    };
    for (const auto& c : cases)
    {
        auto encoder = makeEncoder (c.coder);
        // A fresh encoder per case, so nothing carries from one case to the next.
        EXPECT_EQ (hexOf (encodeAll (*encoder, {c.code})), hexOf (c.expected)) << coderName (c.coder) << " 0x" << std::hex << c.code;
    }
}

TEST (TextEncoder, RunsOfASCIIEncodeLikeSingleCodes)
{
    // The encoders that write ASCII as itself take runs of it at once; a code of another kind anywhere in a
    // run, and a full output, must stop the run at the right code.
    for (Coder coder : {Coder::UTF8, Coder::Latin1, Coder::ASCII, Coder::UTF16LE})
        for (size_t other : {size_t (0), size_t (7), size_t (8), size_t (13), size_t (19)})
        {
            std::vector<uint32> codes;
            for (uint32 i = 0; i < 20; i++)
                codes.push_back ('a' + i);
            // The non-ASCII code lands first, in the middle, or last among the 20 letters.
            codes[other] = 0xE9;
            std::vector<uint8> expected;
            for (uint32 code : codes)
            {
                // The expected bytes are each code encoded alone and joined.
                auto single = makeEncoder (coder);
                const std::vector<uint8> bytes = encodeAll (*single, {code});
                expected.insert (expected.end (), bytes.begin (), bytes.end ());
            }
            auto encoder = makeEncoder (coder);
            EXPECT_EQ (hexOf (encodeAll (*encoder, codes)), hexOf (expected)) << coderName (coder) << " at " << other;
        }

    const std::vector<uint32> ascii (20, 'x');
    uint8 out[11] = {};
    // 20 codes are 80 input bytes with room for 11 output bytes, so 11 codes fit: 44 bytes
    // consumed, 11 produced.
    TransformData data {ascii.data (), out, 80, 11, false};
    int32 consumed = 0, produced = 0;
    UTF8Encoder encoder;
    EXPECT_EQ (encoder.transform (data, consumed, produced), kResultOk);   // full, not failed: call again
    EXPECT_EQ (consumed, 44);
    EXPECT_EQ (produced, 11);
}

TEST (TextEncoder, LeavesAPartialCodeAndStopsWhenTheOutputIsFull)
{
    UTF8Encoder encoder;
    // One whole code, 'A', and two bytes of the next; the encoder consumes the first 4 bytes and
    // leaves the partial code.
    const uint8 input[6] = {0x41, 0, 0, 0, 0x42, 0};
    uint8 out[8] = {};
    TransformData data {input, out, 6, 8, false};
    int32 consumed = 0, produced = 0;
    EXPECT_EQ (encoder.transform (data, consumed, produced), kResultOk);
    EXPECT_EQ (consumed, 4);
    EXPECT_EQ (produced, 1);

    // Room for one of two three-byte characters: the counts tell how far it came, and a full output is
    // work left for the next call, not a failure.
    const uint32 codes[2] = {0x20AC, 0x20AC};
    // The first euro sign takes 3 of the 4 bytes of room, and the second does not fit in the 1
    // left.
    data = TransformData {codes, out, 8, 4, false};
    consumed = produced = 0;
    EXPECT_EQ (encoder.transform (data, consumed, produced), kResultOk);
    EXPECT_EQ (consumed, 4);
    EXPECT_EQ (produced, 3);

    // The ASCII run stops at the room as well.
    const std::vector<uint32> eight (8, 'a');
    // 32 input bytes are 8 codes; 4 bytes of room take 4 of them, 16 bytes consumed.
    data = TransformData {eight.data (), out, 32, 4, false};
    consumed = produced = 0;
    EXPECT_EQ (encoder.transform (data, consumed, produced), kResultOk);
    EXPECT_EQ (consumed, 16);
    EXPECT_EQ (produced, 4);
}

TEST (TextEncoder, RunsThroughTransformStreamsAnyPieceAtATime)
{
    // More output than the writer's buffer holds in one write, and reads into pieces smaller than a
    // character: both must come out whole.
    const std::vector<uint32> codes (8000, 0x20AC);
    std::string expected;
    for (size_t i = 0; i < codes.size (); i++)
        expected += "\xe2\x82\xac";
    const auto codeBytes = static_cast<int32> (codes.size () * 4);

    auto written = makeAuto<MemoryStream> ();
    auto writer = makeAuto<TransformWriter> ();
    // adopt hands the new encoder's reference over to open.
    ASSERT_EQ (writer->open (adopt (new UTF8Encoder), written), kResultOk);
    EXPECT_EQ (writer->write (codes.data (), codeBytes), codeBytes);
    EXPECT_EQ (writer->close (), kResultOk);
    EXPECT_EQ (written->bytes.size (), expected.size ());
    EXPECT_TRUE (written->text () == expected);

    std::vector<uint8> input (static_cast<size_t> (codeBytes));
    std::memcpy (input.data (), codes.data (), input.size ());
    auto source = makeAuto<MemoryStream> (std::move (input));
    auto reader = makeAuto<TransformReader> ();
    ASSERT_EQ (reader->open (adopt (new UTF8Encoder), source), kResultOk);
    std::string read;
    // Five-byte pieces split the three-byte characters across reads: one character and two bytes
    // of the next.
    char piece[5];
    int32 count = 0;
    // read gives 0 at the end; the check after the loop shows that it ended there and not on a
    // negative count.
    while ((count = reader->read (piece, sizeof (piece))) > 0)
        read.append (piece, size_t (count));
    EXPECT_EQ (count, 0);
    EXPECT_EQ (read.size (), expected.size ());
    EXPECT_TRUE (read == expected);
    EXPECT_EQ (reader->close (), kResultOk);
}

TEST (TextDecoder, ReadsCharactersAndStopsAtIncompleteOrInvalidSequences)
{
    // expectedResult is the byte count of one character, 0 when more bytes are needed, or -1 for
    // an invalid sequence; the code is checked only for a positive result.
    struct Case { Coder coder; std::vector<uint8> input; int32 expectedResult; uint32 expectedCode; };
    // C0 80 is 0 written in two bytes, longer than needed; ED A0 80 is the surrogate 0xD800 and F8
    // 88 80 80 80 is 0x200000, both well formed, so they consume their bytes and give U+FFFD.
    const Case cases[] = {
        {Coder::Latin1, bytesOf ({0xE9}), 1, 0xE9},
        {Coder::UTF16BE, bytesOf ({0xD8, 0x3D, 0xDE, 0x00}), 4, 0x1F600},
        {Coder::UTF16LE, bytesOf ({0x3D, 0xD8, 0x00, 0xDE}), 4, 0x1F600},
        {Coder::UTF16BE, bytesOf ({0xD8, 0x3D}), 0, 0},             // half a pair waits for the rest
        {Coder::UTF16BE, bytesOf ({0x00}), 0, 0},
        {Coder::UTF16BE, bytesOf ({0xDC, 0x00, 0x00, 0x41}), -1, 0},  // a pair cannot start with its second unit
        {Coder::UTF16BE, bytesOf ({0xD8, 0x00, 0x00, 0x41}), -1, 0},  // nor go on without it
        {Coder::UTF8, bytesOf ({0x41}), 1, 0x41},
        {Coder::UTF8, bytesOf ({0xC3, 0xA9}), 2, 0xE9},
        {Coder::UTF8, bytesOf ({0xE2, 0x82, 0xAC}), 3, 0x20AC},
        {Coder::UTF8, bytesOf ({0xF0, 0x9F, 0x98, 0x80}), 4, 0x1F600},
        {Coder::UTF8, bytesOf ({0xF4, 0x8F, 0xBF, 0xBF}), 4, 0x10FFFF},
        {Coder::UTF8, bytesOf ({0xE2, 0x82}), 0, 0},                // two of three bytes
        {Coder::UTF8, bytesOf ({0xC0, 0x80}), -1, 0},               // overlong
        {Coder::UTF8, bytesOf ({0xC1, 0xBF}), -1, 0},
        {Coder::UTF8, bytesOf ({0xE0, 0x80, 0x80}), -1, 0},
        {Coder::UTF8, bytesOf ({0xF0, 0x80, 0x80, 0x80}), -1, 0},
        {Coder::UTF8, bytesOf ({0xF8, 0x80, 0x80, 0x80, 0x80}), -1, 0},
        {Coder::UTF8, bytesOf ({0xFC, 0x80, 0x80, 0x80, 0x80, 0x80}), -1, 0},
        {Coder::UTF8, bytesOf ({0x80}), -1, 0},                     // a continuation byte cannot start
        {Coder::UTF8, bytesOf ({0xC3, 0x41}), -1, 0},
        {Coder::UTF8, bytesOf ({0xFE}), -1, 0},
        {Coder::UTF8, bytesOf ({0xFF}), -1, 0},
        // Well-formed but no character: a surrogate, codes beyond U+10FFFF.
        {Coder::UTF8, bytesOf ({0xED, 0xA0, 0x80}), 3, 0xFFFD},
        {Coder::UTF8, bytesOf ({0xED, 0xBF, 0xBF}), 3, 0xFFFD},
        {Coder::UTF8, bytesOf ({0xF4, 0x90, 0x80, 0x80}), 4, 0xFFFD},
        {Coder::UTF8, bytesOf ({0xF8, 0x88, 0x80, 0x80, 0x80}), 5, 0xFFFD},
        {Coder::UTF8, bytesOf ({0xFD, 0xBF, 0xBF, 0xBF, 0xBF, 0xBF}), 6, 0xFFFD},
    };
    for (const auto& c : cases)
    {
        auto decoder = makeDecoder (c.coder);
        uint32 code = 0;
        int32 result = decoder->decodeChar (code, c.input.data (), int32 (c.input.size ()));
        EXPECT_EQ (result, c.expectedResult) << coderName (c.coder) << " " << hexOf (c.input);
        if (result > 0)
        {
            EXPECT_EQ (code, c.expectedCode) << coderName (c.coder) << " " << hexOf (c.input);
        }
    }
}

TEST (TextDecoder, TransformEndsTheTextAtAnInvalidSequence)
{
    UTF8Decoder decoder;
    int32 consumed = 0;
    // 'a' and é (C3 A9) decode, then C0 80 is invalid, so 3 bytes are consumed and the trailing
    // 'b' is never reached.
    auto codes = decodeAll (decoder, bytesOf ({0x61, 0xC3, 0xA9, 0xC0, 0x80, 0x62}), &consumed);
    EXPECT_EQ (codes, (std::vector<uint32> {0x61, 0xE9}));
    EXPECT_EQ (consumed, 3);
}

TEST (TextDecoder, NeedsRoomForAWholeCode)
{
    UTF16Decoder decoder (0);
    const uint8 input[] = {0x41, 0x00};
    uint8 out[3];
    // One code needs 4 output bytes and only 3 are there, so nothing is done, and that is still
    // reported as a success.
    TransformData data {input, out, 2, 3, false};
    int32 consumed = 0, produced = 0;
    EXPECT_EQ (decoder.transform (data, consumed, produced), kResultOk);
    EXPECT_EQ (consumed, 0);
    EXPECT_EQ (produced, 0);
}

// Every Unicode scalar value against ICU's own UTF-8 form, and back.
TEST (TextCoders, UTF8MatchesICUForEveryScalarValue)
{
    UTF8Encoder encoder;
    UTF8Decoder decoder;
    for (uint32 c = 0; c <= 0x10FFFF; c++)
    {
        // Surrogates are no scalar values and have no UTF-8 form to compare.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        uint8 reference[4];
        int32 length = 0;
        // ICU writes its UTF-8 form and advances length by the bytes written.
        U8_APPEND_UNSAFE (reference, length, c);
        uint8 ours[6];
        // Six bytes of room, the most the encoder writes for one code.
        int32 written = encoder.encodeChar (c, ours, 6);
        ASSERT_EQ (written, length) << std::hex << c;
        ASSERT_EQ (std::memcmp (ours, reference, size_t (length)), 0) << std::hex << c;
        uint32 back = 0;
        ASSERT_EQ (decoder.decodeChar (back, ours, written), written) << std::hex << c;
        ASSERT_EQ (back, c);
    }
}

TEST (TextCoders, UTF16RoundTripsEveryPlaneInBothByteOrders)
{
    // Codes at the edges: the last before the surrogates, the first after them, the end of the
    // first plane, the first and last supplementary codes.
    const std::vector<uint32> codes = {0x0, 0x41, 0xD7FF, 0xE000, 0xFFFD, 0xFFFF, 0x10000, 0x1F600, 0xFFFFF, 0x10FFFF};
    for (Coder coder : {Coder::UTF16LE, Coder::UTF16BE})
    {
        auto encoder = makeEncoder (coder);
        auto decoder = makeDecoder (coder);
        auto bytes = encodeAll (*encoder, codes);
        EXPECT_EQ (decodeAll (*decoder, bytes), codes) << coderName (coder);
    }
}

TEST (TextCoders, OpenAndCloseCanRepeat)
{
    AutoPtr<TextEncoder> encoder (new Latin1Encoder);
    int32 in = 0, out = 0;
    EXPECT_EQ (encoder->getBufferSizes (in, out), kResultOk);
    // Both sizes default to 16384 bytes.
    EXPECT_EQ (in, 16384);
    EXPECT_EQ (out, 16384);
    EXPECT_EQ (encoder->open (in, out), kResultOk);
    // A second open without a close must succeed too.
    EXPECT_EQ (encoder->open (in, out), kResultOk);
    encoder->close ();
    EXPECT_EQ (encoder->open (in, out), kResultOk);
    encoder->close ();

    // UnknownPtr asks the encoder for IDataTransformer; a non-null answer shows the encoder
    // answers that interface.
    UnknownPtr<IDataTransformer> transformer (static_cast<IDataTransformer*> (encoder.get ()));
    EXPECT_NE (transformer.get (), nullptr);
}

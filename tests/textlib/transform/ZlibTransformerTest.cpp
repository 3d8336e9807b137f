/*
 * Tests the zlib transformer, mostly through the shared write and read helpers. It decodes a
 * stream produced by another compressor while the source hands out bytes in small chunks, and
 * decodes raw deflate data with negative window bits. It round-trips several levels and sizes,
 * shows that level 0 stores data unchanged in size, and checks how float levels map to zlib's 0 to
 * 9. Truncated, corrupt and trailing input are covered, as are releasing an open transformer and
 * refused modes and window bits. mixedData supplies repeatable input that mixes repeated words
 * with random bytes.
 */
#include "transform/ZlibTransformer.h"
#include "textlib/transform/TransformTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

const std::string kFoxText = "The quick brown fox jumps over the lazy dog. The quick brown fox jumps over the lazy dog. "
                             "The quick brown fox jumps over the lazy dog. 0123456789";

// Python's zlib.compress (kFoxText, 9): an independent compressor's zlib stream of the text.
const std::vector<uint8> kFoxZlib = bytesOf ({
    0x78, 0xda, 0x0b, 0xc9, 0x48, 0x55, 0x28, 0x2c, 0xcd, 0x4c, 0xce, 0x56, 0x48, 0x2a, 0xca, 0x2f, 0xcf, 0x53,
    0x48, 0xcb, 0xaf, 0x50, 0xc8, 0x2a, 0xcd, 0x2d, 0x28, 0x56, 0xc8, 0x2f, 0x4b, 0x2d, 0x52, 0x28, 0x01, 0x4a,
    0xe7, 0x24, 0x56, 0x55, 0x2a, 0xa4, 0xe4, 0xa7, 0xeb, 0x29, 0x84, 0xd0, 0x4c, 0xb1, 0x81, 0xa1, 0x91, 0xb1,
    0x89, 0xa9, 0x99, 0xb9, 0x85, 0x25, 0x00, 0xe8, 0xeb, 0x32, 0x83});

// The same text as raw deflate data without header or trailer (Python, window bits -15).
const std::vector<uint8> kFoxRawDeflate = bytesOf ({
    0x0b, 0xc9, 0x48, 0x55, 0x28, 0x2c, 0xcd, 0x4c, 0xce, 0x56, 0x48, 0x2a, 0xca, 0x2f, 0xcf, 0x53, 0x48, 0xcb,
    0xaf, 0x50, 0xc8, 0x2a, 0xcd, 0x2d, 0x28, 0x56, 0xc8, 0x2f, 0x4b, 0x2d, 0x52, 0x28, 0x01, 0x4a, 0xe7, 0x24,
    0x56, 0x55, 0x2a, 0xa4, 0xe4, 0xa7, 0xeb, 0x29, 0x84, 0xd0, 0x4c, 0xb1, 0x81, 0xa1, 0x91, 0xb1, 0x89, 0xa9,
    0x99, 0xb9, 0x85, 0x25, 0x00});

// Modes other than kTransformEncode and kTransformDecode give null, as OnlyModesZeroAndOne shows.
AutoPtr<IDataTransformer> makeZlib (int32 mode)
{
    return AutoPtr<IDataTransformer> (CreateDataTransformer (TransformerClass::kZlib, mode));
}

// The fixed seed makes every run produce the same data, so a failing size reproduces. About one
// step in four adds 16 random bytes; the others add one of the five words. resize trims the last
// addition to exactly size.
std::vector<uint8> mixedData (size_t size)
{
    std::mt19937 random (42);
    std::vector<uint8> data;
    const std::string words[] = {"alpha ", "beta ", "gamma\n", "delta ", "\xc3\xa9t\xc3\xa9 "};
    while (data.size () < size)
    {
        if (random () % 4 == 0)
            for (int i = 0; i < 16; i++)
                data.push_back (uint8 (random ()));
        else
        {
            const std::string& w = words[random () % 5];
            data.insert (data.end (), w.begin (), w.end ());
        }
    }
    data.resize (size);
    return data;
}

} // namespace

// Source chunks of 1 and 7 bytes, with 10-byte reads, make the decoder keep its state when the
// header, blocks or trailer are split across calls.
TEST (ZlibTransformer, DecodesAnotherCompressorsStream)
{
    for (size_t sourceChunk : {size_t (1), size_t (7), size_t (-1)})
    {
        auto decoder = makeZlib (kTransformDecode);
        ReadOutcome outcome = readThrough (decoder, kFoxZlib, 10, sourceChunk);
        EXPECT_FALSE (outcome.failed) << sourceChunk;
        EXPECT_EQ (textOf (outcome.bytes), kFoxText) << "source read " << sourceChunk << " at a time";
        EXPECT_EQ (outcome.closeResult, kResultOk);
    }
}

// In zlib, negative window bits select raw deflate without a header or trailer; the bits are set
// before readThrough opens the transformer.
TEST (ZlibTransformer, RawDeflateWithNegativeWindowBits)
{
    auto decoder = makeZlib (kTransformDecode);
    UnknownPtr<IZLibTransformer> zlib (decoder.get ());
    ASSERT_NE (zlib.get (), nullptr);
    EXPECT_EQ (zlib->getDefaultWindowBits (), 15);
    zlib->setWindowBits (-15);
    EXPECT_EQ (textOf (readThrough (decoder, kFoxRawDeflate).bytes), kFoxText);
}

// Even empty input must give at least the 2-byte zlib header and 4-byte Adler-32 trailer. 300000
// bytes span 60 writes of 5000 and 100 reads of 3000.
TEST (ZlibTransformer, RoundTripsAtEveryLevelAndSize)
{
    for (float level : {0.f, 0.5f, 1.f})
        for (size_t size : {size_t (0), size_t (1), size_t (1000), size_t (300000)})
        {
            std::vector<uint8> input = mixedData (size);
            auto encoder = makeZlib (kTransformEncode);
            UnknownPtr<IDataCompressor> compressor (encoder.get ());
            ASSERT_NE (compressor.get (), nullptr);
            compressor->setCompressionLevel (level);
            WriteOutcome written = writeThrough (encoder, input, 5000);
            ASSERT_EQ (written.closeResult, kResultOk);
            EXPECT_EQ (written.written, int64 (size));
            EXPECT_GE (written.bytes.size (), size_t (6)) << "a zlib stream has at least a header and a trailer";

            auto decoder = makeZlib (kTransformDecode);
            ReadOutcome read = readThrough (decoder, written.bytes, 3000);
            EXPECT_FALSE (read.failed) << level << "/" << size;
            EXPECT_TRUE (read.bytes == input) << "level " << level << " size " << size;
        }
}

// Stored blocks add block headers and the zlib header and trailer, so 20000 bytes come out longer.
TEST (ZlibTransformer, LevelZeroStoresTheBytes)
{
    std::vector<uint8> input = bytesOf (std::string (20000, 'a'));
    auto encoder = makeZlib (kTransformEncode);
    UnknownPtr<IDataCompressor> (encoder.get ())->setCompressionLevel (0.f);
    WriteOutcome written = writeThrough (encoder, input);
    // Stored blocks: nothing gets smaller, however repetitive.
    EXPECT_GT (written.bytes.size (), input.size ());
    auto decoder = makeZlib (kTransformDecode);
    EXPECT_TRUE (readThrough (decoder, written.bytes).bytes == input);
}

// The cases pin down the mapping. 0.5 gives 4, so 4.5 is not rounded up, and out-of-range levels
// are clamped to 0 and 9. 6/9, which a float cannot hold exactly, must still give 6.
TEST (ZlibTransformer, CompressionLevelIsClampedAndScaled)
{
    struct Case { float level; int32 zlibLevel; };
    for (const Case& c : {Case {1.f, 9}, Case {0.5f, 4}, Case {2.f, 9}, Case {-1.f, 0}, Case {6.f / 9.f, 6}})
    {
        ZlibEncoder encoder;
        encoder.setCompressionLevel (c.level);
        EXPECT_EQ (encoder.getZlibLevel (), c.zlibLevel) << c.level;
    }
}

// Cuts are made 4 bytes in, halfway, and one byte short of the end, which is inside the trailer.
// Each read must fail, close must fail too, and the delivered bytes must be a prefix of the input.
TEST (ZlibTransformer, TruncatedInputFailsAfterTheGoodBytes)
{
    std::vector<uint8> input = mixedData (100000);
    auto encoder = makeZlib (kTransformEncode);
    std::vector<uint8> compressed = writeThrough (encoder, input).bytes;
    for (size_t cut : {size_t (4), compressed.size () / 2, compressed.size () - 1})
    {
        std::vector<uint8> truncated (compressed.begin (), compressed.begin () + cut);
        auto decoder = makeZlib (kTransformDecode);
        ReadOutcome outcome = readThrough (decoder, truncated, 1000);
        EXPECT_TRUE (outcome.failed) << "cut at " << cut;
        EXPECT_EQ (outcome.closeResult, kResultFailed);
        ASSERT_LE (outcome.bytes.size (), input.size ());
        EXPECT_TRUE (std::equal (outcome.bytes.begin (), outcome.bytes.end (), input.begin ())) << "cut at " << cut;
    }
}

// At offset 2, 0xff starts the deflate data with block type bits 11, a type deflate reserves. Only
// failure and an upper bound on output are checked, since some text may decode first.
TEST (ZlibTransformer, CorruptInputFails)
{
    struct Case { const char* what; size_t offset; uint8 value; };
    const Case cases[] = {
        {"header", 1, 0xdb},                                // header check fails
        {"checksum", kFoxZlib.size () - 1, 0x00},           // the text decodes, its Adler-32 does not match
        {"block type", 2, 0xff},
    };
    for (const auto& c : cases)
    {
        std::vector<uint8> corrupt = kFoxZlib;
        corrupt[c.offset] = c.value;
        auto decoder = makeZlib (kTransformDecode);
        ReadOutcome outcome = readThrough (decoder, corrupt, 20);
        EXPECT_TRUE (outcome.failed) << c.what;
        EXPECT_LE (outcome.bytes.size (), kFoxText.size ()) << c.what;
    }
}

// The decoder stops at the end of the zlib stream, so the four extra bytes neither fail the read
// nor appear in the output.
TEST (ZlibTransformer, BytesAfterTheEndOfTheStreamAreIgnored)
{
    std::vector<uint8> input = kFoxZlib;
    input.insert (input.end (), {'j', 'u', 'n', 'k'});
    auto decoder = makeZlib (kTransformDecode);
    ReadOutcome outcome = readThrough (decoder, input);
    EXPECT_FALSE (outcome.failed);
    EXPECT_EQ (textOf (outcome.bytes), kFoxText);
}

// Each transformer is opened and fed 8 bytes directly, without flush or close, and is released at
// the end of its iteration; consumed > 0 shows the zlib stream was started.
TEST (ZlibTransformer, ReleasingAnOpenTransformerEndsItsStream)
{
    // AddressSanitizer's leak check fails this test if zlib's state outlives the transformers.
    for (int32 mode : {kTransformEncode, kTransformDecode})
    {
        auto transformer = makeZlib (mode);
        ASSERT_EQ (transformer->open (16384, 16384), kResultOk);
        uint8 out[64];
        TransformData data {kFoxZlib.data (), out, 8, sizeof (out), false};
        int32 consumed = 0, produced = 0;
        transformer->transform (data, consumed, produced);
        EXPECT_GT (consumed, 0);
    }
}

TEST (ZlibTransformer, OnlyModesZeroAndOne)
{
    EXPECT_EQ (CreateDataTransformer (TransformerClass::kZlib, 2), nullptr);
    EXPECT_EQ (CreateDataTransformer (TransformerClass::kZlib, -1), nullptr);
    // The id of IStream names no transformer class, so nothing is created.
    EXPECT_EQ (CreateDataTransformer (IStream::iid, 0), nullptr);
}

// The setter takes 99, but opening then fails, and a stream whose transformer does not open is not
// created.
TEST (ZlibTransformer, WindowBitsZlibRefusesMakeTheStreamFail)
{
    auto encoder = makeZlib (kTransformEncode);
    UnknownPtr<IZLibTransformer> (encoder.get ())->setWindowBits (99);
    AutoPtr<MemoryStream> target (new MemoryStream);
    EXPECT_EQ (CreateTransformStream (target, encoder, true), nullptr);
}

/*
 * Tests the base16, base32 and base64 transformers through the shared write and read helpers. It
 * encodes a table of vectors in pieces of several sizes and decodes them while the source hands
 * out three bytes per read. It also covers letter case, missing padding and bad symbols, and an
 * encoder given one byte of output room per call. A kind selects the transformer by index through
 * classOf and nameOfKind, where 0, 1 and 2 stand for base16, base32 and base64. The tests pass
 * both these literals and BaseTransformer::kBase16..kBase64, so those constants are taken to be
 * the same three indexes.
 */
#include "transform/BaseTransformer.h"
#include "textlib/transform/TransformTestSupport.h"

#include <gtest/gtest.h>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

// kind must be 0, 1 or 2; nothing checks the range.
const UIDBytes& classOf (int32 kind)
{
    static const UIDBytes* ids[] = {&TransformerClass::kBase16, &TransformerClass::kBase32, &TransformerClass::kBase64};
    return *ids[kind];
}

const char* nameOfKind (int32 kind)
{
    static const char* names[] = {"base16", "base32", "base64"};
    return names[kind];
}

// The default piece is larger than any input here, so the whole input goes in one write.
std::string encode (int32 kind, const std::string& input, size_t piece = 1 << 20)
{
    AutoPtr<IDataTransformer> encoder (CreateDataTransformer (classOf (kind), kTransformEncode));
    return textOf (writeThrough (encoder, bytesOf (input), piece).bytes);
}

// Reads piece bytes per read from a source that hands out at most sourceChunk bytes per read.
ReadOutcome decode (int32 kind, const std::string& input, int32 piece = 4096, size_t sourceChunk = size_t (-1))
{
    AutoPtr<IDataTransformer> decoder (CreateDataTransformer (classOf (kind), kTransformDecode));
    return readThrough (decoder, bytesOf (input), piece, sourceChunk);
}

struct Vector { int32 kind; const char* plain; const char* encoded; };

// RFC 4648, section 10, and a few bytes of every value.
const Vector kVectors[] = {
    {BaseTransformer::kBase64, "", ""},
    {BaseTransformer::kBase64, "f", "Zg=="},
    {BaseTransformer::kBase64, "fo", "Zm8="},
    {BaseTransformer::kBase64, "foo", "Zm9v"},
    {BaseTransformer::kBase64, "foob", "Zm9vYg=="},
    {BaseTransformer::kBase64, "fooba", "Zm9vYmE="},
    {BaseTransformer::kBase64, "foobar", "Zm9vYmFy"},
    {BaseTransformer::kBase64, "M", "TQ=="},
    {BaseTransformer::kBase64, "Ma", "TWE="},
    {BaseTransformer::kBase64, "Man", "TWFu"},
    {BaseTransformer::kBase64, "\xfb\xff\xbf", "+/+/"},
    {BaseTransformer::kBase32, "", ""},
    {BaseTransformer::kBase32, "f", "MY======"},
    {BaseTransformer::kBase32, "fo", "MZXQ===="},
    {BaseTransformer::kBase32, "foo", "MZXW6==="},
    {BaseTransformer::kBase32, "foob", "MZXW6YQ="},
    {BaseTransformer::kBase32, "fooba", "MZXW6YTB"},
    {BaseTransformer::kBase32, "foobar", "MZXW6YTBOI======"},
    {BaseTransformer::kBase16, "", ""},
    {BaseTransformer::kBase16, "f", "66"},
    {BaseTransformer::kBase16, "foobar", "666F6F626172"},
    {BaseTransformer::kBase16, "\x1f\xa0", "1FA0"},
};

} // namespace

// Each group is the smallest whole number of bytes that fills whole symbols: base16 has 4 bits and
// 1 byte = 2 symbols, base32 has 5 bits and 5 bytes = 40 bits = 8 symbols, base64 has 6 bits and 3
// bytes = 24 bits = 4 symbols.
TEST (BaseTransformer, GroupsFollowTheBitsPerSymbol)
{
    struct Case { int32 kind, bits, bytes, symbols; };
    for (const Case& c : {Case {0, 4, 1, 2}, Case {1, 5, 5, 8}, Case {2, 6, 3, 4}})
    {
        BaseEncoder encoder (c.kind);
        EXPECT_EQ (encoder.getBitsPerSymbol (), c.bits) << nameOfKind (c.kind);
        EXPECT_EQ (encoder.getBytesPerGroup (), c.bytes) << nameOfKind (c.kind);
        EXPECT_EQ (encoder.getSymbolsPerGroup (), c.symbols) << nameOfKind (c.kind);
    }
}

// Pieces of 1 or 2 bytes make the encoder hold a partial group across writes; for example, "foo"
// must still come out as one group "Zm9v".
TEST (BaseTransformer, EncodesTheStandardVectors)
{
    for (const auto& v : kVectors)
        for (size_t piece : {size_t (1), size_t (2), size_t (1 << 20)})
            EXPECT_EQ (encode (v.kind, v.plain, piece), v.encoded) << nameOfKind (v.kind) << " \"" << v.plain << "\" in pieces of " << piece;
}

TEST (BaseTransformer, DecodesTheStandardVectors)
{
    for (const auto& v : kVectors)
        for (int32 piece : {1, 2, 4096})
        {
            // A source chunk of 3 splits every 4-symbol base64 group and every 8-symbol base32
            // group across source reads.
            ReadOutcome outcome = decode (v.kind, v.encoded, piece, 3);
            EXPECT_FALSE (outcome.failed) << nameOfKind (v.kind) << " " << v.encoded;
            EXPECT_EQ (textOf (outcome.bytes), v.plain) << nameOfKind (v.kind) << " " << v.encoded << " read " << piece << " at a time";
        }
}

// Base16 and base32 treat lower-case letters like their capitals.
TEST (BaseTransformer, DecodesLowerCaseLettersOfBase16AndBase32Only)
{
    EXPECT_EQ (textOf (decode (BaseTransformer::kBase32, "my======").bytes), "f");
    EXPECT_EQ (decode (BaseTransformer::kBase16, "1fa0").bytes, bytesOf ({0x1F, 0xA0}));
    // In base64 the lower-case letters are symbols of their own.
    EXPECT_EQ (textOf (decode (BaseTransformer::kBase64, "tq==").bytes), "\xb6");
}

// Missing padding is accepted when the symbols hold whole bytes: "TWE" has 18 bits and gives 2
// bytes, "TQ" has 12 bits and gives 1, "MZXW6" has 25 bits and gives 3, and "MY" has 10 bits and
// gives 1.
TEST (BaseTransformer, DecodesAFinalGroupWithoutPadding)
{
    struct Case { int32 kind; const char* encoded; const char* plain; };
    const Case cases[] = {
        {BaseTransformer::kBase64, "TWE", "Ma"},
        {BaseTransformer::kBase64, "TQ", "M"},
        {BaseTransformer::kBase64, "Zm9vYmE", "fooba"},
        {BaseTransformer::kBase32, "MZXW6", "foo"},
        {BaseTransformer::kBase32, "MY", "f"},
    };
    for (const auto& c : cases)
    {
        ReadOutcome outcome = decode (c.kind, c.encoded);
        EXPECT_FALSE (outcome.failed) << c.encoded;
        EXPECT_EQ (textOf (outcome.bytes), c.plain) << c.encoded;
    }
}

// The reader delivers the bytes of the whole groups before the bad symbol, then fails the read,
// and close reports the failure too. "MZX=====" has 15 bits, one byte plus 7 stray bits; "TWFuT"
// leaves one symbol after "Man".
TEST (BaseTransformer, ReportsBadSymbolsAfterTheGoodBytes)
{
    struct Case { int32 kind; const char* encoded; const char* goodPart; };
    const Case cases[] = {
        {BaseTransformer::kBase64, "TW E=", ""},            // a blank is not a symbol
        {BaseTransformer::kBase64, "TWFuTW E=", "Man"},
        {BaseTransformer::kBase64, "TWFu\nTWFu", "Man"},    // nor is a line break
        {BaseTransformer::kBase64, "TQ=A", ""},             // data after padding
        {BaseTransformer::kBase64, "T===", ""},             // one symbol cannot make a byte
        {BaseTransformer::kBase64, "TWFuT", "Man"},
        {BaseTransformer::kBase32, "MZX=====", ""},         // three symbols are not whole bytes
        {BaseTransformer::kBase32, "MY0=====", ""},         // 0 is no base32 digit
        {BaseTransformer::kBase16, "1G", ""},
        {BaseTransformer::kBase16, "1FA", "\x1f"},
    };
    for (const auto& c : cases)
    {
        ReadOutcome outcome = decode (c.kind, c.encoded);
        EXPECT_TRUE (outcome.failed) << nameOfKind (c.kind) << " " << c.encoded;
        EXPECT_EQ (textOf (outcome.bytes), c.goodPart) << nameOfKind (c.kind) << " " << c.encoded;
        EXPECT_EQ (outcome.closeResult, kResultFailed) << c.encoded;
    }
}

// Drives the encoder directly with one byte of room per call. Flush is set only once all input is
// consumed, and the loop ends on a call at the end of input that neither consumes nor produces.
// The guard bounds the loop if that call never comes, since the 8 symbols of "foobar" need at
// least 8 calls.
TEST (BaseTransformer, EncoderNeverWritesMoreThanItsRoom)
{
    BaseEncoder encoder (BaseTransformer::kBase64);
    encoder.open (16, 16);
    const std::string input = "foobar";
    std::string output;
    int32 offset = 0;
    // One byte of room per call (AddressSanitizer guards the byte after it): pending symbols wait.
    for (int guard = 0; guard < 100; guard++)
    {
        char room[1] = {'#'};
        TransformData data {input.data () + offset, room, int32 (input.size ()) - offset, 1, offset == int32 (input.size ())};
        int32 consumed = 0, produced = 0;
        ASSERT_EQ (encoder.transform (data, consumed, produced), kResultOk);
        ASSERT_LE (produced, 1);
        offset += consumed;
        output.append (room, size_t (produced));
        if (consumed == 0 && produced == 0 && offset == int32 (input.size ()))
            break;
    }
    EXPECT_EQ (output, "Zm9vYmFy");
}

// Because 7 is odd, i * 7 modulo 256 passes through every byte value, so the 769 bytes hold each
// value three times plus one. 769 is not a multiple of 3 or 5, so both base64 and base32 end on a
// partial group, and the pieces of 100, 77 and 13 cut across group boundaries.
TEST (BaseTransformer, RoundTripsEveryByteValue)
{
    std::string all;
    for (int i = 0; i < 256 * 3 + 1; i++)
        all += char (i * 7);
    for (int32 kind : {0, 1, 2})
    {
        std::string encoded = encode (kind, all, 100);
        EXPECT_EQ (textOf (decode (kind, encoded, 77, 13).bytes), all) << nameOfKind (kind);
    }
}

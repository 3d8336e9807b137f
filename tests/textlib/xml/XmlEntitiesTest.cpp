/*
 * Checks XmlEntities from the outside, always going through the public calls and comparing UTF-16
 * units. encode escapes element text with named references and drops control characters, while
 * encodeAttribute turns tab, newline and carriage return into numeric references. writeEncoded
 * must send exactly what those two produce to a TextStreamer and return the unit count, or -1 when
 * the stream stops taking bytes. encodeToCString gives pure ASCII, decode reverses the references
 * and leaves malformed ones as written, and getXmlEncodingName maps TextEncoding constants to XML
 * encoding labels or to null.
 */
#include "support/MemoryStream.h"
#include "support/Printers.h"

#include "tyx/encodings/TextEncoding.h"
#include "streams/TextStreamer.h"
#include "xml/XmlEntities.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Tyx;
using Tyx::Testing::fromUnits;
using Tyx::Testing::MemoryStream;
using Tyx::Testing::units;
using Tyx::Testing::utf8;

namespace {

// Input and expected result are both kept as UTF-16 units, so embedded zeros and lone surrogates
// compare exactly.
struct TextCase
{
    std::u16string input;
    std::u16string expected;
};

} // namespace

TEST (XmlEntities, EncodeUsesNamedEntitiesAndDropsControlCharacters)
{
    // In the first case the tab becomes "&tab;" and U+0001 vanishes, so the five units of
    // "a<b\t\x01" encode to "a&lt;b&tab;". U+FFFE and U+FFFF become U+FFFD rather than being
    // dropped.
    const TextCase cases[] = {
        {u"a<b\t\x01", u"a&lt;b&tab;"},
        {u"\"&'<>", u"&quot;&amp;&apos;&lt;&gt;"},
        {u"\n\r\u00a0\u00a9\u00ae\u20ac\u2122", u"&nl;&cr;&nbsp;&copy;&reg;&euro;&trade;"},
        {std::u16string (u"x\0y", 3), u"xy"},
        {u"\u00e9\u007f\xd83d\xde00", u"\u00e9\u007f\xd83d\xde00"},   // non-ASCII and surrogates pass unchanged
        {u"", u""},
        {u"<<x>>", u"&lt;&lt;x&gt;&gt;"},
        {u"a\uFFFEb\uFFFF", u"a\uFFFDb\uFFFD"},                  // noncharacters XML does not allow
        {std::u16string (300, u'&'), [] {
             // Each of the 300 ampersands becomes the five units "&amp;", so the expected result
             // is 1500 units, five times the input length.
             std::u16string all;
             for (int i = 0; i < 300; i++)
                 all += u"&amp;";
             return all;
         }()},                                                        // far more references than room made
    };
    // All cases share one object, so a result must not depend on earlier calls.
    const XmlEntities entities;
    for (const auto& c : cases)
        EXPECT_EQ (units (entities.encode (fromUnits (c.input))), c.expected) << utf8 (c.input);
}

TEST (XmlEntities, AttributeValuesCarryLineBreaksAndTabsAsReferences)
{
    // Attribute values carry these three characters as numeric references because an XML parser
    // normalizes literal whitespace in attribute values to spaces. Other control characters are
    // still dropped, as the second case shows.
    const TextCase cases[] = {
        {u"a\tb\nc\rd", u"a&#9;b&#10;c&#13;d"},
        {u"\x01<\x1f", u"&lt;"},
        {u"plain", u"plain"},
    };
    const XmlEntities entities;
    for (const auto& c : cases)
        EXPECT_EQ (units (entities.encodeAttribute (fromUnits (c.input))), c.expected) << utf8 (c.input);
}

TEST (XmlEntities, WritesWhatEncodeMakesIntoAStreamer)
{
    // The long inputs grow a lot when encoded: 700 "<" become 2800 units, and the last input puts
    // an escape and a non-ASCII unit between long plain runs.
    const std::u16string inputs[] = {u"plain", u"a<b & \"c\"\t\n", u"x\x01y\uFFFE", u"", std::u16string (700, u'<'),
                                     std::u16string (600, u'a') + u"<\u00e9>" + std::u16string (300, u'c')};
    const XmlEntities entities;
    for (const auto& input : inputs)
        for (bool attribute : {false, true})
            for (int32 encoding : {TextEncoding::kUTF16LE, TextEncoding::kUTF8})
            {
                SCOPED_TRACE (utf8 (input).substr (0, 20) + (attribute ? " in an attribute" : "")
                              + (encoding == TextEncoding::kUTF8 ? " in UTF-8" : " in UTF-16"));
                auto stream = makeAuto<MemoryStream> ();
                // Suppressing the byte order mark leaves only the encoded text in the stream, so
                // the bytes can be compared directly.
                auto out = makeAuto<TextStreamer> (stream, encoding, 0, ITextStreamer::kSuppressByteOrderMark);
                const int32 written = entities.writeEncoded (*out, fromUnits (input), attribute);
                // The streamer may hold text back, so the stream is only complete after a
                // successful flush.
                ASSERT_TRUE (out->flush ());
                const std::u16string expected = units (attribute ? entities.encodeAttribute (fromUnits (input))
                                                                 : entities.encode (fromUnits (input)));
                if (encoding == TextEncoding::kUTF8)
                    EXPECT_EQ (stream->text (), utf8 (expected));
                else
                {
                    // UTF-16 without a mark: the bytes are the units the streamer was given.
                    std::u16string got (stream->bytes.size () / 2, u'\0');
                    if (!got.empty ())
                        std::memcpy (got.data (), stream->bytes.data (), got.size () * 2);
                    EXPECT_EQ (got, expected);
                }
                EXPECT_EQ (written, static_cast<int32> (expected.size ()));
            }

    // A streamer whose stream stops taking bytes: the failure is told, not a count.
    auto full = makeAuto<MemoryStream> ();
    // The stream accepts at most 10 bytes, while 600 "&" encode to 3000 bytes of UTF-8.
    full->writeLimit = 10;
    auto out = makeAuto<TextStreamer> (full, TextEncoding::kUTF8, 0, ITextStreamer::kSuppressByteOrderMark);
    EXPECT_EQ (entities.writeEncoded (*out, fromUnits (std::u16string (600, u'&')), false), -1);
}

TEST (XmlEntities, EncodeToCStringIsPureAscii)
{
    struct Case { std::u16string input; const char* expected; };
    // Anything outside ASCII, and control characters other than tab, become decimal references on
    // their own unit. U+00E9 gives "&#233;", and each half of a surrogate pair is written
    // separately (55357, 56832). A zero unit is kept as "&#0;" here, whereas encode drops it.
    const Case cases[] = {
        {u"\u00e9", "&#233;"},
        {u"\x01", "&#1;"},
        {u"\t", "&tab;"},
        {std::u16string (u"a\0b", 3), "a&#0;b"},
        {u"Save & Close", "Save &amp; Close"},
        {u"\xd83d\xde00~\x7f", "&#55357;&#56832;~&#127;"},
    };
    const XmlEntities entities;
    for (const auto& c : cases)
        EXPECT_STREQ (entities.encodeToCString (fromUnits (c.input)).str (), c.expected) << utf8 (c.input);
}

TEST (XmlEntities, DecodeResolvesReferencesAndKeepsStrayAmpersands)
{
    // Numeric references may be decimal or hex with "x" or "X". A recognized name or number at the
    // very end needs no ";". Anything that is not a known name or a valid number is copied as it
    // stands, and a code above U+FFFF becomes a surrogate pair.
    const TextCase cases[] = {
        {u"&lt;&#65;", u"<A"},
        {u"&#x41;&#X6a;", u"Aj"},
        {u"a &amp", u"a &"},                          // a known name at the very end needs no ";"
        {u"&#66", u"B"},
        {u"Save & Close", u"Save & Close"},
        {u"&unknown; &", u"&unknown; &"},
        {u"&&amp;", u"&&"},
        {u"&;", u"&;"},
        {u"&#;&#x;&#12a;", u"&#;&#x;&#12a;"},        // not numbers: kept as they stand
        {u"&#x1F600;", u"\xd83d\xde00"},              // beyond the BMP: a surrogate pair
        {u"&#0;&#xD800;&#xDFFF;&#x110000;&#99999999999999;x", u"x"},   // codes text cannot hold are dropped
        {u"&nbsp;&trade;&tab;&nl;&cr;", u"\u00a0\u2122\t\n\r"},
        {u"&LT;", u"&LT;"},                           // names compare case-sensitively
        {u"&amp x;", u"&amp x;"},
        {u"&\u00e9;", u"&\u00e9;"},
    };
    const XmlEntities entities;
    for (const auto& c : cases)
        EXPECT_EQ (units (entities.decode (fromUnits (c.input))), c.expected) << utf8 (c.input);
}

TEST (XmlEntities, LongTextsCrossTheCollectorBuffer)
{
    // The lengths run into the thousands: 700 repetitions make 4200 input units that decode to
    // 2100, so the text cannot pass in a single small piece.
    std::u16string plain (3000, u'a');
    std::u16string input;
    std::u16string decoded;
    for (int i = 0; i < 700; i++)
    {
        input += u"xy&lt;";
        decoded += u"xy<";
    }
    const XmlEntities entities;
    EXPECT_EQ (units (entities.encode (fromUnits (plain))), plain);
    EXPECT_EQ (units (entities.decode (fromUnits (input))), decoded);
    // Encoding the decoded text and decoding it again must return it unchanged.
    EXPECT_EQ (units (entities.decode (entities.encode (fromUnits (decoded)))), decoded);

    // Many "&" without ";" stay linear and intact.
    std::u16string ampersands (100000, u'&');
    // 100000 ampersands each start a reference that never ends, and every one must come out
    // unchanged.
    EXPECT_EQ (units (entities.decode (fromUnits (ampersands))), ampersands);
}

TEST (XmlEntities, EncodingNames)
{
    struct Case { uint32 encoding; const char* name; };
    const Case cases[] = {
        {TextEncoding::kASCII, "US-ASCII"}, {TextEncoding::kLatin1, "ISO-8859-1"}, {TextEncoding::kUTF8, "UTF-8"},
        {TextEncoding::kUTF16LE, "UTF-16"}, {TextEncoding::kUTF16BE, "UTF-16"}, {TextEncoding::kWindowsLatin1, nullptr},
        {TextEncoding::kDOSLatinUS, nullptr}, {TextEncoding::kMacRoman, nullptr}, {TextEncoding::kSystem, nullptr},
        {0, nullptr},
    };
    for (const auto& c : cases)
    {
        // A null result means no label exists, so each case checks for null instead of comparing
        // strings.
        const char* name = getXmlEncodingName (c.encoding);
        if (c.name)
            EXPECT_STREQ (name, c.name) << std::hex << c.encoding;
        else
            EXPECT_EQ (name, nullptr) << std::hex << c.encoding;
    }
}

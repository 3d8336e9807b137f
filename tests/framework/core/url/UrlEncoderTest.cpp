/*
 * Checks UrlEncoder's percent-encoding and decoding of String and 8-bit texts, in URL mode and in
 * form mode, against expected results, including malformed escapes and malformed UTF-8, other text
 * encodings, path segments, parameter lists read into and written from string dictionaries, the
 * hex and character-class helpers, and inputs longer than the encoder's buffer. Cases are written
 * as UTF-8 byte strings: fromUtf8Bytes turns them into String for the wide overloads and utf8
 * turns results back, so one expectation checks both the String and the CString overload. Most
 * tables are also decoded back to show a round trip.
 */
#include "core/url/UrlEncoder.h"

#include "core/url/Utf8Text.h"
#include "tyx/TextLib.h"
#include "tyx/base/Unknown.h"
#include "tyx/xml/IStringDictionary.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace Tyx {
namespace {

using Testing::utf8;

String fromUtf8Bytes (const std::string& bytes)
{
    String s;
    // Builds the String from UTF-8 bytes so the wide and the 8-bit overloads can share one case
    // table.
    Utf8Text::decode (s, bytes.data (), static_cast<int64> (bytes.size ()), true);
    return s;
}

struct CodecCase
{
    // UTF-8 bytes, as the comment beside expected notes for its partner.
    const char* input;      // UTF-8
    const char* expected;
};

// Expected results of Python's urllib.parse.quote (text, safe="") over the UTF-8 bytes: an encoder written
// apart from this one, with the same unreserved set.
TEST (UrlEncoder, EncodesLikeAnIndependentEncoder)
{
    const CodecCase cases[] = {
        {"a b~", "a%20b~"},
        {"\xc3\xa9", "%C3%A9"},
        {"-._~", "-._~"},
        {"a+b=c&d", "a%2Bb%3Dc%26d"},
        {"100%", "100%25"},
        {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", "%E6%97%A5%E6%9C%AC%E8%AA%9E"},
        {"\xf0\x9f\x98\x80", "%F0%9F%98%80"},
        {"key?x#y/z", "key%3Fx%23y%2Fz"},
        {" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~",
         "%20%21%22%23%24%25%26%27%28%29%2A%2B%2C-.%2F0123456789%3A%3B%3C%3D%3E%3F%40ABCDEFGHIJKLMNOPQRSTUVWXYZ"
         "%5B%5C%5D%5E_%60abcdefghijklmnopqrstuvwxyz%7B%7C%7D~"},
        {"\xc3\xbf\xc4\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbf", "%C3%BF%C4%80%DF%BF%E0%A0%80%EF%BF%BF"},
        {"", ""},
    };
    // Default-constructed: unreserved characters stay as they are and a space becomes %20.
    const UrlEncoder encoder;
    for (const CodecCase& c : cases)
    {
        EXPECT_EQ (utf8 (encoder.encode (fromUtf8Bytes (c.input))), c.expected) << c.input;
        // The char* overload escapes the bytes directly, so UTF-8 input gives the same escapes as
        // the String path.
        EXPECT_STREQ (encoder.encode (c.input).str (), c.expected) << c.input;        // the 8-bit form
        // Decoding the expected text must give back the input, so each case is also a round trip.
        EXPECT_EQ (utf8 (encoder.decode (String (c.expected))), c.input) << c.expected;  // and back
    }
}

TEST (UrlEncoder, EncodesForms)
{
    // In form mode a space becomes '+' and even '-', '.', '_' and '~' are escaped, while letters
    // stay.
    const CodecCase cases[] = {
        {"a b~", "a+b%7E"},
        {"-._~", "%2D%2E%5F%7E"},
        {"x+y", "x%2By"},
        {"\xc3\xa9 ", "%C3%A9+"},
    };
    const UrlEncoder encoder (UrlEncoder::kFormMode);
    for (const CodecCase& c : cases)
    {
        EXPECT_EQ (utf8 (encoder.encode (fromUtf8Bytes (c.input))), c.expected) << c.input;
        EXPECT_STREQ (encoder.encode (c.input).str (), c.expected) << c.input;
        EXPECT_EQ (utf8 (encoder.decode (String (c.expected))), c.input) << c.expected;
    }
    // Any non-zero mode reads back as form mode, here 7.
    EXPECT_EQ (UrlEncoder (7).getMode (), UrlEncoder::kFormMode);      // any non-zero mode
}

// Expected results of Python's urllib.parse.unquote_plus, which reads digits of either case, keeps what is
// not an escape, and replaces each malformed UTF-8 part with U+FFFD.
TEST (UrlEncoder, DecodesEscapesAndKeepsMalformedOnes)
{
    // "%%41" keeps the first '%', which has no two hex digits after it, and then decodes %41 to A.
    const CodecCase cases[] = {
        {"a%20b", "a b"},
        {"%c3%a9", "\xc3\xa9"},                 // lower-case digits are digits too
        {"%C3%A9", "\xc3\xa9"},
        {"%4G", "%4G"},                         // not an escape: kept as it stands
        {"100%", "100%"},
        {"%4", "%4"},
        {"%", "%"},
        {"%%41", "%A"},
        {"a+b", "a b"},
        {"%2b", "+"},
        {"%E6%97%a5", "\xe6\x97\xa5"},
        {"%FF", "\xef\xbf\xbd"},
        {"%E6%97x", "\xef\xbf\xbdx"},
        {"%ED%A0%80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},     // an encoded surrogate is not a character
        {"%C0%AF", "\xef\xbf\xbd\xef\xbf\xbd"},                     // nor is an overlong form
        {"%F0%9F%98%80", "\xf0\x9f\x98\x80"},
    };
    const UrlEncoder encoder;
    for (const CodecCase& c : cases)
        EXPECT_EQ (utf8 (encoder.decode (String (c.input))), c.expected) << c.input;
    // '+' decodes to a space in form mode too, as the "a+b" case shows for the default mode.
    EXPECT_EQ (utf8 (UrlEncoder (UrlEncoder::kFormMode).decode (String ("a+b%20c"))), "a b c");
}

TEST (UrlEncoder, DecodesBytesAsTheyAre)
{
    const CodecCase cases[] = {
        {"a%20b", "a b"},
        {"%c3%a9", "\xc3\xa9"},
        {"%FF", "\xff"},            // no encoding is applied to 8-bit texts
        {"%4G", "%4G"},
        {"%00", "%00"},             // a zero byte would end the text: the escape stays
        {"x%0", "x%0"},
    };
    const UrlEncoder encoder;
    for (const CodecCase& c : cases)
        EXPECT_STREQ (encoder.decode (c.input).str (), c.expected) << c.input;
    // The String overload keeps the %00 escape as well.
    EXPECT_EQ (utf8 (encoder.decode (String ("%00"))), "%00");
}

TEST (UrlEncoder, UsesItsTextEncoding)
{
    // In Latin-1, é is the single byte E9 instead of the two UTF-8 bytes.
    const UrlEncoder latin1 (UrlEncoder::kUrlMode, Encoding::kLatin1);
    EXPECT_EQ (utf8 (latin1.encode (fromUtf8Bytes ("\xc3\xa9"))), "%E9");
    EXPECT_EQ (utf8 (latin1.decode (String ("%E9t%e9"))), "\xc3\xa9t\xc3\xa9");
    // A character Latin-1 lacks is sent as "?", and only that character.
    EXPECT_EQ (utf8 (latin1.encode (fromUtf8Bytes ("a\xe2\x82\xac" "b"))), "a%3Fb");

    const UrlEncoder ascii (UrlEncoder::kUrlMode, Encoding::kASCII);
    // E9 is no ASCII character, so that byte becomes U+FFFD while %41 still gives A.
    EXPECT_EQ (utf8 (ascii.decode (String ("%41%E9"))), "A\xef\xbf\xbd");

    // A lone surrogate has no UTF-8 form: it travels as U+FFFD.
    const uchar lone[] = {'a', 0xDC00, 0};
    EXPECT_EQ (utf8 (UrlEncoder ().encode (String (lone))), "a%EF%BF%BD");

    // A UTF-16LE encoding, like 0, falls back to UTF-8.
    EXPECT_EQ (UrlEncoder (0, Encoding::kUTF16LE).getEncoding (), Encoding::kUTF8);
    EXPECT_EQ (UrlEncoder (0, 0).getEncoding (), Encoding::kUTF8);
}

TEST (UrlEncoder, EncodesPathsSegmentBySegment)
{
    // Leading and trailing slashes stay and "//" alone is kept; only a doubled slash between
    // segments collapses to one.
    const CodecCase encoded[] = {
        {"/a b/c/", "/a%20b/c/"},
        {"a//b", "a/b"},            // empty segments go
        {"/", "/"},
        {"//", "//"},
        {"", ""},
        {"x", "x"},
        {"\xc3\xa9/", "%C3%A9/"},
    };
    const UrlEncoder encoder;
    for (const CodecCase& c : encoded)
    {
        EXPECT_EQ (utf8 (encoder.encodePath (fromUtf8Bytes (c.input))), c.expected) << c.input;
        EXPECT_STREQ (encoder.encodePath (c.input).str (), c.expected) << c.input;
    }
    const CodecCase decoded[] = {
        {"/a%20b/c%2Fd/", "/a b/c/d/"},
        {"%C3%A9", "\xc3\xa9"},
        {"/", "/"},
    };
    for (const CodecCase& c : decoded)
    {
        EXPECT_EQ (utf8 (encoder.decodePath (String (c.input))), c.expected) << c.input;
        EXPECT_STREQ (encoder.decodePath (c.input).str (), c.expected) << c.input;
    }
}

using ParameterPairs = std::vector<std::pair<std::string, std::string>>;

struct ParameterCase
{
    const char* text;
    ParameterPairs pairs;
};

TEST (UrlEncoder, DecodesParameters)
{
    // Only the first '=' splits key from value, so "a=b=c" gives key a with value b=c; escapes are
    // decoded after splitting, so %3D and %26 end up inside key and value.
    const ParameterCase cases[] = {
        {"id=5&name=a%20b", {{"id", "5"}, {"name", "a b"}}},
        {"a=1&b", {{"a", "1"}}},                           // an unpaired key is lost
        {"a=&b=2", {{"a", ""}, {"b", "2"}}},               // an empty value is kept
        {"&&a=1&&", {{"a", "1"}}},
        {"=5&k=v", {{"k", "v"}}},                          // no key: no pair
        {"a=b=c", {{"a", "b=c"}}},
        {"k%3D=v%26", {{"k=", "v&"}}},
        {"x=%zz&y=%c3%a9", {{"x", "%zz"}, {"y", "\xc3\xa9"}}},
        {"a=1&a=2", {{"a", "1"}, {"a", "2"}}},             // repeated keys stay, in order
        {"", {}},
    };
    const UrlEncoder encoder;
    AutoPtr<IStringDictionary> dictionary (CreateStringDictionary ());
    AutoPtr<ICStringDictionary> bytes (CreateCStringDictionary ());
    ASSERT_TRUE (dictionary && bytes);
    for (const ParameterCase& c : cases)
    {
        // A stale pair is added before every decode; expecting only the case's pairs shows that
        // decodeParameters empties the dictionary first.
        dictionary->append (String ("stale"), String ("pair"));
        encoder.decodeParameters (String (c.text), *dictionary);
        ParameterPairs got;
        for (int32 i = 0; i < dictionary->count (); i++)
            got.emplace_back (utf8 (dictionary->keyAt (i)), utf8 (dictionary->valueAt (i)));
        EXPECT_EQ (got, c.pairs) << c.text;

        bytes->append (CString ("stale"), CString ("pair"));
        encoder.decodeParameters (CString (c.text), *bytes);
        ParameterPairs gotBytes;
        for (int32 i = 0; i < bytes->count (); i++)
            gotBytes.emplace_back (bytes->keyAt (i).str (), bytes->valueAt (i).str ());
        EXPECT_EQ (gotBytes, c.pairs) << c.text;
    }
}

TEST (UrlEncoder, EncodesParametersInOrder)
{
    const UrlEncoder encoder;
    AutoPtr<IStringDictionary> dictionary (CreateStringDictionary ());
    ASSERT_TRUE (dictionary);
    // An empty dictionary gives an empty text, with no separators.
    EXPECT_EQ (utf8 (encoder.encodeParameters (*dictionary)), "");
    dictionary->append (String ("b"), String ("x y"));
    dictionary->append (fromUtf8Bytes ("k\xc3\xa9"), String ("1&2"));
    dictionary->append (String ("e"), String ());
    // Pairs come out in insertion order, joined by '&', with keys and values escaped; an empty
    // value still gets its '='.
    EXPECT_EQ (utf8 (encoder.encodeParameters (*dictionary)), "b=x%20y&k%C3%A9=1%262&e=");

    AutoPtr<ICStringDictionary> bytes (CreateCStringDictionary ());
    ASSERT_TRUE (bytes);
    bytes->append (CString ("a b"), CString ("\xff"));
    EXPECT_STREQ (encoder.encodeParameters (*bytes).str (), "a%20b=%FF");
    // Form mode also turns the space in a parameter key into '+'.
    EXPECT_STREQ (UrlEncoder (UrlEncoder::kFormMode).encodeParameters (*bytes).str (), "a+b=%FF");
}

TEST (UrlEncoder, GivesDigitsAndClasses)
{
    EXPECT_EQ (UrlEncoder::hexDigit (0), '0');
    EXPECT_EQ (UrlEncoder::hexDigit (10), 'A');
    EXPECT_EQ (UrlEncoder::hexDigit (15), 'F');
    // Values outside 0 to 15 give 0, while hexValue answers -1 for a character that is no hex
    // digit and reads either letter case.
    EXPECT_EQ (UrlEncoder::hexDigit (16), 0);
    EXPECT_EQ (UrlEncoder::hexDigit (-1), 0);
    EXPECT_EQ (UrlEncoder::hexValue ('7'), 7);
    EXPECT_EQ (UrlEncoder::hexValue ('b'), 11);
    EXPECT_EQ (UrlEncoder::hexValue ('F'), 15);
    EXPECT_EQ (UrlEncoder::hexValue ('G'), -1);
    // All 256 byte values are checked, so nothing outside letters, digits and "-._~" counts as
    // unreserved.
    for (int32 c = 0; c < 256; c++)
    {
        const bool expected = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                              || c == '-' || c == '.' || c == '_' || c == '~';
        EXPECT_EQ (UrlEncoder::isUnreserved (c), expected) << c;
    }
}

TEST (UrlEncoder, EscapesTextsLongerThanItsBuffer)
{
    // Long enough to pass the output buffer several times, with escapes across its edges.
    std::string input;
    std::string expected;
    // Every third character is a space: 1667 spaces and 3333 letters give 1667 × 3 + 3333 = 8334
    // escaped characters.
    for (int i = 0; i < 5000; i++)
    {
        input += (i % 3 == 0) ? " " : "a";
        expected += (i % 3 == 0) ? "%20" : "a";
    }
    const UrlEncoder encoder;
    EXPECT_EQ (utf8 (encoder.encode (fromUtf8Bytes (input))), expected);
    EXPECT_EQ (encoder.encode (input.c_str ()).str (), expected);
    // Decoding the long escaped text must give back the original input.
    EXPECT_EQ (utf8 (encoder.decode (fromUtf8Bytes (expected))), input);
}

} // namespace
} // namespace Tyx

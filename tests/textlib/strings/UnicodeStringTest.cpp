/*
 * Tests UnicodeString through its own methods: converting between its 16-bit units and byte
 * encodings as C and Pascal strings, reading (copying, charAt, compare, index, hashing,
 * substrings), changing (append, insert, remove, replace, case mapping, trimming, store growth),
 * and its object side (interfaces, clone, platform string). Most tests are tables of cases run in
 * a loop, labelled with SCOPED_TRACE or with text streamed into the expectation so a failure names
 * its case. The helpers tell apart a text with no store, made from null, and a text whose store
 * has length 0, because compare, subString, remove, truncate, clone and appendChars are each
 * checked against that difference.
 */
#include "tyx/strings/UnicodeString.h"
#include "tyx/TextLib.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Tyx;
using Tyx::Testing::utf8;

namespace {

/// A new text holding UTF-8 bytes (count 1, released by the holder).
AutoPtr<UnicodeString> make (const char* text)
{
    // With a null text nothing is appended, so the result has no store; the tests use make
    // (nullptr) for exactly that state.
    AutoPtr<UnicodeString> s (new UnicodeString);
    if (text)
        s->appendCString (Encoding::kUTF8, text, -1);
    return s;
}

/// A text with a store of length 0 (what remains after removing everything).
AutoPtr<UnicodeString> makeEmptyWithStore ()
{
    AutoPtr<UnicodeString> s = make ("x");
    // Removing the only unit leaves the store in place with length 0, which is why clone of this
    // text still reports hasStore.
    s->remove (0, 1);
    return s;
}

IString* str (const AutoPtr<UnicodeString>& s)
{
    // Hands the text on as a plain IString pointer for the helpers that print it.
    return s.get ();
}

std::string rawBytesOf (const char* text, size_t length)
{
    // The explicit length keeps 0 bytes, such as those in the UTF-16 cases, that the const char*
    // constructor would stop at.
    return std::string (text, length);
}

} // namespace

//------------------------------------------------------------------------------------------------------------
// encodings

struct EncodingCase
{
    const char* name;
    int32 encoding;
    const char* text;           // UTF-8
    const char* bytes;          // what the encoding makes of it
    // Needed because the bytes may contain 0, so their length cannot be taken from a terminator.
    size_t byteCount;
};

TEST (UnicodeString, ConvertsInEveryEncodingBothWays)
{
    const EncodingCase cases[] = {
        {"ASCI", Encoding::kASCII, "abc", "abc", 3},
        {"Lat1", Encoding::kLatin1, "a\xc3\xbc\xc3\xbf", "a\xfc\xff", 3},
        {"ANSI", Encoding::kWindowsLatin1, "\xe2\x82\xac\xc3\xbc", "\x80\xfc", 2},
        {"C437", Encoding::kDOSLatinUS, "\xc3\xbc\xc3\xa9", "\x81\x82", 2},
        {"MacR", Encoding::kMacRoman, "\xc3\xbc\xe2\x80\xa0", "\x9f\xa0", 2},
        {"Syst", Encoding::kSystem, "\xc3\xbc", "\x9f", 1},
        {"UTF8", Encoding::kUTF8, "\xc3\xbc\xe2\x82\xac\xf0\x9f\x98\x80", "\xc3\xbc\xe2\x82\xac\xf0\x9f\x98\x80", 9},
        {"U16L", Encoding::kUTF16LE, "a\xc3\xbc", "a\0\xfc\0", 4},
        {"U16B", Encoding::kUTF16BE, "a\xc3\xbc", "\0a\0\xfc", 4},
        {"unknown code is Mac Roman", Encoding::fourCharCode ("XXXX"), "\xc3\xbc", "\x9f", 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AutoPtr<UnicodeString> text = make (c.text);

        // A Pascal string is a length byte followed by that many bytes, so 256 bytes hold the
        // longest one.
        uint8 pascal[256] = {};
        ASSERT_EQ (text->toPascalString (c.encoding, pascal, sizeof (pascal)), kResultOk);
        EXPECT_EQ (rawBytesOf (reinterpret_cast<char*> (pascal + 1), pascal[0]), rawBytesOf (c.bytes, c.byteCount));

        AutoPtr<UnicodeString> back (new UnicodeString);
        // Reading the bytes back in the same encoding must give a text equal, unit by unit, to the
        // original.
        EXPECT_EQ (back->appendPascalString (c.encoding, pascal), kResultOk);
        EXPECT_EQ (back->compare (text, 0), 0) << utf8 (back.get ());

        // These three are left out of the C string round trip: toCString refuses a UTF-16 encoding
        // and appendCString refuses an unknown code, as the bad-argument test shows, while the
        // Pascal conversion accepts the unknown code.
        if (c.encoding != Encoding::kUTF16LE && c.encoding != Encoding::kUTF16BE
            && c.encoding != Encoding::fourCharCode ("XXXX"))
        {
            char bytes[64] = {};
            ASSERT_EQ (text->toCString (c.encoding, bytes, sizeof (bytes)), kResultOk);
            // The buffer starts zeroed and toCString ends the bytes with a 0, so the std::string
            // stops exactly after them.
            EXPECT_EQ (std::string (bytes), rawBytesOf (c.bytes, c.byteCount));

            AutoPtr<UnicodeString> decoded (new UnicodeString);
            EXPECT_EQ (decoded->appendCString (c.encoding, c.bytes, static_cast<int32> (c.byteCount)), kResultOk);
            EXPECT_EQ (decoded->compare (text, 0), 0) << utf8 (decoded.get ());
        }
    }
}

struct StopCase
{
    const char* name;
    int32 encoding;
    const char* text;           // UTF-8
    int32 size;                 // of the byte buffer
    const char* expected;
};

// Each case returns kResultOk even though the conversion stops early; only the written bytes and
// the 0 after them tell where it stopped.
TEST (UnicodeString, ToCStringStopsBeforeWhatDoesNotConvertOrFit)
{
    // For "a character that does not fit whole", 'a' takes one byte and the next character two,
    // plus the 0 makes four, more than the three given, so only "a" is written; the surrogate pair
    // needs 2 + 4 + 1 = 7 bytes, so size 6 stops after "ab" and size 7 takes everything.
    const StopCase cases[] = {
        {"ASCII stops at u-umlaut", Encoding::kASCII, "ab\xc3\xbc" "cd", 64, "ab"},
        {"Latin 1 stops at the euro", Encoding::kLatin1, "a\xe2\x82\xac" "b", 64, "a"},
        {"cut at the buffer", Encoding::kASCII, "abcdef", 4, "abc"},
        {"a character that does not fit whole", Encoding::kUTF8, "a\xc3\xa9", 3, "a"},
        {"a surrogate pair that does not fit whole", Encoding::kUTF8, "ab\xf0\x9f\x98\x80", 6, "ab"},
        {"a pair that fits", Encoding::kUTF8, "ab\xf0\x9f\x98\x80", 7, "ab\xf0\x9f\x98\x80"},
        {"size 1 holds only the 0", Encoding::kUTF8, "abc", 1, ""},
        {"past the first conversion step", Encoding::kLatin1, nullptr, 1000, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The null case builds a long text whose convertible character and the later one that
        // stops Latin 1 both sit far past the start, so the stop happens after the first
        // conversion step named by the case.
        std::string text = c.text ? c.text : std::string (600, 'x') + "\xc3\xbc" + std::string (5, 'y') + "\xe2\x82\xac" "z";
        std::string expected = c.expected ? c.expected : std::string (600, 'x') + "\xfc" + std::string (5, 'y');
        AutoPtr<UnicodeString> s = make (text.c_str ());
        // Filled with 0x7f rather than 0, so the comparison passes only if toCString writes its
        // own 0 where it stops.
        std::string bytes (static_cast<size_t> (c.size), '\x7f');
        ASSERT_EQ (s->toCString (c.encoding, bytes.data (), c.size), kResultOk);
        EXPECT_EQ (std::string (bytes.c_str ()), expected);
    }
}

TEST (UnicodeString, RefusesBadArgumentsOfTheByteConversions)
{
    AutoPtr<UnicodeString> s = make ("abc");
    char bytes[8];
    EXPECT_EQ (s->toCString (Encoding::kUTF16LE, bytes, sizeof (bytes)), kInvalidArgument);
    EXPECT_EQ (s->toCString (Encoding::kASCII, nullptr, 8), kInvalidArgument);
    EXPECT_EQ (s->toCString (Encoding::kASCII, bytes, 0), kInvalidArgument);
    EXPECT_EQ (s->appendCString (Encoding::kUTF16BE, "x", 1), kInvalidArgument);
    EXPECT_EQ (s->appendCString (Encoding::fourCharCode ("ZZZZ"), "x", 1), kInvalidArgument);
    // Both appendCString calls that were refused left the text as it was.
    EXPECT_EQ (utf8 (str (s)), "abc");

    uint8 pascal[4];
    EXPECT_EQ (s->toPascalString (Encoding::kASCII, nullptr, 4), kInvalidArgument);
    EXPECT_EQ (s->toPascalString (Encoding::kASCII, pascal, 3), kOutOfMemory);      // three bytes need four
    // A character the encoding cannot hold gives the same kOutOfMemory as a buffer too small.
    EXPECT_EQ (make ("\xc3\xbc")->toPascalString (Encoding::kASCII, pascal, 4), kOutOfMemory);
    // 256 units are one more than a length byte can count, so this fails however large the buffer.
    AutoPtr<UnicodeString> tooLong = make (std::string (256, 'a').c_str ());
    uint8 big[512];
    EXPECT_EQ (tooLong->toPascalString (Encoding::kASCII, big, sizeof (big)), kOutOfMemory);
    AutoPtr<UnicodeString> empty (new UnicodeString);
    // Preset to 9 so the check below sees that an empty text still writes a length of 0.
    pascal[0] = 9;
    EXPECT_EQ (empty->toPascalString (Encoding::kASCII, pascal, 4), kResultOk);
    EXPECT_EQ (pascal[0], 0);
}

struct AppendBytesCase
{
    const char* name;
    int32 encoding;
    const char* bytes;
    int32 count;
    const char* expected;       // UTF-8 of what is appended to "x"
};

// Every call returns kResultOk; a byte that does not decode, or a sequence cut off by the end or
// by the count, makes the whole call append nothing, so "x" is left alone.
TEST (UnicodeString, AppendCStringConvertsAllOrNothing)
{
    // For "a 0 inside the count", the count says 5 but the text ends at the 0 after "ab", so only
    // "ab" is appended.
    const AppendBytesCase cases[] = {
        {"whole text", Encoding::kASCII, "abc", -1, "xabc"},
        {"count inside", Encoding::kASCII, "abcdef", 3, "xabc"},
        {"a 0 inside the count ends the text", Encoding::kASCII, "ab\0cd", 5, "xab"},
        {"count 0", Encoding::kASCII, "abc", 0, "x"},
        {"empty text", Encoding::kASCII, "", -1, "x"},
        {"null text", Encoding::kASCII, nullptr, 3, "x"},
        {"a byte above ASCII", Encoding::kASCII, "ab\x80" "c", -1, "x"},
        {"a truncated UTF-8 sequence", Encoding::kUTF8, "ab\xc3", -1, "x"},
        {"an invalid UTF-8 byte", Encoding::kUTF8, "a\xff" "b", -1, "x"},
        {"a UTF-8 sequence cut by the count", Encoding::kUTF8, "a\xc3\xbc", 2, "x"},
        {"valid UTF-8", Encoding::kUTF8, "a\xc3\xbc", 3, "xa\xc3\xbc"},
        {"Latin 1 high bytes", Encoding::kLatin1, "\xe9\xff", -1, "x\xc3\xa9\xc3\xbf"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AutoPtr<UnicodeString> s = make ("x");
        EXPECT_EQ (s->appendCString (c.encoding, c.bytes, c.count), kResultOk);
        EXPECT_EQ (utf8 (str (s)), c.expected);
    }
}

//------------------------------------------------------------------------------------------------------------
// reading

TEST (UnicodeString, CopiesIntoBuffersOfAnySize)
{
    AutoPtr<UnicodeString> s = make ("hello");
    uchar buffer[8];
    std::fill (std::begin (buffer), std::end (buffer), u'#');
    // The size counts the terminating 0, so a size of 3 holds two units and the 0.
    EXPECT_EQ (s->copyTo (buffer, 3), kResultOk);
    EXPECT_EQ (std::u16string (buffer), u"he");
    EXPECT_EQ (s->copyTo (buffer, 8), kResultOk);
    EXPECT_EQ (std::u16string (buffer), u"hello");
    EXPECT_EQ (s->copyTo (nullptr, 8), kInvalidArgument);
    EXPECT_EQ (s->copyTo (buffer, 0), kInvalidArgument);

    AutoPtr<UnicodeString> empty (new UnicodeString);
    buffer[0] = u'#';
    EXPECT_EQ (empty->copyTo (buffer, 8), kResultOk);
    EXPECT_EQ (buffer[0], 0);

    // A text with units hands back an owned buffer that releaseChars frees and sets to null; the
    // empty text hands back null with owned false, so nothing needs freeing.
    CharBuffer chars;
    EXPECT_EQ (s->getChars (chars), kResultOk);
    ASSERT_TRUE (chars.owned);
    EXPECT_EQ (std::u16string (chars.chars), u"hello");
    s->releaseChars (chars);
    EXPECT_EQ (chars.chars, nullptr);
    EXPECT_EQ (empty->getChars (chars), kResultOk);
    EXPECT_EQ (chars.chars, nullptr);
    EXPECT_FALSE (chars.owned);
}

TEST (UnicodeString, CharAtAnswersZeroOutsideTheText)
{
    AutoPtr<UnicodeString> s = make ("ab");
    EXPECT_EQ (s->charAt (0), u'a');
    EXPECT_EQ (s->charAt (1), u'b');
    // Indexes past either end give 0 instead of failing.
    EXPECT_EQ (s->charAt (2), 0);
    EXPECT_EQ (s->charAt (-1), 0);
    EXPECT_EQ (AutoPtr<UnicodeString> (new UnicodeString)->charAt (0), 0);
}

struct CompareCase
{
    const char* a;              // UTF-8; null: a text without a store
    const char* b;
    int32 flags;
    int32 expected;
};

TEST (UnicodeString, ComparesByCodeUnitsOrByCaseFolding)
{
    // Code-unit order puts 'B' (66) below 'a' (97), so "B" vs "a" gives -1; with kIgnoreCase both
    // fold to lower case, 'b' (98) is above 'a' and the answer turns to 1.
    const CompareCase cases[] = {
        {nullptr, "a", 0, -1},
        {"a", nullptr, 0, 1},
        {nullptr, nullptr, 0, 0},
        {"", nullptr, 0, 0},                                 // a store of length 0 is the empty text too
        {"abc", "abd", 0, -1},
        {"abc", "ab", 0, 1},
        {"B", "a", 0, -1},                                   // code-unit order: upper case first
        {"B", "a", IString::kIgnoreCase, 1},
        {"ABC", "abc", IString::kIgnoreCase, 0},
        {"stra\xc3\x9f" "e", "STRASSE", IString::kIgnoreCase, 0},  // full case folding
        {"K", "\xe2\x84\xaa", IString::kIgnoreCase, 0},        // the Kelvin sign folds to k
        {"aB\xc3\xa9z", "Ab\xc3\x89Z", IString::kIgnoreCase, 0}, // ASCII first, then beyond it
        {"ab\xc3\xa9", "AB\xc3\x89x", IString::kIgnoreCase, -1},
        {"[", "a", IString::kIgnoreCase, -1},                 // letters fold to lower case before comparing
        {"\xef\xbf\xbd", "\xf0\x9f\x98\x80", 0, 1},          // U+FFFD above a lead surrogate in code units
        // texts longer than the blocks the comparison passes over at once
        {"abcdefghijklmnopq", "abcdefghijklmnopr", 0, -1},
        {"abcdefghaZ", "abcdefghbA", 0, -1},                   // the first difference decides, not a later one
        {"abcdefghij", "abcdefgh", 0, 1},
        {"abaZ", "abbA", 0, -1},                               // within one word too
        {"ab\xc3\xbf" "d", "ab\xc4\x80" "d", 0, -1},          // U+00FF below U+0100: units, not bytes
        {"ABCDEFGHIJKLMNOPQ", "abcdefghijklmnopq", IString::kIgnoreCase, 0},
        {"ABCDEFGHIJKLMNOPQ", "abcdefghijklmnopq", 0, -1},
        {"abcdefgh[", "ABCDEFGHa", IString::kIgnoreCase, -1},
        {"abcdefghstra\xc3\x9f" "e", "ABCDEFGHSTRASSE", IString::kIgnoreCase, 0},  // beyond ASCII in a later block
        {"abcdefgh\xc3\xa9" "bcdefgh", "ABCDEFGH\xc3\x89" "BCDEFGX", IString::kIgnoreCase, -1},
    };
    for (const auto& c : cases)
    {
        // A non-empty text is made normally, "" becomes a store of length 0, and null becomes a
        // text with no store, so the first rows can show that the last two compare equal.
        AutoPtr<UnicodeString> a = c.a && *c.a ? make (c.a) : (c.a ? makeEmptyWithStore () : make (nullptr));
        AutoPtr<UnicodeString> b = c.b && *c.b ? make (c.b) : (c.b ? makeEmptyWithStore () : make (nullptr));
        EXPECT_EQ (a->compare (b, c.flags), c.expected) << (c.a ? c.a : "<none>") << " vs " << (c.b ? c.b : "<none>");
    }
    // A null argument compares like a text with no store: below any non-empty text and equal to
    // another text without one.
    EXPECT_EQ (make ("a")->compare (nullptr, 0), 1);
    EXPECT_EQ (make (nullptr)->compare (nullptr, 0), 0);
}

struct IndexCase
{
    const char* text;
    const char* search;
    int32 flags;
    int32 expected;
};

TEST (UnicodeString, FindsFirstAndLastOccurrences)
{
    // The answer is the unit index where the match starts, or -1; with kBackwards the last match
    // is found, so "bc" in "abcabc" gives 4 instead of 1.
    const IndexCase cases[] = {
        {"abcabc", "bc", 0, 1},
        {"abcabc", "bc", IString::kBackwards, 4},
        {"abcabc", "x", 0, -1},
        {"abcabc", "", 0, -1},                              // an empty search finds nothing
        {"", "a", 0, -1},
        {"xABC", "abc", 0, -1},
        {"xABC", "abc", IString::kIgnoreCase, 1},
        {"aBcAbC", "ABC", IString::kIgnoreCase | IString::kBackwards, 3},
        {"stra\xc3\x9f" "e", "SS", IString::kIgnoreCase, 4},  // the sharp s folds to ss
        {"stra\xc3\x9f" "e", "S", IString::kIgnoreCase, 0},   // half of a folded character is no match
        {"ab", "abc", 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ (make (c.text)->index (make (c.search), c.flags), c.expected) << c.text << " / " << c.search;
    EXPECT_EQ (make ("abc")->index (nullptr, 0), -1);
}

TEST (UnicodeString, HashesUnitsTheWayTheTablesExpect)
{
    // A single unit hashes to its value, 'x' being 120; for "xy" that becomes 'y' (121) + 120 *
    // 65599 = 7872001, the same formula the loop below recomputes.
    EXPECT_EQ (make ("x")->hashCode (), 120u);
    EXPECT_EQ (make ("xy")->hashCode (), 7872001u);
    // No store and an empty store hash alike to 0.
    EXPECT_EQ (make (nullptr)->hashCode (), 0u);
    EXPECT_EQ (makeEmptyWithStore ()->hashCode (), 0u);
    // wraps in 32 bits
    uint32 h = 0;
    for (char c : std::string ("a longer text that overflows"))
        h = static_cast<uint32> (c) + h * 65599u;
    EXPECT_EQ (make ("a longer text that overflows")->hashCode (), h);
}

struct RangeCase
{
    int32 start;
    int32 count;
    const char* expected;
};

TEST (UnicodeString, SubStringClampsItsRange)
{
    // A count of -1 takes the rest of the text; {-2, 3} covers units -2 to 0, clamped to just unit
    // 0, giving "h"; in {2, 0x7fffffff} start plus count lies beyond the int32 range, and the
    // expected "llo" requires the clamp to cope with that.
    const RangeCase cases[] = {
        {1, 3, "ell"}, {0, -1, "hello"}, {2, -1, "llo"}, {3, 100, "lo"}, {5, 1, ""}, {10, 2, ""},
        {-2, 3, "h"}, {-10, 2, ""}, {0, 0, ""}, {2, 0x7fffffff, "llo"},
    };
    AutoPtr<UnicodeString> s = make ("hello");
    for (const auto& c : cases)
    {
        AutoPtr<IString> part (s->subString (c.start, c.count));
        ASSERT_NE (part.get (), nullptr) << c.start << "," << c.count;
        EXPECT_EQ (utf8 (part.get ()), c.expected) << c.start << "," << c.count;
    }
    // A text without a store gives no substring at all, while an empty range of a stored text
    // gives an empty text that is not null.
    EXPECT_EQ (make (nullptr)->subString (0, 1), nullptr);
}

TEST (UnicodeString, RemoveAndInsertClampTheirRanges)
{
    // Removal clamps like subString: {-2, 3} removes only unit 0, giving "ello", and a start past
    // the end removes nothing.
    const RangeCase removals[] = {
        {1, 3, "ho"}, {3, 100, "hel"}, {-2, 3, "ello"}, {10, 2, "hello"}, {0, -1, ""}, {2, 0, "hello"},
    };
    for (const auto& c : removals)
    {
        AutoPtr<UnicodeString> s = make ("hello");
        EXPECT_EQ (s->remove (c.start, c.count), kResultOk);
        EXPECT_EQ (utf8 (str (s)), c.expected) << "remove " << c.start << "," << c.count;
    }
    struct InsertCase { int32 index; const char* expected; };
    // Insertion positions are clamped too: -5 inserts at the front and 100 at the end.
    const InsertCase inserts[] = {{0, "XYab"}, {1, "aXYb"}, {2, "abXY"}, {-5, "XYab"}, {100, "abXY"}};
    for (const auto& c : inserts)
    {
        AutoPtr<UnicodeString> s = make ("ab");
        EXPECT_EQ (s->insert (c.index, make ("XY")), kResultOk);
        EXPECT_EQ (utf8 (str (s)), c.expected) << "insert at " << c.index;
    }
    AutoPtr<UnicodeString> none = make (nullptr);
    // Removing from a text with no store succeeds and still creates no store.
    EXPECT_EQ (none->remove (0, 3), kResultOk);
    EXPECT_FALSE (none->hasStore ());
}

TEST (UnicodeString, TruncateOnlyShortens)
{
    AutoPtr<UnicodeString> s = make ("abc");
    // Only a length below the current one is accepted; the same length, a negative one, and any
    // length on a text with no store are refused.
    EXPECT_EQ (s->truncate (3), kInvalidArgument);
    EXPECT_EQ (s->truncate (-1), kInvalidArgument);
    EXPECT_EQ (utf8 (str (s)), "abc");
    EXPECT_EQ (s->truncate (1), kResultOk);
    EXPECT_EQ (utf8 (str (s)), "a");
    EXPECT_EQ (make (nullptr)->truncate (0), kInvalidArgument);
}

//------------------------------------------------------------------------------------------------------------
// changing

TEST (UnicodeString, AppendCharsStopsAtAZeroFirstUnit)
{
    AutoPtr<UnicodeString> s = make (nullptr);
    // An empty text, a null pointer and a count of 0 all succeed without adding anything; with u""
    // and count 5 the first unit is 0, so nothing past it is read.
    EXPECT_EQ (s->appendChars (u"", 5), kResultOk);
    EXPECT_EQ (s->appendChars (nullptr, 3), kResultOk);
    EXPECT_EQ (s->appendChars (u"abc", 0), kResultOk);
    EXPECT_FALSE (s->hasStore ());                              // nothing needed one
    // A count of -1 reads up to the terminating 0, adding three units; the counted call then adds
    // four, giving length 7 with the inner 0 at index 5.
    EXPECT_EQ (s->appendChars (u"abc", -1), kResultOk);
    EXPECT_EQ (s->appendChars (u"de\0f", 4), kResultOk);        // a counted text keeps its inner 0
    EXPECT_EQ (s->length (), 7);
    EXPECT_EQ (s->charAt (5), 0);
    EXPECT_EQ (s->charAt (6), u'f');
}

TEST (UnicodeString, AppendsAndInsertsItself)
{
    AutoPtr<UnicodeString> s = make ("ab");
    // Appending the text to itself doubles it to "abab"; appendRepeated then adds two more copies
    // of the whole, giving three copies of "abab".
    EXPECT_EQ (s->append (s.get ()), kResultOk);
    EXPECT_EQ (utf8 (str (s)), "abab");
    EXPECT_EQ (s->appendRepeated (s.get (), 2), kResultOk);
    EXPECT_EQ (utf8 (str (s)), "abababababab");
    AutoPtr<UnicodeString> t = make ("xy");
    // Inserting "xy" into itself at 1 puts the whole original between its 'x' and its 'y'.
    EXPECT_EQ (t->insert (1, t.get ()), kResultOk);
    EXPECT_EQ (utf8 (str (t)), "xxyy");
    // The source points into the text's own store, two units from its start, so assign must read
    // "yy" before it replaces the text with them.
    EXPECT_EQ (t->assign (t->getUnits () + 2, 2), kResultOk);
    EXPECT_EQ (utf8 (str (t)), "yy");
}

TEST (UnicodeString, AppendRepeatedPadsWithTheOtherText)
{
    struct Case { const char* piece; int32 count; const char* expected; };
    // A count of 0 or below, or an empty piece, leaves the text unchanged and still succeeds.
    const Case cases[] = {{"ab", 3, "xababab"}, {"ab", 0, "x"}, {"ab", -2, "x"}, {"", 4, "x"}};
    for (const auto& c : cases)
    {
        AutoPtr<UnicodeString> s = make ("x");
        EXPECT_EQ (s->appendRepeated (make (c.piece), c.count), kResultOk);
        EXPECT_EQ (utf8 (str (s)), c.expected) << c.piece << " x " << c.count;
    }
    AutoPtr<UnicodeString> big = make ("0123456789");
    // Ten units times the count exceeds the length a text may have, so the call is refused instead
    // of trying to allocate.
    EXPECT_EQ (make ("x")->appendRepeated (big, 0x7fffffff), kInvalidArgument);   // longer than a text may be
}

TEST (UnicodeString, GrowsItsStoreGeometrically)
{
    AutoPtr<UnicodeString> s = make (nullptr);
    // A text with no store has capacity 0; the first unit brings it to 32, and the thirty-third to
    // 64.
    EXPECT_EQ (s->getCapacity (), 0);
    s->appendChars (u"a", 1);
    EXPECT_EQ (s->getCapacity (), 32);
    std::u16string more (32, u'b');
    s->appendChars (more.c_str (), 32);
    EXPECT_EQ (s->length (), 33);
    EXPECT_EQ (s->getCapacity (), 64);
    int32 reallocations = 0, capacity = s->getCapacity ();
    for (int i = 0; i < 10000; i++)
    {
        s->appendChars (u"c", 1);
        if (s->getCapacity () != capacity)
        {
            reallocations++;
            capacity = s->getCapacity ();
        }
    }
    // Doubling from 64 reaches 16384 in eight steps, enough for the final 10033 units; growth by a
    // fixed step would need far more than 20 reallocations.
    EXPECT_LT (reallocations, 20);
}

struct ReplaceCase
{
    const char* text;
    const char* search;
    const char* replacement;    // null: no text at all
    int32 flags;
    int32 count;
    const char* expected;
};

TEST (UnicodeString, ReplacesEveryOccurrence)
{
    // replace returns how many occurrences it replaced; a null replacement removes them like an
    // empty one; "aaa" with "aa" replaces at 0 going forward, leaving "ba", but at 1 going
    // backwards, leaving "ab".
    const ReplaceCase cases[] = {
        {"a.b.c", ".", "-", 0, 2, "a-b-c"},
        {"a.b.c", ".", "", 0, 2, "abc"},
        {"a.b.c", ".", nullptr, 0, 2, "abc"},
        {"a.b.c", "", "-", 0, 0, "a.b.c"},                  // an empty search replaces nothing
        {"abc", "x", "y", 0, 0, "abc"},
        {"Hello hello", "HELLO", "bye", IString::kIgnoreCase, 2, "bye bye"},
        {"Hello hello", "HELLO", "bye", 0, 0, "Hello hello"},
        {"aaa", "aa", "b", 0, 1, "ba"},
        {"aaa", "aa", "b", IString::kBackwards, 1, "ab"},
        {"aaaa", "a", "aa", 0, 4, "aaaaaaaa"},              // the replacement is not searched again
        {"Stra\xc3\x9f" "e", "SS", "ss", IString::kIgnoreCase, 1, "Strasse"},
        {"", "a", "b", 0, 0, ""},
    };
    for (const auto& c : cases)
    {
        AutoPtr<UnicodeString> s = make (c.text);
        AutoPtr<UnicodeString> replacement = c.replacement ? make (c.replacement) : AutoPtr<UnicodeString> ();
        EXPECT_EQ (s->replace (make (c.search), replacement.get (), c.flags), c.count) << c.text << " / " << c.search;
        EXPECT_EQ (utf8 (str (s)), c.expected) << c.text << " / " << c.search;
    }
    AutoPtr<UnicodeString> self = make ("abc");
    // A text used as its own search matches once, as a whole, and is replaced entirely.
    EXPECT_EQ (self->replace (self.get (), make ("x"), 0), 1);
    EXPECT_EQ (utf8 (str (self)), "x");
}

struct CaseMappingCase
{
    const char* text;
    const char* upper;
    const char* lower;
    const char* capitalized;
};

TEST (UnicodeString, MapsCaseWithTheRootLocale)
{
    // capitalize raises the first letter of each word and lowers the rest, as "wORLD" becoming
    // "World" shows; upper-casing can lengthen the text, as the second case shows.
    const CaseMappingCase cases[] = {
        {"hello wORLD", "HELLO WORLD", "hello world", "Hello World"},
        {"stra\xc3\x9f" "e", "STRASSE", "stra\xc3\x9f" "e", "Stra\xc3\x9f" "e"},
        {"\xc3\x80" "B", "\xc3\x80" "B", "\xc3\xa0" "b", "\xc3\x80" "b"},
        // Root locale: a dotted capital I lower-cases to i and a combining dot, a dotless i stays one.
        {"\xc4\xb0", "\xc4\xb0", "i\xcc\x87", "\xc4\xb0"},
        {"i", "I", "i", "I"},
    };
    for (const auto& c : cases)
    {
        AutoPtr<UnicodeString> upper = make (c.text), lower = make (c.text), capitalized = make (c.text);
        upper->toUppercase ();
        lower->toLowercase ();
        capitalized->capitalize ();
        EXPECT_EQ (utf8 (str (upper)), c.upper) << c.text;
        EXPECT_EQ (utf8 (str (lower)), c.lower) << c.text;
        EXPECT_EQ (utf8 (str (capitalized)), c.capitalized) << c.text;
    }
}

TEST (UnicodeString, TrimsUnicodeWhiteSpace)
{
    struct Case { const char* text; const char* expected; };
    const Case cases[] = {
        {"  \t a b \n", "a b"},
        {"\xe3\x80\x80" "x" "\xc2\xa0", "x"},       // ideographic and no-break spaces
        {" \r\n ", ""},
        {"ab", "ab"},
    };
    for (const auto& c : cases)
    {
        AutoPtr<UnicodeString> s = make (c.text);
        // Trimming removes white space only at both ends; the spaces inside "a b" stay, and a text
        // of nothing but white space becomes empty.
        s->trimWhitespace ();
        EXPECT_EQ (utf8 (str (s)), c.expected) << c.text;
    }
}

//------------------------------------------------------------------------------------------------------------
// object

TEST (UnicodeString, AnswersItsInterfaces)
{
    AutoPtr<UnicodeString> s = make ("x");
    void* object = nullptr;
    ASSERT_EQ (s->queryInterface (IUnicodeStringInternal::iid, &object), kResultOk);
    EXPECT_EQ (static_cast<IUnicodeStringInternal*> (object)->getUnicodeString (), s.get ());
    EXPECT_EQ (s->getRetainCount (), 1);                    // answered without a reference

    ASSERT_EQ (s->queryInterface (IFormattedString::iid, &object), kResultOk);
    // Unlike the internal interface, IFormattedString is handed out with a reference, which is
    // released right away to keep the count balanced.
    EXPECT_EQ (s->getRetainCount (), 2);
    static_cast<IFormattedString*> (object)->release ();

    ASSERT_EQ (s->queryInterface (IStringTokenizer::iid, &object), kNoInterface);
    // On kNoInterface the out pointer is set to null, not left as it was.
    EXPECT_EQ (object, nullptr);
}

TEST (UnicodeString, CloneKeepsWhetherThereIsAStore)
{
    AutoPtr<IString> none (make (nullptr)->clone ());
    // A clone of a text with no store has none either, while a clone of an emptied text keeps its
    // store of length 0.
    EXPECT_FALSE (UnicodeString::fromString (none)->hasStore ());
    AutoPtr<IString> emptyStore (makeEmptyWithStore ()->clone ());
    EXPECT_TRUE (UnicodeString::fromString (emptyStore)->hasStore ());
    AutoPtr<UnicodeString> original = make ("abc");
    AutoPtr<IString> copy (original->clone ());
    // Changing the original after cloning leaves the copy at "abc", so the two do not share units.
    original->appendChars (u"d", 1);
    EXPECT_EQ (utf8 (copy.get ()), "abc");
}

TEST (UnicodeString, PlatformStringIsTheTextItself)
{
    AutoPtr<UnicodeString> s = make ("abc");
    // The platform string is the text itself with one more reference, which releasePlatformString
    // drops again.
    IString* platform = s->getPlatformString ();
    EXPECT_EQ (UnicodeString::fromString (platform), s.get ());
    EXPECT_EQ (s->getRetainCount (), 2);
    s->releasePlatformString (platform);
    EXPECT_EQ (s->getRetainCount (), 1);

    AutoPtr<UnicodeString> none = make (nullptr);
    // A text with no store still hands out an empty string, which is released the same way.
    IString* empty = none->getPlatformString ();
    EXPECT_TRUE (empty->isEmpty ());
    none->releasePlatformString (empty);

    AutoPtr<UnicodeString> target = make ("x");
    target->appendPlatformString (s);
    EXPECT_EQ (utf8 (str (target)), "xabc");
}

/*
 * Tests for the plain and mutable C string types and the buffer behind them. CString either points
 * at outside characters or shares a reference-counted CStringBuffer. MutableCString copies share
 * one buffer until a change, which then gets its own copy unless no other holder remains. Buffer
 * capacity is rounded to steps of 16, and empty texts allocate nothing. The tests also pin the
 * hash values, comparison rules, line ends and conversions to and from String.
 */
#include "strings/CStringBuffer.h"
#include "tyx/TextLib.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tyx;

namespace {

/// The capacity of the buffer behind a MutableCString (0 without one).
uint32 capacityOf (const CString& text)
{
    // Reads the capacity through the concrete CStringBuffer type, because getBuffer answers only
    // the ICString interface.
    return text.getBuffer () ? static_cast<CStringBuffer*> (text.getBuffer ())->getCapacity () : 0;
}

} // namespace

TEST (HashCString, MatchesTheFrameworkHash)
{
    struct Case { const char* text; int32 expected; };
    const Case cases[] = {
        {"", 0},
        {"a", 291},
        {"abc", 57888342},
        {"abcd", 184288298},
        {"hello", 495805608},
        // bytes count as signed: 0xff is -1 (a = -1, then -1 + (-1 << 1) = -3, masked to 31 bits)
        {"\xff", 0x7ffffffd},
    };
    for (const auto& c : cases)
        EXPECT_EQ (HashCString (c.text), c.expected) << c.text;
    EXPECT_EQ (HashCString (nullptr), 0);

    // Longer texts: first two and last two bytes, and the length as shift (40 mod 32 = 8).
    std::string long1 (40, 'x');
    // The comma operator sets all four bytes the hash reads in one statement.
    long1[0] = 'a', long1[1] = 'b', long1[38] = 'c', long1[39] = 'd';
    std::string long2 = long1;
    long2[20] = 'q';
    // The texts differ only in byte 20, which a 40-byte hash never reads, so the hashes are equal.
    EXPECT_EQ (HashCString (long1.c_str ()), HashCString (long2.c_str ()));
    // The four read bytes a, b, c, d (97 to 100) are folded with factor 257. Then a is added to
    // itself shifted by 40 mod 32 = 8, and the sum is masked to 31 bits.
    uint32 a = ((97u * 257u + 98u) * 257u + 99u) * 257u + 100u;
    EXPECT_EQ (HashCString (long1.c_str ()), static_cast<int32> ((a + (a << 8)) & 0x7fffffffu));
}

TEST (CStringBuffer, CapacityGrowsInSteps16)
{
    struct Case { int32 length; uint32 capacity; };
    // Capacity is (length + 17) rounded down to a multiple of 16: 14 gives 31, so 16; 15 gives 32;
    // 100 gives 117, so 112. A length of zero or less frees the text.
    const Case cases[] = {
        {1, 16}, {14, 16}, {15, 32}, {30, 32}, {31, 48}, {100, 112}, {0, 0}, {-5, 0},
    };
    // One buffer goes through every case in order, so both growing and shrinking are checked.
    auto* buffer = new CStringBuffer ("abc");
    ASSERT_NE (buffer, nullptr);
    for (const auto& c : cases)
    {
        ASSERT_TRUE (buffer->resize (c.length)) << c.length;
        EXPECT_EQ (buffer->getCapacity (), c.capacity) << c.length;
        EXPECT_EQ (buffer->text () == nullptr, c.capacity == 0) << c.length;
    }
    buffer->release ();
}

TEST (CStringBuffer, KeepsTextWhenGrowingAndClonesIt)
{
    ICString* buffer = CreateMutableCString ("hello");
    ASSERT_NE (buffer, nullptr);
    // Growing to 200 keeps the existing characters.
    ASSERT_TRUE (buffer->resize (200));
    EXPECT_STREQ (buffer->text (), "hello");

    ICString* copy = buffer->clone ();
    ASSERT_NE (copy, nullptr);
    EXPECT_NE (copy->text (), buffer->text ());
    EXPECT_STREQ (copy->text (), "hello");
    // "hello" gives (5 + 17) rounded down to 16, so the clone gets 16 even though the original
    // grew to 200.
    EXPECT_EQ (static_cast<CStringBuffer*> (copy)->getCapacity (), 16u);   // sized for the text, not the original
    copy->release ();
    buffer->release ();
}

TEST (CStringBuffer, EmptyTextsAllocateNothing)
{
    // Null and "" both give a buffer object without storage, and its clone has none either.
    for (const char* text : {static_cast<const char*> (nullptr), ""})
    {
        ICString* buffer = CreateMutableCString (text);
        ASSERT_NE (buffer, nullptr);
        EXPECT_EQ (buffer->text (), nullptr);
        ICString* copy = buffer->clone ();
        ASSERT_NE (copy, nullptr);
        EXPECT_EQ (copy->text (), nullptr);
        copy->release ();
        buffer->release ();
    }
}

TEST (CStringBuffer, AnswersItsInterface)
{
    ICString* buffer = CreateMutableCString ("x");
    void* found = nullptr;
    // A successful query adds a reference, so the found pointer is released at once.
    ASSERT_EQ (buffer->queryInterface (ICString::iid, &found), kResultOk);
    EXPECT_EQ (found, buffer);
    buffer->release ();
    // A failed query clears the out pointer. The final release reaching 0 shows no reference was
    // left over.
    EXPECT_EQ (buffer->queryInterface (IString::iid, &found), kNoInterface);
    EXPECT_EQ (found, nullptr);
    EXPECT_EQ (buffer->release (), 0u);
}

TEST (CString, SubStringClampsToTheText)
{
    struct Case { int32 index; int32 count; const char* expected; };
    // A negative or out-of-range index gives an empty text. A count of -1 means up to the end, and
    // a count past the end is cut to it.
    const Case cases[] = {
        {3, 10, "lo"}, {5, 1, ""}, {-1, 2, ""}, {1, -1, "ello"}, {0, 0, ""}, {0, 5, "hello"}, {4, 1, "o"},
    };
    CString hello ("hello");
    for (const auto& c : cases)
        EXPECT_STREQ (hello.subString (c.index, c.count).str (), c.expected) << c.index << "," << c.count;
    EXPECT_STREQ (CString ().subString (0).str (), "");
}

TEST (CString, LiteralsAreNotCopiedAndNullReadsEmpty)
{
    const char* literal = "abc";
    // A CString made from a pointer keeps that pointer, and its copies keep it too, with no
    // buffer.
    CString text (literal);
    CString copy (text);
    EXPECT_EQ (copy.str (), literal);
    EXPECT_EQ (copy.getBuffer (), nullptr);

    CString none;
    EXPECT_STREQ (none.str (), "");
    EXPECT_TRUE (none.isEmpty ());
    EXPECT_EQ (none.length (), 0);
    // at answers 0 for any index outside the text, and also on a null text.
    EXPECT_EQ (none.at (0), 0);
    EXPECT_EQ (text.at (2), 'c');
    EXPECT_EQ (text.at (3), 0);
    EXPECT_EQ (text.at (-1), 0);
    EXPECT_EQ (CString::kEmpty.getBuffer (), nullptr);
    EXPECT_TRUE (CString::kEmpty.isEmpty ());
}

TEST (CString, EmptyTextsAreEqualHoweverHeld)
{
    MutableCString truncated ("abc");
    truncated.truncate (0);     // a buffer holding an empty text
    // Null, "", kEmpty, a truncated buffer and empty MutableCStrings all compare equal and hash to
    // 0.
    const CString empties[] = {CString (), CString (""), CString::kEmpty, truncated, MutableCString (""), MutableCString ()};
    for (const auto& a : empties)
        for (const auto& b : empties)
        {
            EXPECT_TRUE (a == b);
            EXPECT_EQ (a.compare (b, false), 0);
            EXPECT_EQ (a.getHashCode (), 0);
        }
}

TEST (CString, ComparesByteValuesWithOptionalCaseFolding)
{
    struct Case { const char* a; const char* b; bool caseSensitive; int32 expected; };
    const Case cases[] = {
        {"abc", "abc", true, 0},   {"abc", "abd", true, -1}, {"b", "abc", true, 1},
        {"ABC", "abc", true, -1},  {"ABC", "abc", false, 0}, {"Abc", "abD", false, -1},
        {"", "a", true, -1},       {"a", "", false, 1},      {"\xe9", "a", true, 1},   // bytes are unsigned here
    };
    for (const auto& c : cases)
        EXPECT_EQ (CString (c.a).compare (CString (c.b), c.caseSensitive), c.expected) << c.a << " / " << c.b;
    EXPECT_TRUE (CString ("x") == "x");
    EXPECT_TRUE (CString ("x") != "y");
    EXPECT_TRUE (CString ("a") < CString ("b"));
}

TEST (CString, LineEndsByFormat)
{
    // Format 1 is CRLF, 2 is CR, and any other value, negative ones included, is LF.
    EXPECT_STREQ (CString::getLineEnd (1).str (), "\r\n");
    EXPECT_STREQ (CString::getLineEnd (2).str (), "\r");
    EXPECT_STREQ (CString::getLineEnd (0).str (), "\n");
    EXPECT_STREQ (CString::getLineEnd (3).str (), "\n");
    EXPECT_STREQ (CString::getLineEnd (-7).str (), "\n");
}

TEST (CString, ConvertsToStringInAnEncoding)
{
    String result ("old");
    // The previous content of the result is replaced, not appended to.
    ASSERT_TRUE (CString ("abc").toString (result));
    EXPECT_TRUE (result == "abc");

    // With UTF-8 the two bytes c3 a9 become the single unit é, so five bytes give four characters.
    ASSERT_TRUE (CString ("caf\xc3\xa9").toString (result, Encoding::kUTF8));
    EXPECT_EQ (result.length (), 4);
    EXPECT_EQ (result.at (3), u'\u00e9');

    // An empty CString still converts successfully and empties the result.
    ASSERT_TRUE (CString ().toString (result));
    EXPECT_TRUE (result.isEmpty ());
}

TEST (MutableCString, EmptyTextHoldsNoBuffer)
{
    for (const char* text : {static_cast<const char*> (nullptr), ""})
    {
        MutableCString value (text);
        EXPECT_EQ (value.getBuffer (), nullptr);
        EXPECT_STREQ (value.str (), "");
    }
    // An empty String also yields no buffer.
    MutableCString fromEmptyString {String ()};
    EXPECT_EQ (fromEmptyString.getBuffer (), nullptr);
}

TEST (MutableCString, CopiesShareOneBufferUntilOneChanges)
{
    MutableCString original ("shared");
    MutableCString copy (original);
    ASSERT_NE (original.getBuffer (), nullptr);
    EXPECT_EQ (copy.getBuffer (), original.getBuffer ());
    EXPECT_EQ (copy.str (), original.str ());

    // Appending to a shared buffer first gives copy its own buffer, leaving original untouched.
    copy.append ("!");
    EXPECT_NE (copy.getBuffer (), original.getBuffer ());
    EXPECT_STREQ (copy.str (), "shared!");
    EXPECT_STREQ (original.str (), "shared");

    // A plain CString copy keeps the buffer alive and unchanged as well.
    CString view (original);
    // The view's reference keeps the shared buffer, so uppercasing detaches original.
    original.toUppercase ();
    EXPECT_STREQ (view.str (), "shared");
    EXPECT_STREQ (original.str (), "SHARED");

    // Once nobody else holds it, a change happens in place.
    ICString* before = copy.getBuffer ();
    // copy is now the only holder of its buffer, so truncate keeps the same buffer.
    copy.truncate (3);
    EXPECT_EQ (copy.getBuffer (), before);
    EXPECT_STREQ (copy.str (), "sha");
}

TEST (MutableCString, CopiesALiteralButSharesABuffer)
{
    const char* literal = "lit";
    // A pointer-backed CString has no buffer to share, so its characters are copied into a new
    // one.
    MutableCString fromLiteral {CString (literal)};
    EXPECT_NE (fromLiteral.str (), literal);
    EXPECT_STREQ (fromLiteral.str (), "lit");
    ASSERT_NE (fromLiteral.getBuffer (), nullptr);

    CString view (fromLiteral);
    // A buffer-backed view is shared, both on construction and on assignment.
    MutableCString fromBuffered (view);
    EXPECT_EQ (fromBuffered.getBuffer (), fromLiteral.getBuffer ());

    MutableCString assigned;
    assigned = view;
    EXPECT_EQ (assigned.getBuffer (), fromLiteral.getBuffer ());
    assigned = "other";
    EXPECT_NE (assigned.getBuffer (), fromLiteral.getBuffer ());
    EXPECT_STREQ (assigned.str (), "other");
    EXPECT_STREQ (fromLiteral.str (), "lit");

    // The source points into the target's own buffer, one past its start; the result must still be
    // the old text minus its first character.
    assigned = assigned.str () + 1;     // from its own characters
    EXPECT_STREQ (assigned.str (), "ther");
}

TEST (MutableCString, AppendsCountsAndStopsAtZero)
{
    struct Case { const char* start; const char* piece; int32 count; const char* expected; };
    const Case cases[] = {
        {"ab", "cdef", -1, "abcdef"},
        {"ab", "cdef", 2, "abcd"},
        {"ab", "cdef", 0, "ab"},
        {"ab", "cd", 10, "abcd"},   // the count passes the text's end: only the text is read
        {"ab", "", -1, "ab"},
        {"ab", nullptr, 3, "ab"},
        {"", "x", 1, "x"},
    };
    for (const auto& c : cases)
    {
        MutableCString value (c.start);
        value.append (c.piece, c.count);
        EXPECT_STREQ (value.str (), c.expected) << c.start << " + " << (c.piece ? c.piece : "(null)") << " / " << c.count;
    }
}

TEST (MutableCString, AppendsItsOwnTextWhileGrowing)
{
    MutableCString value ("0123456789abcd");   // capacity 16, so the append reallocates
    ASSERT_EQ (capacityOf (value), 16u);
    // Appending 14 characters to 14 needs 28, so the buffer moves while the source still points
    // into the old one.
    value.append (value.str (), -1);
    EXPECT_STREQ (value.str (), "0123456789abcd0123456789abcd");
    // Offset 20 of the 28-character text falls on the '6' of the second copy, so "6789abcd" is
    // appended.
    value += value.str () + 20;
    EXPECT_STREQ (value.str (), "0123456789abcd0123456789abcd6789abcd");
}

TEST (MutableCString, GrowsInStepsOf16)
{
    MutableCString value;
    std::string expected;
    for (int i = 0; i < 40; i++)
    {
        value.append ('a' + i % 26);
        expected += static_cast<char> ('a' + i % 26);
        ASSERT_STREQ (value.str (), expected.c_str ());
        // After 1 character: 18 rounded down gives 16. After 15: 32 gives 32, so one character
        // past 14 starts a new step.
        EXPECT_EQ (capacityOf (value), static_cast<uint32> ((expected.size () + 17) & ~std::size_t (15))) << i;
    }
}

TEST (MutableCString, AppendsFormattedText)
{
    MutableCString value ("n=");
    value.appendFormat ("%d/%s/%.2f", 42, "x", 0.5);
    EXPECT_STREQ (value.str (), "n=42/x/0.50");

    std::string longPiece (5000, 'z');
    MutableCString capped;
    capped.appendFormat ("%s", longPiece.c_str ());
    // A formatted piece is cut to 4095 characters.
    EXPECT_EQ (capped.length (), 4095);
}

TEST (MutableCString, TruncatesOnlyInsideTheText)
{
    struct Case { int32 length; const char* expected; };
    // Only a length strictly between 0 and the text length shortens it; 0 empties it, and negative
    // or too large values change nothing.
    const Case cases[] = {{10, "abc"}, {3, "abc"}, {-1, "abc"}, {2, "ab"}, {0, ""}};
    for (const auto& c : cases)
    {
        MutableCString value ("abc");
        value.truncate (c.length);
        EXPECT_STREQ (value.str (), c.expected) << c.length;
    }
}

TEST (MutableCString, ReplacesAndMapsCase)
{
    MutableCString value ("a-b-c");
    value.replace ('-', '_');
    EXPECT_STREQ (value.str (), "a_b_c");
    value.replace ('x', 'y');
    EXPECT_STREQ (value.str (), "a_b_c");

    MutableCString mixed ("MiXeD 42 \xc3\x89t\xc3\xa9");
    MutableCString upper (mixed);
    upper.toUppercase ();
    mixed.toLowercase ();
    // Only ASCII letters change: the bytes of UTF-8 sequences stay as they are.
    EXPECT_STREQ (mixed.str (), "mixed 42 \xc3\x89t\xc3\xa9");
    EXPECT_STREQ (upper.str (), "MIXED 42 \xc3\x89T\xc3\xa9");

    MutableCString none;
    // Case mapping and replace return the value, so they chain; on a text without a buffer,
    // neither allocates one.
    none.toUppercase ().replace ('a', 'b');
    EXPECT_EQ (none.getBuffer (), nullptr);
}

TEST (MutableCString, EmptyDropsTheBuffer)
{
    MutableCString value ("text");
    // empty drops the buffer entirely, and a later append allocates a new one.
    value.empty ();
    EXPECT_EQ (value.getBuffer (), nullptr);
    EXPECT_STREQ (value.str (), "");
    value.append ("again");
    EXPECT_STREQ (value.str (), "again");
}

TEST (MutableCString, ConvertsFromString)
{
    struct Case { const char16_t* text; int32 encoding; const char* expected; };
    const Case cases[] = {
        {u"plain", Encoding::kASCII, "plain"},
        {u"ab\u00fcc", Encoding::kASCII, "ab"},                 // ASCII stops before what it cannot hold
        {u"ab\u00fcc", Encoding::kLatin1, "ab\xfc" "c"},
        {u"\u20ac\u00fc", Encoding::kUTF8, "\xe2\x82\xac\xc3\xbc"}, // room for up to 4 bytes a unit
        {u"x", Encoding::kUTF16LE, ""},                          // not an 8-bit encoding: nothing appended
    };
    for (const auto& c : cases)
    {
        MutableCString value ("<");
        value.append (String (reinterpret_cast<const uchar*> (c.text)), c.encoding);
        EXPECT_EQ (std::string (value.str ()), "<" + std::string (c.expected)) << c.expected;
    }

    MutableCString assigned ("old");
    // Assigning a String replaces the old text; an empty String leaves an empty text.
    assigned = String ("new");
    EXPECT_STREQ (assigned.str (), "new");
    assigned = String ();
    EXPECT_STREQ (assigned.str (), "");
    assigned += String ("x");
    EXPECT_STREQ (assigned.str (), "x");
}

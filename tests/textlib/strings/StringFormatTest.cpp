/*
 * Checks String's number scanning and appending, its placeholder formats and reading them back
 * with scanFormat. Each section is a table of cases run through one loop. Formats use %(n)
 * placeholders with optional type names and a width after a colon. appendFormat appends all of its
 * result or nothing, so the format table starts each text with "[" and a failed call leaves a
 * visible prefix.
 */
#include "tyx/strings/String.h"
#include "tyx/strings/UnicodeString.h"
#include "tyx/TextLib.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

using namespace Tyx;
using Tyx::Testing::fromUTF8;
using Tyx::Testing::utf8;

//------------------------------------------------------------------------------------------------------------
// scanning numbers

struct ScanFloatCase
{
    const char* text;
    bool ok;
    double expected;
};

// getFloatValue skips leading spaces, takes the first comma as a decimal point and stops at the
// first character that cannot continue the number. Every failing case expects 0.0, so a failed
// scan still overwrites the preset 99.
TEST (StringFormat, ScansFloatsWithPointOrComma)
{
    const ScanFloatCase cases[] = {
        {"3,25", true, 3.25},
        {"3.25", true, 3.25},
        {"  -1e3x", true, -1000.0},
        {"1,5,7", true, 1.5},           // only the first comma is a point
        {"abc", false, 0.0},
        {"", false, 0.0},
        {"\xc3\xbc" "1", false, 0.0},   // the text stops where ASCII does
    };
    for (const auto& c : cases)
    {
        double value = 99.0;
        EXPECT_EQ (fromUTF8 (c.text).getFloatValue (value), c.ok) << c.text;
        EXPECT_EQ (value, c.expected) << c.text;
    }
}

struct ScanIntCase
{
    const char* text;
    bool hex;
    bool ok;
    int64 expected;
};

// Decimal overflow saturates. Hexadecimal takes an optional 0x and reads 16 digits as the int64
// bit pattern, so sixteen Fs give -1. Failures again write 0 over the preset 99.
TEST (StringFormat, ScansDecimalAndHexadecimalIntegers)
{
    const ScanIntCase cases[] = {
        {"42", false, true, 42},
        {" -17 apples", false, true, -17},
        {"99999999999999999999", false, true, INT64_MAX},       // out of range: the nearest value
        {"x1", false, false, 0},
        {"ff", true, true, 255},
        {"0x1A", true, true, 26},
        {"FFFFFFFFFFFFFFFF", true, true, -1},
        {"g", true, false, 0},
    };
    for (const auto& c : cases)
    {
        int64 value = 99;
        bool ok = c.hex ? String (c.text).getHexValue (value) : String (c.text).getIntValue (value);
        EXPECT_EQ (ok, c.ok) << c.text;
        EXPECT_EQ (value, c.expected) << c.text;
    }
}

//------------------------------------------------------------------------------------------------------------
// appending numbers

struct NumberCase
{
    int64 value;
    int32 width;
    const char* decimal;
    const char* hex;
};

TEST (StringFormat, AppendsIntegersWithZeroPadding)
{
    const NumberCase cases[] = {
        {7, 3, "007", "007"},
        {-7, 3, "-07", "FFFFFFFFFFFFFFF9"},
        {7, 0, "7", "7"},
        {7, -1, "7", "7"},
        {255, 4, "0255", "00FF"},
        {INT64_MIN, -1, "-9223372036854775808", "8000000000000000"},
    };
    for (const auto& c : cases)
    {
        // A width counts the sign and pads with zeros after it, so -7 at width 3 gives -07.
        // Hexadecimal shows a negative as its full 64-bit two's complement, wider than the width.
        // Widths of 0 or less pad nothing.
        EXPECT_EQ (utf8 (String ("=").appendIntValue (c.value, c.width)), std::string ("=") + c.decimal) << c.value;
        EXPECT_EQ (utf8 (String ("=").appendHexValue (c.value, c.width)), std::string ("=") + c.hex) << c.value;
    }
    EXPECT_EQ (utf8 (String ().appendIntValue (int32 (-5))), "-5");       // the 32-bit form sign-extends
    EXPECT_EQ (utf8 (String ().appendHexValue (int32 (-1))), "FFFFFFFFFFFFFFFF");
    // A width of 100000 yields only 200 characters, the upper bound these calls keep.
    EXPECT_EQ (String ().appendIntValue (int64 (1), 100000).length (), 200);   // widths are bounded
}

struct FloatCase
{
    double value;
    int32 decimals;
    const char* expected;
};

TEST (StringFormat, AppendsFloatsRoundedOrWithAllDigits)
{
    // Halves round away from zero, 2.5 to 3 and -2.5 to -3. A decimals value of -1 writes many
    // digits of the stored binary value and drops a zero fraction, so 3.0 gives 3 and 0.5 gives
    // 0.5.
    const FloatCase cases[] = {
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {1.005, 2, "1.00"},                 // binary 1.00499...
        {3.14159, 2, "3.14"},
        {-0.004, 2, "0.00"},                // rounds to the integer 0, which has no sign
        {0.1, -1, "0.1000000000000000055511151231257827021181583404541"},
        {0.5, -1, "0.5"},
        {3.0, -1, "3"},
        {1e300, -1, "1.0000000000000000525047602552044202487044685811082e+300"},
        // beyond the 32-bit rounding range: 64-bit rounding, then the plain format
        {3000000000.4, 0, "3000000000"},
        {-3000000000.6, 0, "-3000000001"},
        {12345678.125, 3, "12345678.125"},
        {1e20, 1, "100000000000000000000.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ (utf8 (String ().appendFloatValue (c.value, c.decimals)), c.expected) << c.value << " / " << c.decimals;

    EXPECT_EQ (utf8 (String ().appendFloatValue (2.5f, 0)), "3");
    // Infinity and NaN ignore the decimals and come out as inf and nan.
    EXPECT_EQ (utf8 (String ().appendFloatValue (std::numeric_limits<double>::infinity (), 2)), "inf");
    EXPECT_EQ (utf8 (String ().appendFloatValue (std::nan (""), 2)), "nan");
    // The largest double with the most decimals still fits.
    String huge;
    huge.appendFloatValue (std::numeric_limits<double>::max (), 1000);
    // The largest double has 309 integer digits; with one point and 100 decimals, the length shows
    // the 1000 requested decimals are cut to 100.
    EXPECT_EQ (huge.length (), 309 + 1 + 100);
}

//------------------------------------------------------------------------------------------------------------
// formats

struct FormatCase
{
    const char* format;
    std::vector<Variant> values;
    tresult result;
    const char* expected;           // what "[" + the formatted text becomes
};

TEST (StringFormat, FillsPlaceholdersAllOrNothing)
{
    // hello's IString serves both as a String value and, cast to IUnknown, as an object value.
    String hello ("hello");
    // In these cases hex and x turn 255.9 into FF by dropping the fraction, and int turns -2.9
    // into -2, padded to width 3 with the sign. f writes an integer with 2 decimals, and s writes
    // a number as text and an object as [OBJECT]. An untyped placeholder writes nothing for an
    // object or an empty Variant. Index 0, an empty index and an index too large for the values
    // all fail.
    const FormatCase cases[] = {
        {"%(1) of %(2)", {int64 (3), int64 (10)}, kResultOk, "[3 of 10"},
        {"%(1) of %(2)", {int64 (3)}, kResultFalse, "["},              // an index out of range: nothing at all
        {"100%%", {}, kResultOk, "[100%"},
        {"%(1", {int64 (1)}, kResultFalse, "["},                        // no closing parenthesis
        {"abc%", {}, kResultFalse, "["},
        {"%hex(1:4)", {int64 (255)}, kResultOk, "[00FF"},
        {"%x(1)", {255.9}, kResultOk, "[FF"},
        {"%int(1:3)", {-2.9}, kResultOk, "[-02"},
        {"%f(1:2)", {int64 (2)}, kResultOk, "[2.00"},
        {"%(1)", {0.25}, kResultOk, "[0.25"},
        {"<%(1)>", {Variant ()}, kResultOk, "[<>"},                     // an empty value writes nothing
        {"<%(1)>", {Variant (static_cast<IUnknown*> (hello.getText ()))}, kResultOk, "[<>"},
        {"<%s(1)>", {int64 (42)}, kResultOk, "[<42>"},                  // a number as text, never as a pointer
        {"<%s(1)>", {Variant (static_cast<IUnknown*> (hello.getText ()))}, kResultOk, "[<[OBJECT]>"},
        {"%s(1), %(1)!", {Variant (hello)}, kResultOk, "[hello, hello!"},
        {"%(2)%(1)", {int64 (1), int64 (2)}, kResultOk, "[21"},
        {"%(0)", {int64 (1)}, kResultFalse, "["},                       // "%(0)" is no argument
        {"%()", {int64 (1)}, kResultFalse, "["},
        {"%(1:)", {1.5}, kResultOk, "[1.5"},                            // no width digits: all digits
        {"%(1 ignored)", {int64 (5)}, kResultOk, "[5"},
        {"%unknown(1)", {int64 (5)}, kResultOk, "[5"},                   // an unknown type name is the value's type
        {"%(99999999999)", {int64 (5)}, kResultFalse, "["},
    };
    for (const auto& c : cases)
    {
        AutoPtr<UnicodeString> text (new UnicodeString);
        // The text starts as "[" so that a failing call, which appends nothing, still leaves a
        // known prefix to compare.
        text->appendChars (u"[", 1);
        AutoPtr<UnicodeString> format (new UnicodeString);
        format->appendCString (Encoding::kUTF8, c.format, -1);
        // The vector's data and size serve as the value array; an empty vector gives a count of 0.
        EXPECT_EQ (text->appendFormat (format, c.values.data (), static_cast<int32> (c.values.size ())), c.result) << c.format;
        EXPECT_EQ (utf8 (text.get ()), c.expected) << c.format;
    }
    AutoPtr<UnicodeString> text (new UnicodeString);
    // A null format is rejected with kInvalidArgument rather than formatted as empty.
    EXPECT_EQ (text->appendFormat (nullptr, nullptr, 0), kInvalidArgument);
}

TEST (StringFormat, KeepsLongLiteralTextsWhole)
{
    std::string literal (1000, 'z');
    // 1000 literal characters sit on each side of the single placeholder and must come out
    // unchanged around the 7.
    String format ((literal + "%(1)" + literal).c_str ());
    String result;
    result.appendFormat (format, int64 (7));
    EXPECT_EQ (utf8 (result), literal + "7" + literal);
}

TEST (StringFormat, ShorthandsTakeOneToFourValues)
{
    String format ("%(1)%(2)%(3)%(4)");
    EXPECT_EQ (utf8 (String ().appendFormat (String ("%(1)"), 0)), "0");     // 0 is a value, not a null array
    EXPECT_EQ (utf8 (String ().appendFormat (format, 1, 2, 3, 4)), "1234");
    // Four placeholders with only three values fail as a whole, so nothing is appended.
    EXPECT_TRUE (String ().appendFormat (format, 1, 2, 3).isEmpty ());
    // String arguments fill placeholders by index, so %(2) takes b.
    EXPECT_EQ (utf8 (String ().appendFormat (String ("%(2)%(1)"), String ("a"), String ("b"))), "ba");
    Variant values[] = {Variant (1.5), Variant (int64 (2))};
    EXPECT_EQ (utf8 (String ("x").appendFormat (String ("%(1)/%(2)"), values, 2)), "x1.5/2");
}

TEST (StringFormat, FormattingASharedTextLeavesTheOtherAlone)
{
    String a ("n=");
    String b (a);
    // b shares a's text until appendFormat, which must give b its own text first.
    b.appendFormat (String ("%(1)"), 5);
    EXPECT_EQ (utf8 (a), "n=");
    EXPECT_EQ (utf8 (b), "n=5");
}

//------------------------------------------------------------------------------------------------------------
// reading formats

TEST (StringFormat, ScansValuesAgainstAFormat)
{
    Variant values[3];
    // scanFormat returns how many values it stored: %(1) reads 12, the literal - is matched and
    // %s(2) reads abc.
    EXPECT_EQ (String ("12-abc").scanFormat (String ("%(1)-%s(2)"), values, 3), 2);
    EXPECT_TRUE (values[0].isInt ());
    EXPECT_EQ (values[0].getInt (), 12);
    ASSERT_TRUE (values[1].isString ());
    EXPECT_EQ (values[1].getTypeWord (), 0x13);             // the Variant holds the new text
    EXPECT_EQ (utf8 (values[1].getString ()), "abc");

    Variant more[2];
    // After 12 the format wants x but the text has -, so scanning ends with one value stored.
    EXPECT_EQ (String ("12-abc").scanFormat (String ("%(1)x"), more, 2), 1);   // stops at the literal
    EXPECT_EQ (more[0].getInt (), 12);
}

struct ScanFormatCase
{
    const char* text;
    const char* format;
    int32 stored;
    const char* first;              // Variant::toString of the first value
};

TEST (StringFormat, ScanReadsEachPlaceholderType)
{
    // Unstored values stay empty Variants whose toString gives an empty text, which is why the
    // failing rows expect ""; -2.5e1 reads as -25.
    const ScanFormatCase cases[] = {
        {"ff;", "%x(1);", 1, "255"},
        {"-2.5e1!", "%f(1)!", 1, "-25"},
        {"+7", "%i(1)", 1, "7"},
        {"abcdef", "%s(1:3)def", 1, "abc"},             // a width limits the string
        {"one two", "%s(1) two", 1, "one"},             // white space ends a string
        {" 1", "%(1)", 0, ""},                          // no number at the position
        {"-", "%(1)", 0, ""},                           // a sign alone is no number
        {"5", "%(2)", 0, ""},                           // an index out of range
        {"", "%(1)", 0, ""},
        {"7", "", 0, ""},
        {"5", "%(1", 0, ""},                            // the format ends inside the placeholder
    };
    for (const auto& c : cases)
    {
        Variant values[1];
        EXPECT_EQ (fromUTF8 (c.text).scanFormat (String (c.format), values, 1), c.stored) << c.text << " / " << c.format;
        String first;
        values[0].toString (first);
        EXPECT_EQ (utf8 (first), c.first) << c.text << " / " << c.format;
    }
}

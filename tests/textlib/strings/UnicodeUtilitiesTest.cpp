/*
 * Checks the library's shared Unicode helper in four ways: how it classifies single code units,
 * how it maps case one unit at a time, that its answers do not change with the process locale, and
 * that it hands out one shared object until the module ends. The tests that hold tables walk an
 * array of expected flags or mappings and compare every query against it, so a new case is one
 * more row. A reference held across the module's end must keep working, and a fresh object must be
 * available afterwards.
 */
#include "module/ModuleSingletons.h"
#include "tyx/TextLib.h"
#include "tyx/strings/UnicodeUtilities.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace Tyx;

TEST (UnicodeUtilities, ClassifiesUnits)
{
    // One row of expectations for a single 32-bit unit, with the flag columns in the order the
    // loop queries them; values beyond Unicode and lone surrogates must answer false everywhere.
    struct Case { uint32 unit; bool alnum, letter, space, digit, ascii, lower, upper; };
    // The rows pin the split between isDigit and isAlphaNumeric: only '0' to '9' count as digits,
    // while 0x660 and 0xff10 are alphanumeric but not digits; 0x1c5 reports only upper case, and
    // 0x4e00 is a letter that is neither lower nor upper.
    const Case cases[] = {
        //  unit    alnum  letter space  digit  ascii  lower  upper
        {'0',       true,  false, false, true,  true,  false, false},
        {'9',       true,  false, false, true,  true,  false, false},
        {'a',       true,  true,  false, false, true,  true,  false},
        {'Z',       true,  true,  false, false, true,  false, true},
        {' ',       false, false, true,  false, true,  false, false},
        {'\t',      false, false, true,  false, true,  false, false},
        {'\r',      false, false, true,  false, true,  false, false},
        {'\v',      false, false, true,  false, true,  false, false},
        {0x1c,      false, false, false, false, true,  false, false},   // a control, not space in the C table
        {'_',       false, false, false, false, true,  false, false},
        {127,       false, false, false, false, true,  false, false},
        {128,       false, false, false, false, false, false, false},
        {0x85,      false, false, true,  false, false, false, false},   // next line
        {0xa0,      false, false, true,  false, false, false, false},   // no-break space
        {0x2003,    false, false, true,  false, false, false, false},   // em space
        {0x3000,    false, false, true,  false, false, false, false},   // ideographic space
        {0xb2,      false, false, false, false, false, false, false},   // superscript two: a number, not a digit
        {0xe9,      true,  true,  false, false, false, true,  false},   // e acute
        {0xc9,      true,  true,  false, false, false, false, true},    // E acute
        {0x1c5,     true,  true,  false, false, false, false, true},    // title-case Dz counts as upper case
        {0x3b1,     true,  true,  false, false, false, true,  false},   // alpha
        {0x4e00,    true,  true,  false, false, false, false, false},   // a letter without case
        {0x660,     true,  false, false, false, false, false, false},   // Arabic-Indic zero: a digit, but above 255
        {0xff10,    true,  false, false, false, false, false, false},   // full-width zero
        {0xd800,    false, false, false, false, false, false, false},   // a lone surrogate unit
        {0x110000,  false, false, false, false, false, false, false},   // beyond Unicode
        {0xffffffff,false, false, false, false, false, false, false},
    };
    IUnicodeUtilities* u = GetUnicodeUtilities ();
    ASSERT_NE (u, nullptr);
    for (const auto& c : cases)
    {
        // Tags each failure inside the loop with the unit in hex, since the expectation itself
        // would not say which row failed.
        SCOPED_TRACE (testing::Message () << "unit 0x" << std::hex << c.unit);
        EXPECT_EQ (u->isAlphaNumeric (c.unit), c.alnum);
        EXPECT_EQ (u->isLetter (c.unit), c.letter);
        EXPECT_EQ (u->isWhitespace (c.unit), c.space);
        EXPECT_EQ (u->isDigit (c.unit), c.digit);
        EXPECT_EQ (u->isASCII (c.unit), c.ascii);
        EXPECT_EQ (u->isLowercase (c.unit), c.lower);
        EXPECT_EQ (u->isUppercase (c.unit), c.upper);
    }
}

TEST (UnicodeUtilities, DigitsAboveByteRangeAreNeverDigits)
{
    IUnicodeUtilities* u = GetUnicodeUtilities ();
    // Sweeps every 16-bit value from 256 up; the ASSERT stops the test at the first offender and
    // prints it in decimal, instead of logging thousands of failures.
    for (uint32 unit = 256; unit <= 0xffff; unit++)
        ASSERT_FALSE (u->isDigit (unit)) << unit;
}

TEST (UnicodeUtilities, MapsCaseOneUnitAtATime)
{
    struct Case { uint32 unit, lower, upper; };
    // Each row gives the unit, then its lower-case and upper-case mapping; a unit without a
    // one-unit mapping maps to itself, as the sharp s, the surrogate and the out-of-range value
    // show, while 0x1c5 maps both ways, to 0x1c6 and 0x1c4.
    const Case cases[] = {
        {'A', 'a', 'A'},
        {'z', 'z', 'Z'},
        {'5', '5', '5'},
        {0xc9, 0xe9, 0xc9},
        {0xe9, 0xe9, 0xc9},
        {0xdf, 0xdf, 0xdf},       // sharp s has no single-unit upper case
        {0xb5, 0xb5, 0x39c},      // micro sign upper-cases to capital mu
        {0x130, 'i', 0x130},      // dotted capital I: no Turkish rules in the root locale
        {0x1c5, 0x1c6, 0x1c4},
        {0x3a3, 0x3c3, 0x3a3},
        {0xd800, 0xd800, 0xd800},
        {0x110000, 0x110000, 0x110000},
    };
    IUnicodeUtilities* u = GetUnicodeUtilities ();
    for (const auto& c : cases)
    {
        EXPECT_EQ (u->toLowercase (c.unit), c.lower) << std::hex << c.unit;
        EXPECT_EQ (u->toUppercase (c.unit), c.upper) << std::hex << c.unit;
    }
}

TEST (UnicodeUtilities, IgnoresTheProcessLocale)
{
    const char* previous = std::setlocale (LC_ALL, nullptr);
    // setlocale may overwrite the string it returned on its next call, so the name is copied
    // before switching; a null answer falls back to "C".
    std::string saved = previous ? previous : "C";
    bool switched = std::setlocale (LC_ALL, "C.UTF-8") != nullptr;
    IUnicodeUtilities* u = GetUnicodeUtilities ();
    EXPECT_TRUE (u->isLetter (0xe9));
    EXPECT_FALSE (u->isDigit (0x660));
    EXPECT_TRUE (u->isWhitespace (0xa0));
    // The locale is restored before the possible skip, so the process is left as it was either
    // way; without C.UTF-8 the expectations above ran in the old locale.
    std::setlocale (LC_ALL, saved.c_str ());
    if (!switched)
        GTEST_SKIP () << "no C.UTF-8 locale on this machine";
}

TEST (UnicodeUtilities, IsOneSharedObjectUntilTheModuleEnds)
{
    IUnicodeUtilities* first = GetUnicodeUtilities ();
    EXPECT_EQ (GetUnicodeUtilities (), first);
    void* found = nullptr;
    ASSERT_EQ (first->queryInterface (IUnicodeUtilities::iid, &found), kResultOk);
    EXPECT_EQ (found, first);
    // The test pairs the successful query with one release.
    first->release ();

    // Somebody who kept a reference keeps a working object after the module's end.
    first->retain ();
    // Once this call has run, the UnicodeUtilities slot must be empty while the object retained
    // just before keeps answering; the final release answering 0 shows that the retain held its
    // last reference.
    TyxModuleMain (nullptr, 2);
    EXPECT_EQ (Module::singletonSlot (Module::Singleton::UnicodeUtilities), nullptr);
    EXPECT_TRUE (first->isLetter ('x'));
    IUnicodeUtilities* second = GetUnicodeUtilities ();
    ASSERT_NE (second, nullptr);
    EXPECT_TRUE (second->isDigit ('7'));
    EXPECT_EQ (first->release (), 0u);
}

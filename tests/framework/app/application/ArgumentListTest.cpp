/*
 * Checks ArgumentList. decode turns bytes into UTF-16: well-formed UTF-8 sequences become their
 * code points, and every byte that is not part of a valid sequence becomes the code point of the
 * same value. The constructor keeps the arguments in order with the program path first. It gives
 * an empty list for a non-positive count or a null argv, and at answers an empty String outside
 * the list.
 */
#include "app/application/ArgumentList.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

namespace Tyx {
namespace {

using Testing::units;

struct DecodeCase
{
    const char* name;
    const char* input;
    std::u16string expected;
};

TEST (ArgumentList, DecodesUtf8AndKeepsInvalidBytesAsLatin1)
{
    // Each invalid input keeps its bytes one by one. For the cut sequence, 0xC3 becomes U+00C3.
    // For the stray continuation, 0x80 becomes U+0080, and the valid pair after it still decodes
    // to U+00E9.
    const DecodeCase cases[] = {
        {"ascii unchanged", "-startup", u"-startup"},
        {"two-byte letters", "/home/j\xc3\xbcrgen/M\xc3\xbcsik", u"/home/j\u00fcrgen/M\u00fcsik"},
        {"three-byte", "\xe2\x82\xac 5", u"\u20ac 5"},
        {"four-byte as a pair", "\xf0\x9f\x8e\xb5", u"\U0001F3B5"},
        {"lone Latin-1 byte", "caf\xe9", u"caf\u00e9"},
        {"cut sequence", "a\xc3", u"a\u00c3"},
        {"overlong slash", "\xc0\xaf", u"\u00c0\u00af"},
        {"encoded surrogate", "\xed\xa0\x80", u"\u00ed\u00a0\u0080"},
        {"above U+10FFFF", "\xf4\x90\x80\x80", u"\u00f4\u0090\u0080\u0080"},
        {"stray continuation then valid", "\x80\xc3\xa9", u"\u0080\u00e9"},
        {"empty", "", u""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (units (ArgumentList::decode (c.input)), c.expected);
    }
}

TEST (ArgumentList, KeepsOrderWithTheProgramPathFirst)
{
    const char* argv[] = {"/opt/bin/OXcontrolpanel", "-hide", "/tmp/Sz\xc3\xa9ne 1.xml"};
    ArgumentList list (3, argv);
    ASSERT_EQ (list.count, 3);
    EXPECT_EQ (list.arguments[0], String ("/opt/bin/OXcontrolpanel"));
    EXPECT_EQ (list.arguments[1], String ("-hide"));
    EXPECT_EQ (units (list.arguments[2]), u"/tmp/Sz\u00e9ne 1.xml");
    // Index 3 equals count and -1 lies below zero, so both fall outside the list.
    EXPECT_TRUE (list.at (3).isEmpty ());
    EXPECT_TRUE (list.at (-1).isEmpty ());
}

TEST (ArgumentList, ZeroOrNegativeCountsGiveAnEmptyList)
{
    const char* argv[] = {"program"};
    for (int32 n : {0, -1, -100})
    {
        ArgumentList list (n, argv);
        EXPECT_EQ (list.count, 0) << n;
        EXPECT_EQ (list.arguments, nullptr) << n;
    }
    // A null argv also empties the list, even with a positive count.
    ArgumentList none (2, nullptr);
    EXPECT_EQ (none.count, 0);
}

} // namespace
} // namespace Tyx

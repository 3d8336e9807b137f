/*
 * Tests how Variant converts to and from text, how it holds string objects and how it orders
 * values of different types. Cases are tables of variants that are converted or compared, with
 * text checked through the utf8 test helper. Retain counts are read off the string object to show
 * when a variant only borrows the text and when it holds a reference.
 */
#include "tyx/base/Variant.h"
#include "tyx/strings/String.h"
#include "tyx/strings/UnicodeString.h"
#include "tyx/TextLib.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tyx;
using Tyx::Testing::utf8;

namespace {

// Reads the retain count of the string object behind the interface, to see whether a variant took
// a reference.
int32 referenceCountOf (IString* text)
{
    return UnicodeString::fromString (text)->getRetainCount ();
}

} // namespace

struct ToStringCase
{
    const char* name;
    Variant value;
    const char* expected;
};

TEST (VariantText, WritesEveryTypeAsText)
{
    String text ("some text");
    // 0.1 prints with many more digits than its shortest form, while 0.5 and 3.0 come out without
    // trailing zeros or a point; a null string gives empty text and any other object gives
    // [OBJECT].
    const ToStringCase cases[] = {
        {"empty", Variant (), ""},
        {"integer", Variant (int64 (-42)), "-42"},
        {"large integer", Variant (int64 (INT64_MAX)), "9223372036854775807"},
        {"0.1 with all its digits", Variant (0.1), "0.1000000000000000055511151231257827021181583404541"},
        {"0.5", Variant (0.5), "0.5"},
        {"3.0", Variant (3.0), "3"},
        {"string", Variant (text), "some text"},
        {"null string", Variant (static_cast<IString*> (nullptr)), ""},
        {"object", Variant (static_cast<IUnknown*> (text.getText ())), "[OBJECT]"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Starts with text so each case also shows that toString replaces the target's text rather
        // than appending to it.
        String result ("previous");
        EXPECT_TRUE (c.value.toString (result));
        EXPECT_EQ (utf8 (result), c.expected);
    }
}

TEST (VariantText, StringOfAVariantSharesItsText)
{
    String text ("abc");
    Variant borrowed (text);
    EXPECT_EQ (borrowed.getTypeWord (), Variant::kString);
    // Made from a String alone, the variant borrows the text: the count stays 1 and its type word
    // is kString alone.
    EXPECT_EQ (referenceCountOf (text.getText ()), 1);
    {
        // The true argument makes the variant hold a reference, adding kShared to its type and
        // raising the count to 2 until it is destroyed.
        Variant held (text, true);
        EXPECT_EQ (held.getTypeWord (), Variant::kString | Variant::kShared);
        EXPECT_EQ (referenceCountOf (text.getText ()), 2);
    }
    EXPECT_EQ (referenceCountOf (text.getText ()), 1);
}

TEST (VariantText, FromStringHoldsTheTextItKeeps)
{
    Variant number;
    number.fromString (String ("42"));
    EXPECT_TRUE (number.isInt ());
    EXPECT_EQ (number.getInt (), 42);

    String source ("not a number");
    Variant text;
    text.fromString (source);
    ASSERT_TRUE (text.isString ());
    EXPECT_TRUE (text.isShared ());
    source.appendASCII (" any more");                       // changing the source clones its text
    EXPECT_EQ (utf8 (text.getString ()), "not a number");
}

struct MixedOrderCase
{
    const char* name;
    Variant a;
    Variant b;
    bool equal;
    bool greater;
    bool less;
};

TEST (VariantText, OrdersValuesOfMixedTypes)
{
    String a ("a"), otherA ("a"), b ("b"), upperA ("A"), emptied ("x"), none;
    emptied.remove (0, 1);
    // Integer 3 and double 3.0 are neither equal nor ordered either way, so == and < cannot stand
    // in for each other; strings rank above integers and doubles and compare by code unit, so "A"
    // sorts before "a", and a null string equals an empty one.
    const MixedOrderCase cases[] = {
        {"integer and equal double", Variant (int64 (3)), Variant (3.0), false, false, false},
        {"integer and larger double", Variant (int64 (3)), Variant (3.5), false, false, true},
        {"string above integer", Variant (a), Variant (int64 (5)), false, true, false},
        {"integer below string", Variant (int64 (5)), Variant (a), false, false, true},
        {"strings", Variant (a), Variant (b), false, false, true},
        {"strings by code units", Variant (upperA), Variant (a), false, false, true},
        {"equal texts in two objects", Variant (a), Variant (otherA), true, false, false},
        {"two empty texts", Variant (none), Variant (emptied), true, false, false},
        {"null and empty text", Variant (static_cast<IString*> (nullptr)), Variant (none), true, false, false},
        {"double and string", Variant (1.0), Variant (a), false, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.a == c.b, c.equal);
        EXPECT_EQ (c.a > c.b, c.greater);
        EXPECT_EQ (c.a < c.b, c.less);
    }
}

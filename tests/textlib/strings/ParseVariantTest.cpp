/*
 * Checks ParseVariantString, which turns a String into an integer or a double. Failing both, it
 * leaves a Variant that borrows the String's own text. Variant::fromString, by contrast, keeps a
 * reference of its own. A table of texts covers signs, leading zeros, exponents, the int64 limits
 * and overflowing values, each with the type and value it must yield. Two further tests follow
 * reference counts: one shows the value a Variant held before is released, the other that
 * fromString's text outlives the String it came from.
 */
#include "tyx/TextLib.h"
#include "tyx/base/Variant.h"
#include "tyx/strings/String.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace Tyx;

namespace {

// One expected outcome: the text to parse, the Variant type it must give and the value that type
// reads; the field the type does not use is left 0.
struct ParseCase
{
    const char* text;
    uint16 type;
    int64 integer;      // for integers
    double number;      // for doubles
};

} // namespace

TEST (ParseVariantString, PicksIntegerDoubleOrText)
{
    // In these cases a sign after the digits ends the integer and the rest is dropped. Any other
    // trailing character, a space or a second point makes the whole text a string. Values beyond
    // the int64 range and doubles beyond the double range also become strings rather than wrapping
    // or turning infinite.
    const ParseCase cases[] = {
        {"42", Variant::kInt, 42, 0},
        {"+5", Variant::kInt, 5, 0},
        {"-0", Variant::kInt, 0, 0},
        {"007", Variant::kInt, 7, 0},
        {"1-2", Variant::kInt, 1, 0},               // the integer reading stops at the sign
        {"12-", Variant::kInt, 12, 0},
        {"9223372036854775807", Variant::kInt, INT64_MAX, 0},
        {"-9223372036854775808", Variant::kInt, INT64_MIN, 0},
        {"-3.5", Variant::kFloat, 0, -3.5},
        {"1e5", Variant::kFloat, 0, 100000.0},
        {"2.5E-1", Variant::kFloat, 0, 0.25},
        {".5", Variant::kFloat, 0, 0.5},
        {"3.", Variant::kFloat, 0, 3.0},
        {"1e+2", Variant::kFloat, 0, 100.0},
        {"1.2.3", Variant::kString, 0, 0},
        {"12abc", Variant::kString, 0, 0},
        {" 1", Variant::kString, 0, 0},
        {"1 ", Variant::kString, 0, 0},
        {"+-+1", Variant::kString, 0, 0},           // three signs
        {"-", Variant::kString, 0, 0},
        {".", Variant::kString, 0, 0},
        {"e", Variant::kString, 0, 0},
        {"--1", Variant::kString, 0, 0},
        {"1,5", Variant::kString, 0, 0},
        {"0x10", Variant::kString, 0, 0},
        {"9223372036854775808", Variant::kString, 0, 0},       // one past the largest: not wrapped
        {"-9223372036854775809", Variant::kString, 0, 0},
        {"123456789012345678901234567890", Variant::kString, 0, 0},
        {"1-99999999999999999999", Variant::kInt, 1, 0},       // only the part read counts
        {"1e999", Variant::kString, 0, 0},                      // does not fit a double
        {"-1e999", Variant::kString, 0, 0},
    };
    for (const auto& c : cases)
    {
        String text (c.text);
        // The Variant starts as the integer 99, so a parse that stored nothing would leave a wrong
        // type or value behind.
        Variant v (int64 (99));
        ASSERT_EQ (ParseVariantString (v, text), kResultOk) << c.text;
        ASSERT_EQ (v.getType (), c.type) << c.text;
        if (c.type == Variant::kInt)
            EXPECT_EQ (v.getInt (), c.integer) << c.text;
        else if (c.type == Variant::kFloat)
            EXPECT_DOUBLE_EQ (v.getFloat (), c.number) << c.text;
        else
        {
            // The text itself, borrowed: the type word has no shared bit.
            EXPECT_EQ (v.getTypeWord (), Variant::kString) << c.text;
            // The pointer equals the String's own IString, so the Variant refers to the caller's
            // text rather than to a copy.
            EXPECT_EQ (v.getString (), text.getText ()) << c.text;
        }
    }
}

TEST (ParseVariantString, EmptyTextBorrowsTheEmptyText)
{
    String empty;
    Variant v (1.5);
    EXPECT_EQ (ParseVariantString (v, empty), kResultOk);
    EXPECT_EQ (v.getTypeWord (), Variant::kString);
    // Even the empty String's text is borrowed, not swapped for another empty text.
    EXPECT_EQ (v.getString (), empty.getText ());
}

TEST (ParseVariantString, ReleasesWhatTheVariantHeldBefore)
{
    String held ("held");
    // retain returns the count after adding one, so subtracting 1 reads the count as it was; the
    // release right after undoes the probe.
    int32 before = static_cast<int32> (held.getText ()->retain ()) - 1;
    held.getText ()->release ();

    Variant v (held, true);     // owns a reference
    // Parsing into v must release the reference the Variant took at construction, which brings the
    // count back to where it was.
    ParseVariantString (v, String ("7"));
    EXPECT_EQ (v.getInt (), 7);
    int32 after = static_cast<int32> (held.getText ()->retain ()) - 1;
    held.getText ()->release ();
    EXPECT_EQ (after, before);
}

TEST (ParseVariantString, FromStringHoldsItsOwnReference)
{
    Variant v;
    {
        String text ("not a number");
        // text is destroyed at the end of the block, so the checks below pass only if fromString
        // took its own reference.
        v.fromString (text);
    }
    ASSERT_TRUE (v.isString ());
    EXPECT_TRUE (v.isShared ());
    EXPECT_TRUE (String (v.getString ()) == "not a number");
}

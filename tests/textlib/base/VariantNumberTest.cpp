/*
 * Tests Variant's comparison across number types, how it holds or borrows objects, how it compares
 * objects, and the range checks of toInt32. The tables give each case's expected results, and the
 * mirrored check requires that swapping the sides swaps greater and less.
 */
#include "tyx/base/Unknown.h"
#include "tyx/base/Variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

using namespace Tyx;

namespace {

// A plain reference-counted object with nothing added, to be stored in variants.
struct Object : Unknown
{
};

struct OrderCase
{
    Variant a;
    Variant b;
    // Equal needs the same type as well as the same value, as the 3 and 3.0 row shows.
    bool equal;
    bool greater;
    bool less;
    const char* what;
};

} // namespace

TEST (Variant, OrdersNumbersAcrossTypes)
{
    const OrderCase cases[] = {
        {Variant (int64 (3)), Variant (3.0), false, false, false, "integer 3 and double 3.0: types differ, values tie"},
        {Variant (int64 (4)), Variant (3.5), false, true, false, "integer compared as double"},
        {Variant (2.5), Variant (int64 (3)), false, false, true, "double compared with integer"},
        {Variant (int64 (-1)), Variant (int64 (1)), false, false, true, "signed integers"},
        {Variant (), Variant (int64 (0)), false, false, false, "empty and zero differ in type only"},
        {Variant (), Variant (0.5), false, false, true, "empty counts as 0.0 against a double"},
        {Variant (), Variant (), true, false, false, "two empties"},
        {Variant (1.5), Variant (1.5), true, false, false, "equal doubles"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (c.a == c.b, c.equal) << c.what;
        EXPECT_EQ (c.a > c.b, c.greater) << c.what;
        EXPECT_EQ (c.a < c.b, c.less) << c.what;
        // b > a must agree with a < b for every row.
        EXPECT_EQ (c.b > c.a, c.less) << c.what << " (mirrored)";
    }
}

TEST (Variant, OwnsOnlyWhatItShares)
{
    AutoPtr<Object> object (new Object);
    {
        // Without a second argument the variant borrows: no reference is taken.
        Variant borrowed (static_cast<IUnknown*> (object.get ()));
        EXPECT_EQ (object->getRetainCount (), 1);
        Variant copy (borrowed);
        // A copy of a borrowed value borrows too.
        EXPECT_EQ (object->getRetainCount (), 1);
        borrowed.clear ();                              // a borrowed object is not released
        EXPECT_EQ (object->getRetainCount (), 1);
        EXPECT_TRUE (borrowed.isEmpty ());
    }
    {
        // With true the variant takes a reference of its own.
        Variant held (static_cast<IUnknown*> (object.get ()), true);
        EXPECT_EQ (object->getRetainCount (), 2);
        Variant copy (held);                            // a copy of a held value holds its own reference
        EXPECT_EQ (object->getRetainCount (), 3);
        copy = Variant (int64 (5));
        // Assigning a number gives up the copy's reference.
        EXPECT_EQ (object->getRetainCount (), 2);
        held.share ();                                  // already shared: nothing more
        EXPECT_EQ (object->getRetainCount (), 2);
    }
    // Both holding variants are gone, leaving only the test's reference.
    EXPECT_EQ (object->getRetainCount (), 1);
}

TEST (Variant, EqualObjectsAreTheSamePointerAndObjectsOrderByAddress)
{
    // Stack objects serve here because borrowing variants never release them.
    Object first, second;
    Variant a (static_cast<IUnknown*> (&first));
    Variant b (static_cast<IUnknown*> (&second));
    EXPECT_TRUE (a == Variant (static_cast<IUnknown*> (&first)));
    EXPECT_FALSE (a == b);
    // Two distinct objects order one way or the other: exactly one of greater and less holds.
    EXPECT_NE (a > b, a < b);
}

TEST (Variant, ToInt32TakesOnlyNumbersAnIntegerCanHold)
{
    // result starts at 0, so each failing row expects it still to read 0.
    struct Case { Variant value; bool fits; int32 result; const char* what; };
    // A double is truncated toward zero first: 2147483647.9 becomes INT32_MAX, while 2147483648.0
    // is one past it and fails.
    const Case cases[] = {
        {Variant (int32 (-7)), true, -7, "integer"},
        {Variant (int64 (1) << 31), false, 0, "integer beyond 32 bits"},
        {Variant (-(int64 (1) << 31)), true, INT32_MIN, "the smallest"},
        {Variant (2147483647.9), true, INT32_MAX, "truncated to the largest"},
        {Variant (2147483648.0), false, 0, "one beyond"},
        {Variant (-2147483648.9), true, INT32_MIN, "truncated toward zero to the smallest"},
        {Variant (-2147483649.0), false, 0, "one below"},
        {Variant (-0.9), true, 0, "toward zero"},
        {Variant (1e300), false, 0, "huge"},
        {Variant (std::numeric_limits<double>::infinity ()), false, 0, "infinite"},
        {Variant (std::nan ("")), false, 0, "not a number"},
        {Variant (), false, 0, "empty"},
    };
    for (const auto& c : cases)
    {
        int32 result = 0;
        EXPECT_EQ (c.value.toInt32 (result), c.fits) << c.what;
        EXPECT_EQ (result, c.result) << c.what;
    }
}

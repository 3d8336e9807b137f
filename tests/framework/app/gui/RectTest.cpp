/*
 * Tests Rect and Point geometry: size and emptiness, intersecting and bounding, joining and
 * moving, alignment and centring, proportional fitting, normalizing, and clamping of points and
 * sizes. Rectangles are built as left, top, right, bottom. The PrintTo overloads give readable
 * values in failure messages. Most tests are case tables whose expected values are traced in the
 * comments.
 */
#include "tyx/app/gui/Rect.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

namespace Tyx {

void PrintTo (const Rect& r, std::ostream* out)
{
    *out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

void PrintTo (const Point& p, std::ostream* out)
{
    *out << "(" << p.x << ", " << p.y << ")";
}

} // namespace Tyx

using namespace Tyx;

TEST (Rect, SizesAndEmptiness)
{
    // Width is right minus left, 12 - 2 = 10; height is 8 - 3 = 5.
    EXPECT_EQ (Rect (2, 3, 12, 8).getWidth (), 10);
    EXPECT_EQ (Rect (2, 3, 12, 8).getHeight (), 5);
    EXPECT_FALSE (Rect (0, 0, 1, 1).isEmpty ());
    // Zero width counts as empty, and so does a negative width: 5 to 2 below.
    EXPECT_TRUE (Rect (0, 0, 0, 5).isEmpty ());
    EXPECT_TRUE (Rect (5, 0, 2, 5).isEmpty ());
}

TEST (Rect, IntersectClipsAndSaysWhetherAnythingIsLeft)
{
    struct Case
    {
        const char* name;
        Rect a;
        Rect b;
        bool result;
        Rect expected;
    };
    // Intersecting takes the larger left and the smaller right first. For "apart horizontally"
    // that gives left 20 and right 10, so it returns false before touching top and bottom.
    // Touching edges give left 10 and right 10, which is empty and also false.
    const Case cases[] = {
        {"overlap", Rect (0, 0, 10, 10), Rect (5, 5, 20, 20), true, Rect (5, 5, 10, 10)},
        {"inside", Rect (0, 0, 10, 10), Rect (2, 3, 4, 5), true, Rect (2, 3, 4, 5)},
        // A horizontal miss answers at once: top and bottom stay as they were.
        {"apart horizontally", Rect (0, 0, 10, 10), Rect (20, 5, 30, 8), false, Rect (20, 0, 10, 10)},
        {"touching edges", Rect (0, 0, 10, 10), Rect (10, 0, 20, 10), false, Rect (10, 0, 10, 10)},
        {"apart vertically", Rect (0, 0, 10, 10), Rect (0, 20, 10, 30), false, Rect (0, 20, 10, 10)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Rect r = c.a;
        EXPECT_EQ (r.intersect (c.b), c.result);
        EXPECT_EQ (r, c.expected);
    }
}

TEST (Rect, BoundJoinAndMove)
{
    Rect bounded (0, 0, 10, 10);
    // Bound takes the larger left and top and the smaller right and bottom, with no check: (20,
    // 20, 10, 10) comes out inverted.
    bounded.bound (Rect (20, 20, 30, 30));             // no test: the clipping as it comes
    EXPECT_EQ (bounded, Rect (20, 20, 10, 10));

    Rect joined (5, 5, 10, 10);
    joined.join (Rect (0, 8, 3, 20));
    EXPECT_EQ (joined, Rect (0, 5, 10, 20));
    Rect withEmpty (5, 5, 10, 10);
    withEmpty.join (Rect ());                           // an empty rectangle counts like any other
    // The default Rect is all zeros, so joining with it pulls left and top down to 0.
    EXPECT_EQ (withEmpty, Rect (0, 0, 10, 10));

    Rect moved (3, 4, 13, 24);
    // moveTo keeps the size of 10 by 20 and puts the top left corner at the point.
    moved.moveTo (Point (-5, 100));
    EXPECT_EQ (moved, Rect (-5, 100, 5, 120));
}

TEST (Rect, CentreAndAlign)
{
    struct Case
    {
        const char* name;
        Rect r;
        int32 alignment;
        Rect expected;
    };
    const Rect other (0, 0, 10, 20);
    // Centring subtracts half the size, truncated, from the other's centre. Width 3 in 0..10 gives
    // 5 - 1 = 4 to 7; height 4 in 0..20 gives 10 - 2 = 8 to 12. kRight alone also centres
    // vertically, while 0x33 moves neither axis.
    const Case cases[] = {
        {"centre of width 3 in width 10", Rect (0, 0, 3, 4), Rect::kHCenter | Rect::kVCenter, Rect (4, 8, 7, 12)},
        {"left and top", Rect (5, 5, 8, 9), Rect::kLeft | Rect::kTop, Rect (0, 0, 3, 4)},
        {"0x21: left and bottom", Rect (5, 5, 8, 9), 0x21, Rect (0, 16, 3, 20)},
        {"right, centred vertically", Rect (0, 0, 3, 4), Rect::kRight, Rect (7, 8, 10, 12)},
        {"unknown rules leave both axes", Rect (5, 5, 8, 9), 0x33, Rect (5, 5, 8, 9)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Rect r = c.r;
        r.align (other, c.alignment);
        EXPECT_EQ (r, c.expected);
    }
    // Halves truncate towards zero: a width of -3 counts as -1, not -2.
    Rect odd (0, 0, -3, 0);
    // The centre is 5 and half of -3 is -1, so left is 6, and right is 6 + (-3) = 3.
    odd.centerH (Rect (0, 0, 10, 0));
    EXPECT_EQ (odd, Rect (6, 0, 3, 0));
    Rect vertical (0, 0, 0, 5);
    vertical.centerV (Rect (0, 10, 0, 20));
    // The centre of 10..20 is 15 and half of 5 is 2, which gives 13 to 18.
    EXPECT_EQ (vertical, Rect (0, 13, 0, 18));
}

TEST (Rect, FitProportional)
{
    struct Case
    {
        const char* name;
        Rect r;
        Rect other;
        Rect expected;
    };
    // The rectangle is scaled to the side of the other that limits it and placed at the other's
    // top left. 200 by 100 into 100 by 300 becomes 100 by 50 at (10, 10). A zero width takes the
    // other's width and keeps its own height. For the large sizes, 100000 * 60000 is about 6e9,
    // more than 32 bits can hold.
    const Case cases[] = {
        {"wide into tall", Rect (0, 0, 200, 100), Rect (10, 10, 110, 310), Rect (10, 10, 110, 60)},
        {"tall into wide", Rect (0, 0, 100, 200), Rect (0, 0, 300, 100), Rect (0, 0, 50, 100)},
        {"zero width takes the other's", Rect (0, 0, 0, 50), Rect (0, 0, 40, 80), Rect (0, 0, 40, 50)},
        {"nothing to take", Rect (3, 3, 3, 3), Rect (7, 8, 7, 8), Rect (7, 8, 7, 8)},
        // Products near the limit of 32 bits must not wrap.
        {"large sizes", Rect (0, 0, 100000, 50000), Rect (0, 0, 60000, 60000), Rect (0, 0, 60000, 30000)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Rect r = c.r;
        r.fitProportional (c.other);
        EXPECT_EQ (r, c.expected);
    }
}

TEST (Rect, NormalizeAndClamp)
{
    // normalize swaps sides so that left ≤ right and top ≤ bottom.
    Rect flipped (10, 20, 0, 5);
    flipped.normalize ();
    EXPECT_EQ (flipped, Rect (0, 5, 10, 20));

    struct Case
    {
        const char* name;
        Point point;
        Point expected;
    };
    const Rect area (10, 10, 20, 20);
    const Case cases[] = {
        {"left of it", Point (2, 15), Point (10, 15)},
        {"right of it", Point (25, 15), Point (20, 15)},
        {"above", Point (15, -3), Point (15, 10)},
        {"below", Point (15, 99), Point (15, 20)},
        {"inside", Point (12, 13), Point (12, 13)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Point p = c.point;
        // Each coordinate is clamped on its own into the area, edges included: 25 becomes 20 and
        // -3 becomes 10.
        area.clampPoint (p);
        EXPECT_EQ (p, c.expected);
    }

    const Rect limits (20, 10, 100, 50);               // width 20..100, height 10..50
    Rect small (5, 5, 10, 8);
    // Too small at 5 by 3, it grows to 20 by 10 while left and top stay put, giving right 25 and
    // bottom 15.
    limits.clampSize (small);
    EXPECT_EQ (small, Rect (5, 5, 25, 15));
    Rect large (0, 0, 300, 300);
    limits.clampSize (large);
    EXPECT_EQ (large, Rect (0, 0, 100, 50));
    Rect fitting (0, 0, 50, 30);
    limits.clampSize (fitting);
    EXPECT_EQ (fitting, Rect (0, 0, 50, 30));
}

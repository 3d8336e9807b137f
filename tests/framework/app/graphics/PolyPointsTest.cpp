/*
 * Tests `PolyPoints`, a point buffer that either grows or has a fixed capacity, and the line and
 * curve helpers that batch points in one and draw each batch to a port. A growing buffer widens by
 * exactly what is added. A fixed buffer refuses a pair of points that doesn't fit whole, and
 * shrinking it keeps the first points. The helpers draw a full batch only when the next point
 * needs the room, and draw the rest on flush. Only the line helper switches anti-aliasing off
 * around its drawing.
 */
#include "app/graphics/DrawCurveHelper.h"
#include "app/graphics/DrawLinesHelper.h"
#include "app/graphics/PolyPoints.h"
#include "framework/app/controls/GuiTestSupport.h"

namespace Tyx {
namespace {

using Testing::callsOf;

using PolyPointHelperTest = Testing::GuiModuleTest;

TEST (PolyPoints, GrowsOnlyWhenAllowedAndByWhatIsAdded)
{
    // Starts with capacity 0: one `add` makes it 1, and the two points of `addLine` make it 3.
    PolyPoints growing (0, true);
    EXPECT_TRUE (growing.add (Point (1, 2)));
    EXPECT_EQ (growing.getCapacity (), 1);
    EXPECT_TRUE (growing.addLine (Point (3, 4), Point (5, 6)));
    EXPECT_EQ (growing.getCapacity (), 3);
    EXPECT_EQ (growing.getCount (), 3);
    EXPECT_EQ (growing.getPoints ()[2], Point (5, 6));

    PolyPoints fixed (3, false);
    EXPECT_TRUE (fixed.add (Point (1, 1)));
    EXPECT_TRUE (fixed.add (Point (2, 2)));
    EXPECT_FALSE (fixed.addLine (Point (3, 3), Point (4, 4)));     // one place left: neither point goes in
    EXPECT_EQ (fixed.getCount (), 2);
    EXPECT_TRUE (fixed.add (Point (3, 3)));
    EXPECT_FALSE (fixed.add (Point (4, 4)));
    EXPECT_EQ (fixed.getCapacity (), 3);
    EXPECT_EQ (fixed.getCount (), 3);
}

TEST (PolyPoints, SmallerCapacityKeepsTheFirstPointsAndCopiesKeepEverything)
{
    const Point list[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
    // Built from a list, the capacity equals the number of points given.
    PolyPoints batch (list, 5, false);
    EXPECT_EQ (batch.getCapacity (), 5);
    EXPECT_EQ (batch.getCount (), 5);

    // The copy is taken before shrinking, and it still holds all five points and the same flags
    // afterwards.
    PolyPoints copy (batch);
    EXPECT_TRUE (batch.setCapacity (2));
    EXPECT_EQ (batch.getCount (), 2);
    EXPECT_EQ (batch.getPoints ()[1], Point (2, 2));

    EXPECT_EQ (copy.getCount (), 5);
    EXPECT_EQ (copy.getFlags (), batch.getFlags ());
    EXPECT_EQ (copy.getPoints ()[4], Point (5, 5));
}

TEST_F (PolyPointHelperTest, LineHelperDrawsEachFullBatchAndTheRestOnFlushInTheModeAskedFor)
{
    AutoPtr<IGraphics> port = newPort ();
    // The test expects this mode to read back as 5.
    port->setMode (kAntiAlias | 0x4);
    Pen pen;
    pen.color = Color (255, 0, 0);
    DrawLinesHelper helper (4, pen);
    for (int32 i = 1; i <= 4; i++)
        helper.add (*port, Point (i, i));
    // The one recorded call is the `setMode` made above.
    EXPECT_EQ (callsOf (port).size (), 1u);     // full, but not drawn before the next point needs the room
    helper.add (*port, Point (5, 5));
    helper.flush (*port);
    helper.flush (*port);                       // nothing left: nothing drawn

    const std::vector<String> calls = callsOf (port);
    // Nine calls: the first `setMode`, then `getMode`, `setMode`, `drawLines` and the restoring
    // `setMode` for each of the two batches. The second flush adds nothing.
    ASSERT_EQ (calls.size (), 9u);
    EXPECT_EQ (calls[1], "getMode 5");
    EXPECT_EQ (calls[2], "setMode 4");          // anti-aliasing off for the lines, the other bits kept
    EXPECT_EQ (calls[3], "drawLines 4 1 1 2 2 3 3 4 4 pen 0 #FF0000 1.00");
    EXPECT_EQ (calls[4], "setMode 5");
    EXPECT_EQ (calls[7], "drawLines 1 5 5 pen 0 #FF0000 1.00");
}

TEST_F (PolyPointHelperTest, LineHelperOfCapacityZeroOrOneStillDrawsEveryLine)
{
    // A buffer of 0 or 1 places cannot hold a line's two points, yet each line is still drawn as
    // its own two-point call.
    for (int32 capacity : {0, 1})
    {
        SCOPED_TRACE (capacity);
        AutoPtr<IGraphics> port = newPort ();
        DrawLinesHelper helper (capacity, Pen ());
        helper.addLine (*port, Point (1, 1), Point (2, 2));
        helper.addLine (*port, Point (3, 3), Point (4, 4));
        helper.add (*port, Point (5, 5));
        helper.flush (*port);
        std::vector<String> lines;
        // Only `drawLines` calls are kept, since the mode calls come between them.
        for (const String& call : callsOf (port))
            if (call.index (String ("drawLines")) == 0)
                lines.push_back (call);
        ASSERT_EQ (lines.size (), 3u);
        EXPECT_EQ (lines[0], "drawLines 2 1 1 2 2 pen 0 #000000 1.00");
        EXPECT_EQ (lines[1], "drawLines 2 3 3 4 4 pen 0 #000000 1.00");
        EXPECT_EQ (lines[2], "drawLines 1 5 5 pen 0 #000000 1.00");
    }
}

TEST_F (PolyPointHelperTest, CurveHelperDrawsWithItsTensionAndLeavesTheModeAlone)
{
    AutoPtr<IGraphics> port = newPort ();
    // Capacity 4 with tension 0.5, which shows up as the last argument of each `drawCurve`.
    DrawCurveHelper helper (4, Pen (), 0.5f);
    helper.addLine (*port, Point (0, 0), Point (1, 1));
    helper.addLine (*port, Point (2, 2), Point (3, 3));
    helper.addLine (*port, Point (4, 4), Point (5, 5));    // the pair does not fit: the batch goes first
    helper.flush (*port);

    const std::vector<String> calls = callsOf (port);
    // Only two calls: unlike the line helper, no `getMode` or `setMode` is recorded.
    ASSERT_EQ (calls.size (), 2u);
    EXPECT_EQ (calls[0], "drawCurve 4 0 0 1 1 2 2 3 3 pen 0 #000000 1.00 0.50");
    EXPECT_EQ (calls[1], "drawCurve 2 4 4 5 5 pen 0 #000000 1.00 0.50");
}

} // namespace
} // namespace Tyx

/*
 * Tests that a solid drawable fills only the part of its target inside the clip, and that an image
 * drawable paints at the target corner. `drawInto` wraps a fresh recording port, the target and
 * the clip in `DrawArgs`, draws once, and returns the calls the port recorded. Each test then
 * checks those strings, the opacity, the colour and the retain counts.
 */
#include "app/graphics/ImageDrawable.h"
#include "app/graphics/SolidDrawable.h"
#include "framework/app/controls/GuiTestSupport.h"

namespace Tyx {
namespace {

using Testing::callsOf;

class DrawablesTest : public Testing::GuiModuleTest
{
protected:
    // Each call gets its own port, so the returned list holds only this draw's calls. `args`
    // points at `target` and `clip`, which live only until this method returns.
    std::vector<String> drawInto (IDrawable& drawable, const Rect& target, const Rect& clip)
    {
        AutoPtr<IGraphics> port = newPort ();
        DrawArgs args;
        args.graphics = port;
        args.target = &target;
        args.clip = &clip;
        drawable.draw (args);
        return callsOf (port);
    }
};

TEST_F (DrawablesTest, SolidDrawableFillsOnlyWhatLiesInsideTheClip)
{
    SolidBrush brush;
    brush.style = 7;     // the drawable keeps only the colour
    brush.color = Color (0, 0, 255);
    auto drawable = makeAuto<SolidDrawable> (brush, 0.5f);
    EXPECT_EQ (drawable->getOpacity (), 0.5f);

    // The target (0,0,100,50) and clip (80,40,200,200) overlap in (80,40,100,50), and that overlap
    // is exactly what gets filled.
    const std::vector<String> clipped = drawInto (*drawable, Rect (0, 0, 100, 50), Rect (80, 40, 200, 200));
    ASSERT_EQ (clipped.size (), 1u);
    EXPECT_EQ (clipped[0], "fillRect 80 40 100 50 brush 0 #0000FF");

    // Clips that only touch the target's right or bottom edge leave no overlap, so no fill call is
    // recorded.
    EXPECT_TRUE (drawInto (*drawable, Rect (0, 0, 100, 50), Rect (100, 0, 200, 50)).empty ());
    EXPECT_TRUE (drawInto (*drawable, Rect (0, 0, 100, 50), Rect (0, 50, 100, 60)).empty ());
}

TEST_F (DrawablesTest, OpacityTakenFromTheColourLeavesTheFillOpaque)
{
    SolidBrush brush;
    brush.color = Color (10, 20, 30, 178);
    SolidDrawable drawable (brush);
    drawable.takeOpacityFromColor ();
    // The colour's alpha of 178 becomes the opacity 178/255 ≈ 0.698, and the brush's alpha is
    // raised to 255.
    EXPECT_NEAR (drawable.getOpacity (), 0.698f, 0.0005f);
    EXPECT_EQ (drawable.getBrush ().color, Color (10, 20, 30, 255));
}

TEST_F (DrawablesTest, ImageDrawablePaintsAtTheTargetCornerWithItsModeAndAnswersBothInterfaces)
{
    auto image = makeAuto<Testing::TestImage> ("knob", 16, 16);
    auto drawable = makeAuto<ImageDrawable> (image, 3, 0.25f);
    // Two retains: the test's pointer and the drawable's.
    EXPECT_EQ (image->getRetainCount (), 2);
    // The 0.25 given to the constructor is not the opacity; it shows up as the last argument of
    // `drawImage`.
    EXPECT_EQ (drawable->getOpacity (), 1.0f);
    EXPECT_EQ (drawable->getImage (), image.get ());

    // The clip (0,0,1,1) does not overlap the target, yet the image is still drawn at the target's
    // corner (5,6).
    const std::vector<String> calls = drawInto (*drawable, Rect (5, 6, 50, 50), Rect (0, 0, 1, 1));
    ASSERT_EQ (calls.size (), 1u);
    EXPECT_EQ (calls[0], "drawImage knob 5 6 3 0.25");

    UnknownPtr<IDrawable> plain (static_cast<IImageDrawable*> (drawable.get ()));
    UnknownPtr<IImageDrawable> withImage (static_cast<IImageDrawable*> (drawable.get ()));
    // Querying either interface from the same object yields the same address.
    EXPECT_EQ (static_cast<void*> (plain.get ()), static_cast<void*> (withImage.get ()));
    plain.release ();
    withImage.release ();
    drawable.release ();
    // Releasing the drawable gives back its hold on the image.
    EXPECT_EQ (image->getRetainCount (), 1);
}

} // namespace
} // namespace Tyx

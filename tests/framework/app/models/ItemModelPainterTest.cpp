/*
 * Checks the static drawing helpers of ItemModelPainter against the graphics calls they record.
 * Each helper is called on a cell made by cell(), and takeCalls() returns the recorded drawText,
 * fillRect and drawImage lines, which the cases compare word for word. SetUp replaces the theme's
 * metric table, so button, check-box and line sizes come out as fixed numbers. Geometry is checked
 * as rectangles that can be worked out by hand, colour by the logged brush hex, and state by the
 * logged opacity or frame. The last case drives runPopupSelector through the GUI module's
 * recording selector, then again once that class is gone.
 */
#include "ModelTestSupport.h"

#include "app/models/ItemModelPainter.h"
#include "app/params/ListParam.h"
#include "tyx/gui/IPopupSelector.h"
#include "tyx/strings/String.h"

namespace Tyx {
namespace {

using Testing::GuiFixture;
using Testing::TestImage;

class ItemModelPainterTest : public GuiFixture
{
protected:
    void SetUp () override
    {
        GuiFixture::SetUp ();
        // Runs after GuiFixture::SetUp, so these entries replace whatever metrics it set, and the
        // button and check-box sizes below are derived from them.
        theme->metrics = {{1, 4}, {2, 30}, {3, 18}, {5, 12}};
    }
};

TEST_F (ItemModelPainterTest, ATwentyPixelCellSplitsIntoTwoEightPixelLines)
{
    Rect upper, lower;
    // The return value is the split line. The cell 100..120 gives 110, the upper line runs
    // 102..110 and the lower 110..118, each eight pixels high, with two pixels left above and
    // below.
    EXPECT_EQ (ItemModelPainter::splitTwoLines (upper, lower, cell (Rect (5, 100, 95, 120))), 110);
    EXPECT_EQ (upper, Rect (5, 102, 95, 110));
    EXPECT_EQ (lower, Rect (5, 110, 95, 118));

    // The first text in bold in the upper line, the second plain below; an empty text is skipped.
    ItemModelPainter::drawTwoLines (cell (Rect (5, 100, 95, 120)), String ("Kick"), String ("In 1"), true);
    // An empty first text draws no bold line, so only the plain "In 2" appears, still in the lower
    // half, and the log holds three entries rather than four.
    ItemModelPainter::drawTwoLines (cell (Rect (5, 100, 95, 120)), String (), String ("In 2"), true);
    const std::vector<std::string> expected = {
        "drawText 5 102 95 110 brush 0 #FF0000 1 Face 10.00 \"Kick\"",
        "drawText 5 110 95 118 brush 0 #FF0000 1 Face 10.00 \"In 1\"",
        "drawText 5 110 95 118 brush 0 #FF0000 1 Face 10.00 \"In 2\"",
    };
    EXPECT_EQ (takeCalls (), expected);
}

TEST_F (ItemModelPainterTest, ButtonsTakeTheTextWidthWithPaddingAndAtLeastTheMinimumWidth)
{
    Rect button;
    ItemModelPainter::measureButton (button, cell (Rect (0, 0, 100, 40)), String ());
    EXPECT_EQ (button, Rect (35, 11, 65, 29)) << "metric 2 wide, metric 3 high, centred";

    // "Remove" is 6 units of 6 pixels in the headless metric: 36 + 2 x 4.
    ItemModelPainter::measureButton (button, cell (Rect (0, 0, 100, 40)), String ("Remove"));
    // Centring a 44-pixel button in 100 pixels gives 28..72; the height stays 18, at 11..29.
    EXPECT_EQ (button, Rect (28, 11, 72, 29));

    // An empty label draws only the frame, so these two calls give three lines: a frame, a frame,
    // then the label in the normal text brush.
    ItemModelPainter::drawButton (cell (Rect (0, 0, 100, 40)), String (), false);
    ItemModelPainter::drawButton (cell (Rect (0, 0, 100, 40)), String ("Remove"), true);
    const std::vector<std::string> calls = takeCalls ();
    ASSERT_EQ (calls.size (), 3u);
    // The frame is logged as a drawText naming the frame rectangle and a state number: the call
    // with false logs 3 and the one with true logs 0.
    EXPECT_EQ (calls[0], "drawText 35 11 65 29 brush 0 #000000 0 painter 11.00 \"buttonFrame 35 11 65 29 3\"");
    EXPECT_EQ (calls[1], "drawText 28 11 72 29 brush 0 #000000 0 painter 11.00 \"buttonFrame 28 11 72 29 0\"");
    EXPECT_EQ (calls[2], "drawText 28 11 72 29 brush 0 #FF0000 0 Face 10.00 \"Remove\"");
}

TEST_F (ItemModelPainterTest, DisabledTextIsDrawnAtAlpha127WhateverTheStyleGives)
{
    // Each case pairs a style brush and an enabled flag with the colour that getTextColor must
    // give.
    struct Case
    {
        const char* name;
        SolidBrush brush;
        bool enabled;
        Color expected;
    };
    // Brush kind 0 keeps its RGB and has its alpha replaced by 255 or 127, while any other kind
    // falls back to black with that same alpha, so the brush's own alpha never reaches the result.
    const Case cases[] = {
        {"plain colour", {0, Color (10, 20, 30, 40)}, true, Color (10, 20, 30, 255)},
        {"plain colour, disabled", {0, Color (10, 20, 30, 200)}, false, Color (10, 20, 30, 127)},
        {"another brush kind", {1, Color (10, 20, 30)}, true, Color (0, 0, 0, 255)},
        {"another brush kind, disabled", {1, Color (10, 20, 30)}, false, Color (0, 0, 0, 127)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ItemDrawInfo info = cell (Rect (0, 0, 50, 20));
        info.style.textBrush = c.brush;
        Color color;
        ItemModelPainter::getTextColor (color, info, c.enabled);
        EXPECT_EQ (color, c.expected);
    }

    // drawText and drawTruncatedText pass the enabled flag through the same rule, so the red text
    // of these cells is logged as #FF00007F.
    ItemModelPainter::drawText (cell (Rect (0, 0, 50, 20)), String ("Off"), 2, false, FontDescription::kItalic);
    // At six pixels per character a 30-pixel cell holds five characters, so "Overheads" is cut to
    // "Ov...".
    ItemModelPainter::drawTruncatedText (cell (Rect (0, 0, 30, 20)), String ("Overheads"), false);
    const std::vector<std::string> expected = {
        "drawText 0 0 50 20 brush 0 #FF00007F 2 Face 10.00 \"Off\"",
        "drawText 0 0 30 20 brush 0 #FF00007F 1 Face 10.00 \"Ov...\"",
    };
    EXPECT_EQ (takeCalls (), expected);
}

TEST_F (ItemModelPainterTest, BarsFillTheirShareOfTheInsetRectangleAndSkipEmptyParts)
{
    const Color background (0, 0, 255);
    const Color bar (0, 255, 0);
    // Bars are inset by 2 on every side, so the vertical one spans 2..98, 96 pixels. A quarter of
    // that is 24, filled from the bottom at 74..98, with the background above at 2..74.
    ItemModelPainter::drawVerticalBar (*graphics, Rect (0, 0, 10, 100), background, bar, 2, 0.25f);
    // Horizontal bars fill from the left: half of 96 is 48, so the bar covers 2..50 and the
    // background 50..98. In each call the bar is logged before the background.
    ItemModelPainter::drawHorizontalBar (*graphics, Rect (0, 0, 100, 10), background, bar, 2, 0.5f);
    // At 0 only the background is filled, at 1 only the bar, and 7 behaves like 1, so each of
    // these three calls logs a single fillRect.
    ItemModelPainter::drawVerticalBar (*graphics, Rect (0, 0, 10, 100), background, bar, 2, 0.f);
    ItemModelPainter::drawHorizontalBar (*graphics, Rect (0, 0, 100, 10), background, bar, 2, 1.f);
    ItemModelPainter::drawHorizontalBar (*graphics, Rect (0, 0, 100, 10), background, bar, 2, 7.f);
    const std::vector<std::string> expected = {
        "fillRect 2 74 8 98 brush 0 #00FF00", "fillRect 2 2 8 74 brush 0 #0000FF", "fillRect 2 2 50 8 brush 0 #00FF00",
        "fillRect 50 2 98 8 brush 0 #0000FF", "fillRect 2 2 8 98 brush 0 #0000FF", "fillRect 2 2 98 8 brush 0 #00FF00",
        "fillRect 2 2 98 8 brush 0 #00FF00",
    };
    EXPECT_EQ (takeCalls (), expected);
}

TEST_F (ItemModelPainterTest, CheckBoxesAndIconsAreCentredAndShowTheState)
{
    // A 12-pixel box centred in the 40 by 20 cell sits at 14..26 by 4..16. The two trailing
    // numbers in the logged text change with the two flags.
    ItemModelPainter::drawCheckBox (cell (Rect (0, 0, 40, 20)), true, true);
    ItemModelPainter::drawCheckBox (cell (Rect (0, 20, 40, 40)), false, false);
    auto icon = makeAuto<TestImage> ("icon", 16, 16);
    auto overlay = makeAuto<TestImage> ("link", 6, 4);
    // A 16-pixel icon centred in 40 by 20 starts at 12,2, and the disabled call draws it at 0.50
    // opacity.
    ItemModelPainter::drawIcon (cell (Rect (0, 0, 40, 20)), icon, true);
    ItemModelPainter::drawIcon (cell (Rect (0, 0, 40, 20)), icon, false);
    // The 6 by 4 overlay goes to the icon's lower right corner, 12+16-6=22 and 2+16-4=14. It keeps
    // full opacity even though the disabled icon beneath it is halved.
    ItemModelPainter::drawIconWithOverlay (cell (Rect (0, 0, 40, 20)), icon, overlay, false);
    // A null icon adds no line to the log.
    ItemModelPainter::drawIcon (cell (Rect (0, 0, 40, 20)), nullptr, true);
    const std::vector<std::string> expected = {
        "drawText 14 4 26 16 brush 0 #000000 0 painter 11.00 \"checkBox 14 4 26 16 3 0\"",
        "drawText 14 24 26 36 brush 0 #000000 0 painter 11.00 \"checkBox 14 24 26 36 2 3\"",
        "drawImage icon 12 2 0 1.00",
        "drawImage icon 12 2 0 0.50",
        "drawImage icon 12 2 0 0.50",
        "drawImage link 22 14 0 1.00",
    };
    EXPECT_EQ (takeCalls (), expected);
}

TEST_F (ItemModelPainterTest, ImageFramesAreChosenByStateAndCentred)
{
    auto strip = makeAuto<Testing::FakeFilmstrip> ();
    // The enabled call logs frame 1 and the disabled call frame 0, both centred at 10,5.
    ItemModelPainter::drawImageFrame (cell (Rect (0, 0, 40, 20)), strip, true);
    ItemModelPainter::drawImageFrame (cell (Rect (0, 0, 40, 20)), strip, false);
    strip->setCurrentFrame (2);
    // Even with the strip's current frame set to 2, drawing it as an enabled icon logs frame 0,
    // and the null overlay adds nothing.
    ItemModelPainter::drawIconWithOverlay (cell (Rect (0, 0, 40, 20)), strip, nullptr, true);
    const std::vector<std::string> expected = {
        "drawImage strip@1 10 5 0 1.00",
        "drawImage strip@0 10 5 0 1.00",
        "drawImage strip@0 10 5 0 1.00",
    };
    EXPECT_EQ (takeCalls (), expected);
}

TEST_F (ItemModelPainterTest, ThePopUpSelectorOpensBelowTheCellAndReportsTheChoice)
{
    AutoPtr<IPopupSelectorRecorder> popups = createInstance<IPopupSelectorRecorder> (kPopupSelectorClass);
    ASSERT_TRUE (popups);
    // Clears any popups recorded earlier, so the counts and indices below start from zero.
    popups->clearPopups ();
    auto source = makeAuto<ListParam> (CString ("source"));
    for (const char* entry : {"Off", "Aux 1", "Aux 2"})
        source->appendString (String (entry), -1);

    // The queued answer 2 is used by the next popup: it picks "Aux 2" and runPopupSelector returns
    // true. The second call has no answer queued, so it returns false and the value stays 2.
    popups->queueAnswer (2);
    EXPECT_TRUE (ItemModelPainter::runPopupSelector (source, cell (Rect (10, 40, 90, 60))));
    EXPECT_EQ (source->getValue ().getInt (), 2);
    EXPECT_FALSE (ItemModelPainter::runPopupSelector (source, cell (Rect (10, 40, 90, 60)))) << "closed unchosen";
    EXPECT_EQ (source->getValue ().getInt (), 2);

    ASSERT_EQ (popups->countPopups (), 2);
    PopupRecord record;
    ASSERT_TRUE (popups->getPopup (0, record));
    EXPECT_EQ (record.parameter, "source");
    // The popup opens at the cell's left edge and bottom, 10 and 60, and both limit coordinates
    // are 0x7FFF.
    EXPECT_EQ (record.position.x, 10);
    EXPECT_EQ (record.position.y, 60);
    EXPECT_EQ (record.limit.x, 0x7FFF);
    EXPECT_EQ (record.limit.y, 0x7FFF);
    EXPECT_TRUE (record.hadView);
    EXPECT_TRUE (record.hadTheme);
    popups->clearPopups ();

    // Without the GUI module's selector class there is nothing to show.
    ASSERT_EQ (TyxModuleMain (nullptr, 2), 1);
    EXPECT_FALSE (ItemModelPainter::runPopupSelector (source, cell (Rect (10, 40, 90, 60))));
}

} // namespace
} // namespace Tyx

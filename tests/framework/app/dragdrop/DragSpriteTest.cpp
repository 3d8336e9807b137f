/*
 * Tests DragSpriteBuilder and StandardSpriteDrawable. The tests cover how lines are ordered by
 * key, how header, icon and text lines are laid out, how text is replaced in a live sprite, what
 * is drawn into a recording port, and how a theme's "Standard.Sprite" style sets fonts, colours
 * and gaps. The fixture gives each test a container view and two 16 by 16 test images; textsOf
 * lists a drawable's texts in item order. loadSpriteTheme writes a theme into a temporary folder,
 * loads it and sets it on the view, so a builder made on that view reads the style. Expected draw
 * calls are compared as the strings that callsOf returns.
 */
#include "app/controls/ViewBox.h"
#include "app/dragdrop/DragSpriteBuilder.h"
#include "app/graphics/SolidDrawable.h"
#include "core/url/Url.h"
#include "framework/app/controls/GuiTestSupport.h"
#include "support/TempFolder.h"
#include "tyx/gui/ITheme.h"
#include "tyx/gui/IThemeManager.h"
#include "tyx/gui/IView.h"

#include <filesystem>
#include <vector>

namespace Tyx {
namespace {

using Testing::callsOf;
using Testing::TestImage;

/// A builder on a view of its own; the default font is 11 points: 6.6 pixels a character, 14 a line.
class DragSpriteTest : public Testing::GuiModuleTest
{
protected:
    AutoPtr<IView> view;
    AutoPtr<TestImage> fileIcon = makeAuto<TestImage> ("file", 16, 16);
    AutoPtr<TestImage> otherIcon = makeAuto<TestImage> ("other", 16, 16);

    void SetUp () override
    {
        GuiModuleTest::SetUp ();
        view = Testing::makeGuiObject<IView> (kContainerViewClass);
    }
    void TearDown () override
    {
        view.release ();
        GuiModuleTest::TearDown ();
    }

    // Reads the items in index order, which is their order after sorting.
    static std::vector<String> textsOf (const StandardSpriteDrawable& drawable)
    {
        std::vector<String> texts;
        for (int32 i = 0; i < drawable.countItems (); i++)
            texts.push_back (drawable.getItem (i)->getText ());
        return texts;
    }
};

TEST_F (DragSpriteTest, LinesKeepTheOrderOfTheirKeysAndOfTheirAdding)
{
    DragSpriteBuilder builder (view);
    // Lines are sorted by order, ascending; lines with the same order keep the order they were
    // added in, so "five" stays ahead of "five again".
    const std::pair<const char*, int32> lines[] = {{"five", 5}, {"one", 1}, {"five again", 5}, {"three", 3}};
    for (const auto& [text, order] : lines)
        builder.addItem (String (text), order);
    EXPECT_EQ (builder.getMaxOrder (), 5);
    const std::vector<String> expected = {"one", "three", "five", "five again"};
    EXPECT_EQ (textsOf (*builder.getDrawable ()), expected);
}

TEST_F (DragSpriteTest, AnEmptyDrawableHasNoSizeAndNoViewMeansNoSprite)
{
    DragSpriteBuilder builder (view);
    // An empty builder reports -1 as its largest order.
    EXPECT_EQ (builder.getMaxOrder (), -1);
    AutoPtr<ISprite> sprite = builder.createSprite ();
    ASSERT_TRUE (sprite);
    // A sprite built from nothing has zero size, belongs to the view and starts hidden.
    EXPECT_EQ (sprite->getSize (), Rect (0, 0, 0, 0));
    EXPECT_EQ (sprite->getView (), view.get ());
    EXPECT_FALSE (sprite->isVisible ());

    DragSpriteBuilder nowhere;
    // Without a view the order is still recorded, but there is no drawable and no sprite.
    nowhere.addHeader (String ("Copy"), 0);
    EXPECT_EQ (nowhere.getDrawable (), nullptr);
    EXPECT_EQ (nowhere.getMaxOrder (), 0);
    EXPECT_FALSE (nowhere.createSprite ());
}

TEST_F (DragSpriteTest, OneItemWithAnIconUnderAHeaderGetsALargeIconAtTheLeft)
{
    DragSpriteBuilder builder (view);
    builder.addHeader (String ("Copy"), 0);
    builder.addItem (fileIcon, String ("song.wav"), 1);
    AutoPtr<ISprite> sprite = builder.createSprite ();
    ASSERT_TRUE (sprite);
    UnknownPtr<IStandardSpriteDrawable> own (sprite->getDrawable ());
    ASSERT_TRUE (own.get ());
    const StandardSpriteDrawable& drawable = own->getSpriteDrawable ();
    EXPECT_EQ (builder.getDrawable () == &drawable, false);        // the sprite has it now; new lines start anew

    // The three lines are the large icon line, the header and the item.
    ASSERT_EQ (drawable.countItems (), 3);
    const auto* iconLine = drawable.getItem (0);
    EXPECT_EQ (iconLine->getIcon (), fileIcon.get ());
    EXPECT_EQ (iconLine->getOrder (), StandardSpriteDrawable::kIconLineOrder);
    // A single item's icon is drawn at 32 pixels on a line of its own.
    EXPECT_EQ (iconLine->getIconSize (), 32);
    // The icon line is 32 + 2 = 34 wide; the text lines start 2 further, at 36.
    EXPECT_EQ (iconLine->getRect (), Rect (0, 0, 34, 32));
    EXPECT_EQ (drawable.getItem (1)->getRect (), Rect (36, 0, 62, 14));    // "Copy", bold, to the right
    EXPECT_TRUE (drawable.getItem (1)->getFont ().isBold ());
    EXPECT_EQ (drawable.getItem (2)->getIcon (), nullptr);                  // not drawn small again
    // The item line starts at 14 + 2 = 16, below the header; "song.wav" is 53 wide.
    EXPECT_EQ (drawable.getItem (2)->getRect (), Rect (36, 16, 89, 30));    // "song.wav" below it
    // The width is 36 + 53 + 3 + 3 = 95; the height is the 32 icon plus 3 + 3 = 38.
    EXPECT_EQ (sprite->getSize (), Rect (0, 0, 95, 38));                   // margins of 3 around
    EXPECT_EQ (drawable.getMaxOrder (), 1);
}

TEST_F (DragSpriteTest, TwoItemsWithIconsKeepTheirOwnSmallIcons)
{
    DragSpriteBuilder builder (view);
    builder.addHeader (String ("Move"), 0);
    builder.addItem (fileIcon, String ("a"), 1);
    builder.addItem (otherIcon, String ("b"), 1);
    AutoPtr<ISprite> sprite = builder.createSprite ();
    UnknownPtr<IStandardSpriteDrawable> own (sprite->getDrawable ());
    const StandardSpriteDrawable& drawable = own->getSpriteDrawable ();
    ASSERT_EQ (drawable.countItems (), 3);
    EXPECT_EQ (drawable.getItem (1)->getIcon (), fileIcon.get ());
    EXPECT_EQ (drawable.getItem (2)->getIcon (), otherIcon.get ());
    EXPECT_EQ (drawable.getItem (1)->getRect (), Rect (0, 16, 25, 32));    // "a" 7 wide, the icon 16 + 2, 16 high
}

TEST_F (DragSpriteTest, ReplacingATextSkipsTheIconLineAndIgnoresACaseOnlyChange)
{
    DragSpriteBuilder builder (view);
    builder.addHeader (String ("Copy"), 0);
    builder.addItem (fileIcon, String ("song.wav"), 1);
    AutoPtr<ISprite> sprite = builder.createSprite ();
    // Moved first, so the later resize shows that the left and top are kept.
    sprite->moveTo (Point (100, 200), 1);
    UnknownPtr<IStandardSpriteDrawable> own (sprite->getDrawable ());
    const StandardSpriteDrawable& drawable = own->getSpriteDrawable ();

    // Text indices skip the icon line, so index 0 is the header; "COPY" changes only the case and
    // is ignored.
    DragSpriteBuilder::replaceItemText (sprite, 0, String ("COPY"));
    DragSpriteBuilder::replaceItemText (sprite, 5, String ("past the end"));
    // Indices past the end, up to INT32_MAX, change nothing.
    DragSpriteBuilder::replaceItemText (sprite, INT32_MAX, String ("far past the end"));
    EXPECT_EQ (drawable.getItem (1)->getText (), "Copy");
    EXPECT_EQ (sprite->countRefreshes () + sprite->countResizes (), 0);

    DragSpriteBuilder::replaceItemText (sprite, 0, String ("Move"));        // the same width: painted again
    EXPECT_EQ (drawable.getItem (1)->getText (), "Move");
    EXPECT_EQ (drawable.getItem (0)->getText (), "");
    EXPECT_EQ (sprite->countRefreshes (), 1);
    EXPECT_EQ (sprite->countResizes (), 0);

    DragSpriteBuilder::replaceItemText (sprite, 1, String ("a much longer name.wav"));
    EXPECT_EQ (sprite->countResizes (), 1);
    // The longer name grows the width to 36 + 145 + 6 = 187, while the height stays 38.
    EXPECT_EQ (sprite->getSize (), Rect (100, 200, 100 + 36 + 145 + 6, 238));

    // Another drawable is left alone.
    auto solid = makeAuto<SolidDrawable> (SolidBrush ());
    AutoPtr<ISprite> plain = Testing::makeGuiObject<ISprite> (kSpriteClass);
    ASSERT_EQ (plain->setup (view, Rect (0, 0, 5, 5), solid), kResultOk);
    DragSpriteBuilder::replaceItemText (plain, 0, String ("x"));
    EXPECT_EQ (plain->countRefreshes () + plain->countResizes (), 0);
    DragSpriteBuilder::replaceItemText (nullptr, 0, String ("x"));
}

TEST_F (DragSpriteTest, TheSpriteDrawsItsBackgroundIconsAndTextsIntoThePort)
{
    DragSpriteBuilder builder (view);
    builder.addHeader (String ("Copy"), 0);
    builder.addItem (fileIcon, String ("song.wav"), 1);
    AutoPtr<ISprite> sprite = builder.createSprite ();
    // Sprites from the builder are drawn at 0.8 opacity.
    EXPECT_NEAR (sprite->getDrawable ()->getOpacity (), 0.8f, 1e-6f);
    AutoPtr<IGraphics> port = newPort ();
    sprite->drawInto (*port);

    const std::vector<String> calls = callsOf (port);
    // A white fill, then the 16 pixel icon scaled into 3, 3, 35, 35 inside the margin of 3, then
    // the empty icon line's text, then each text line offset by the margin: 36 + 3 = 39.
    const std::vector<String> expected = {
        "fillRect 0 0 95 38 brush 0 #FFFFFF",
        "drawImageRect file 0 0 16 16 3 3 35 35 0 1.00",
        "drawText 37 3 37 35 brush 0 #000000 1 Lucida Grande 11.00 \"\"",
        "drawText 39 3 65 17 brush 0 #000000 1 Lucida Grande 11.00 \"Copy\"",
        "drawText 39 19 92 33 brush 0 #000000 1 Lucida Grande 11.00 \"song.wav\"",
    };
    EXPECT_EQ (calls, expected);
}

TEST_F (DragSpriteTest, ABorderIsFramedAndABackgroundImageReplacesFillAndBorder)
{
    // Built directly, without a builder or theme, so the border set below is the only styling.
    StandardSpriteDrawable drawable;
    drawable.addItem (nullptr, String ("ab"), 0, Font::getDefaultFont (), SolidBrush ());
    drawable.layout ();
    drawable.setBorder (1.5f, Color (255, 0, 0));
    AutoPtr<IGraphics> port = newPort ();
    const Rect update (0, 0, 10, 10);
    DrawArgs args;
    args.graphics = port;
    args.target = &update;
    args.clip = &update;
    drawable.draw (args);
    // Call 0 is the fill; the frame follows with the border's colour and width.
    EXPECT_EQ (callsOf (port)[1], "frameRect 0 0 10 10 pen 0 #FF0000 1.50");

    auto back = makeAuto<TestImage> ("paper", 64, 32);
    // A background image replaces both the fill and the frame, leaving two calls.
    drawable.setBackgroundImage (back);
    UnknownPtr<IGraphicsRecorder> (port.get ())->clearCalls ();
    drawable.draw (args);
    const std::vector<String> calls = callsOf (port);
    ASSERT_EQ (calls.size (), 2u);
    // The destination is 19 by 20, not the 10 by 10 update rectangle.
    EXPECT_EQ (calls[0], "drawImageRect paper 0 0 64 32 0 0 19 20 0 1.00");
}

/// Loads a theme whose "Standard.Sprite" style holds the items and gives it to the view; null on failure.
AutoPtr<ITheme> loadSpriteTheme (Testing::TempFolder& folder, IView* view, const std::string& styleItems)
{
    std::filesystem::create_directory (folder.path ("Sprite.tyxtheme"));
    folder.write ("Sprite.tyxtheme/theme.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Theme name=\"Sprite\">"
                  "<Styles><Style name=\"Standard.Sprite\">" + styleItems + "</Style></Styles></Theme>\n");
    Url url;
    // Returns an empty pointer when the folder path cannot be made into a URL.
    if (!url.fromPOSIXPath (folder.path ("Sprite.tyxtheme").c_str (), IUrl::kFolder))
        return {};
    ITheme* loaded = nullptr;
    if (GetThemeManager ()->loadTheme (loaded, url, "OXcontrolpanel", nullptr, nullptr) != kResultOk)
        return {};
    AutoPtr<ITheme> theme = adopt (loaded);
    // A temporary ViewBox sets the theme on the view, so builders made on that view later read its
    // style.
    ViewBox (view).setTheme (theme);
    return theme;
}

TEST_F (DragSpriteTest, TheSpriteStyleOfTheViewsThemeSetsFontsColoursAndSpacing)
{
    Testing::TempFolder folder ("tyx-sprite");
    AutoPtr<ITheme> theme = loadSpriteTheme (folder, view, R"(
			<Font name="textfont" face="Verdana" size="10"/>
			<Color name="textcolor" value="#102030"/>
			<Color name="backcolor" value="#FFEE00"/>
			<Color name="bordercolor" value="red"/>
			<Metric name="margin" value="4.7"/>
			<Metric name="spacing" value="1"/>
			<Metric name="border" value="2"/>
)");
    ASSERT_TRUE (theme);

    DragSpriteBuilder builder (view);
    builder.addHeader (String ("Copy"), 0);         // made before the style was read: the default font, bold, in the style's colour
    builder.addItem (String ("ab"), 1);
    // The builder's font comes from the style's textfont.
    EXPECT_EQ (builder.getFont ().getFace (), "Verdana");
    AutoPtr<ISprite> sprite = builder.createSprite ();
    ASSERT_TRUE (sprite);
    AutoPtr<IGraphics> port = newPort ();
    sprite->drawInto (*port);

    // "Copy" 26 x 14 at 0, 0; "ab" in 10 points 12 x 13 at 0, 15; margins of 4.
    const std::vector<String> expected = {
        "fillRect 0 0 34 36 brush 0 #FFEE00",
        "frameRect 0 0 34 36 pen 0 #FF0000 2.00",
        "drawText 4 4 30 18 brush 0 #102030 1 Lucida Grande 11.00 \"Copy\"",
        "drawText 4 19 16 32 brush 0 #102030 1 Verdana 10.00 \"ab\"",
    };
    EXPECT_EQ (callsOf (port), expected);
    // The sprite is released before the theme is unloaded.
    sprite.release ();
    GetThemeManager ()->unloadTheme (theme);
}

TEST_F (DragSpriteTest, MetricsBeyondTheIntegerRangeAreSaturated)
{
    Testing::TempFolder folder ("tyx-sprite");
    AutoPtr<ITheme> theme = loadSpriteTheme (folder, view, R"(
			<Metric name="margin" value="1e30"/>
			<Metric name="spacing" value="-1e30"/>
)");
    ASSERT_TRUE (theme);
    DragSpriteBuilder builder (view);
    builder.addHeader (String ("Copy"), 0);
    builder.addItem (String ("ab"), 1);
    AutoPtr<ISprite> sprite = builder.createSprite ();
    ASSERT_TRUE (sprite);
    UnknownPtr<IStandardSpriteDrawable> own (sprite->getDrawable ());
    const StandardSpriteDrawable& drawable = own->getSpriteDrawable ();
    // A margin of 1e30 saturates to kMaxGap, and a spacing of -1e30 saturates to -kMaxGap.
    EXPECT_EQ (drawable.getMargin (), StandardSpriteDrawable::kMaxGap);
    EXPECT_EQ (drawable.getSpacing (), -StandardSpriteDrawable::kMaxGap);
    // The width still holds both saturated margins.
    EXPECT_GT (drawable.getWidth (), 2 * StandardSpriteDrawable::kMaxGap);
    AutoPtr<IGraphics> port = newPort ();
    // Drawing is also run with the saturated gaps.
    sprite->drawInto (*port);
    sprite.release ();
    GetThemeManager ()->unloadTheme (theme);
}

} // namespace
} // namespace Tyx

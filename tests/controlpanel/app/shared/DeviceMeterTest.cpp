/*
 * Tests DeviceMeter's drawing, sizing, orientation, repaint rules, decay and hold ballistics,
 * reverse mode, post-fader scaling, channel limits and destruction notice, inside the GUI module
 * test. The fixture writes a theme folder with the images a test names, loads it through the theme
 * manager, then makes a meter whose view it adopts, gives that view the theme and sends it
 * kViewAttached. drawn() sends kViewDraw to a recording port and returns the calls it saw, and
 * invalidations() counts repaints asked for. Each test that publishes a MeterOptions parameter
 * clears that same parameter before it ends.
 */
#include "app/controls/ViewBox.h"
#include "app/params/FloatParam.h"
#include "app/params/IntParam.h"
#include "controlpanel/app/shared/DeviceMeter.h"
#include "controlpanel/app/shared/MeterOptions.h"
#include "core/kernel/Kernel.h"
#include "core/objects/ObservedPtr.h"
#include "core/url/Url.h"
#include "tests/framework/app/controls/GuiTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/ITheme.h"
#include "tyx/gui/IThemeManager.h"
#include "tyx/gui/IView.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace Devices {
namespace {

using namespace Tyx;
using Tyx::Testing::callsOf;

/// The GUI module, a theme with the meter images that a test names, and meters made in it.
class DeviceMeterTest : public Tyx::Testing::GuiModuleTest
{
protected:
    void TearDown () override
    {
        // The meter's view is dropped first, then the theme it was given is unloaded and released,
        // all before the module's own teardown.
        meterView.release ();
        if (theme)
            GetThemeManager ()->unloadTheme (theme);
        theme.release ();
        Tyx::Testing::GuiModuleTest::TearDown ();
    }

    /// Loads a theme with these <Image> elements.
    void loadTheme (const std::string& images)
    {
        // The loop in DrawsFramesAndRectanglesPerChannel removes this folder before each case, so
        // every load starts from an empty folder.
        std::filesystem::create_directory (folder.path ("Meter.tyxtheme"));
        folder.write ("Meter.tyxtheme/theme.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Theme name=\"Meter\">"
                                                  "<Images>" + images + "</Images></Theme>\n");
        Url url;
        // A failed ASSERT returns only from this helper, leaving theme as it was.
        ASSERT_TRUE (url.fromPOSIXPath (folder.path ("Meter.tyxtheme").c_str (), IUrl::kFolder));
        ITheme* loaded = nullptr;
        ASSERT_EQ (GetThemeManager ()->loadTheme (loaded, url, "OXcontrolpanel", nullptr, nullptr), kResultOk);
        theme = adopt (loaded);
    }

    /// A meter in the theme, attached the way the GUI module attaches it.
    DeviceMeter* makeMeter (int32 channels, const Rect& size = Rect (0, 0, 20, 50))
    {
        // The meter lives as long as its view: DestructionIsAnnounced shows that releasing
        // meterView ends the meter, so the returned pointer is valid only while meterView holds
        // that view.
        auto* meter = new DeviceMeter (channels, size);
        meterView = adopt (meter->getView ());
        EXPECT_TRUE (meterView);
        // Without a theme the view keeps the size it was made with and stays vertical.
        if (theme)
            ViewBox (meterView.get ()).setTheme (theme);
        // Attaching is what sizes the view to the background image and settles its orientation,
        // e.g. Rect (5, 7, 25, 57) becomes Rect (5, 7, 105, 17) with the 100 by 10 horizontal
        // background.
        ViewEvent attached;
        attached.eventType = kViewAttached;
        meterView->handleEvent (attached);
        return meter;
    }

    std::vector<String> drawn ()
    {
        // Each call the port records comes back as one string, such as "drawImage background[0] 0
        // 0 0 1.00".
        AutoPtr<IGraphics> port = newPort ();
        ViewEvent draw;
        draw.eventType = kViewDraw;
        draw.graphics = port;
        meterView->handleEvent (draw);
        return callsOf (port);
    }

    int32 invalidations () { return meterView->countInvalidations (); }

    Tyx::Testing::TempFolder folder {"tyx-meter"};
    AutoPtr<ITheme> theme;
    AutoPtr<IView> meterView;
};

// Two frames per image: the expected calls draw frame 0 whole as the backdrop and cut the bars and
// hold lines out of frame 1.
const char* kVerticalImages = "<Image name=\"background\" width=\"10\" height=\"100\" frames=\"2\"/>"
                              "<Image name=\"reverseback\" width=\"10\" height=\"100\" frames=\"2\"/>";

const char* kHorizontalImages = "<Image name=\"background\" width=\"100\" height=\"10\" frames=\"2\"/>"
                                "<Image name=\"reverseback\" width=\"100\" height=\"10\" frames=\"2\"/>";

using Calls = std::vector<String>;

// Builds the expected call lists from plain literals, since drawn () returns Tyx strings.
Calls calls (std::initializer_list<const char*> texts)
{
    Calls result;
    for (const char* text : texts)
        result.push_back (String (text));
    return result;
}

TEST_F (DeviceMeterTest, DrawsFramesAndRectanglesPerChannel)
{
    struct Case
    {
        const char* name;
        const char* images;
        int32 channels;
        int32 reverse;
        float first, second;
        Calls expected;
    };
    // Traced numbers: a 0.5 level on a 100-pixel vertical image fills from pixel 11 down, then a
    // one-pixel hold line from 11 to 12; two channels split the width into 5-pixel columns;
    // horizontally 0.5 reaches pixel 89; reverse bars run from the top or from the right, so 0.3
    // starts at 30; without a background the view keeps its 20 by 50 size, so a reverse 0.5 ends
    // at pixel 25.
    const Case cases[] = {
        {"vertical, -6 dB fills from pixel 11", kVerticalImages, 1, 0, 0.5f, 0.f,
         calls ({"drawImage background[0] 0 0 0 1.00",
                 "drawImageRect background[1] 0 11 10 100 0 11 10 100 0 1.00",
                 "drawImageRect background[1] 0 11 10 12 0 11 10 12 0 1.00"})},
        {"vertical, two columns", kVerticalImages, 2, 0, 1.f, 0.001f,
         calls ({"drawImage background[0] 0 0 0 1.00",
                 "drawImageRect background[1] 0 0 5 100 0 0 5 100 0 1.00",
                 "drawImageRect background[1] 0 0 5 1 0 0 5 1 0 1.00",
                 "drawImageRect background[1] 5 100 10 100 5 100 10 100 0 1.00",
                 "drawImageRect background[1] 5 100 10 101 5 100 10 101 0 1.00"})},
        {"horizontal, two rows", kHorizontalImages, 2, 0, 0.5f, 1.f,
         calls ({"drawImage background[0] 0 0 0 1.00",
                 "drawImageRect background[1] 0 0 89 5 0 0 89 5 0 1.00",
                 "drawImageRect background[1] 89 0 90 5 89 0 90 5 0 1.00",
                 "drawImageRect background[1] 0 5 100 10 0 5 100 10 0 1.00",
                 "drawImageRect background[1] 100 5 101 10 100 5 101 10 0 1.00"})},
        {"vertical reverse grows down from the top", kVerticalImages, 1, 1, 0.5f, 0.f,
         calls ({"drawImage background[0] 0 0 0 1.00",
                 "drawImageRect reverseback[1] 0 0 10 50 0 0 10 50 0 1.00",
                 "drawImageRect reverseback[1] 0 50 10 51 0 50 10 51 0 1.00"})},
        {"horizontal reverse grows from the right", kHorizontalImages, 1, 1, 0.3f, 0.f,
         calls ({"drawImage background[0] 0 0 0 1.00",
                 "drawImageRect reverseback[1] 30 0 100 10 30 0 100 10 0 1.00",
                 "drawImageRect reverseback[1] 30 0 31 10 30 0 31 10 0 1.00"})},
        {"reverse at full level draws no bar", kVerticalImages, 1, 1, 1.f, 0.f,
         calls ({"drawImage background[0] 0 0 0 1.00",
                 "drawImageRect reverseback[1] 0 0 10 0 0 0 10 0 0 1.00",
                 "drawImageRect reverseback[1] 0 0 10 1 0 0 10 1 0 1.00"})},
        {"no reverse image: reverse mode draws nothing",
         "<Image name=\"background\" width=\"10\" height=\"100\" frames=\"2\"/>", 1, 1, 0.5f, 0.f, Calls ()},
        {"no background: normal mode draws nothing",
         "<Image name=\"reverseback\" width=\"10\" height=\"100\" frames=\"2\"/>", 1, 0, 0.5f, 0.f, Calls ()},
        {"no background: reverse bars without it",
         "<Image name=\"reverseback\" width=\"10\" height=\"100\" frames=\"2\"/>", 1, 1, 0.5f, 0.f,
         calls ({"drawImageRect reverseback[1] 0 0 20 25 0 0 20 25 0 1.00",
                 "drawImageRect reverseback[1] 0 25 20 26 0 25 20 26 0 1.00"})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case gets a fresh theme and a new meter, and assigning meterView in makeMeter drops
        // the previous case's meter.
        if (theme)
            GetThemeManager ()->unloadTheme (theme);
        std::filesystem::remove_all (folder.path ("Meter.tyxtheme"));
        loadTheme (c.images);
        DeviceMeter* meter = makeMeter (c.channels);
        meter->setReverse (c.reverse);
        meter->setLevels (c.first, c.second);
        EXPECT_EQ (drawn (), c.expected);
    }
}

TEST_F (DeviceMeterTest, AttachingSizesToTheBackgroundAndSettlesTheOrientation)
{
    loadTheme (kHorizontalImages);
    DeviceMeter* meter = makeMeter (1, Rect (5, 7, 25, 57));
    EXPECT_EQ (ViewBox (meterView.get ()).getSize (), Rect (5, 7, 105, 17));
    EXPECT_FALSE (meter->isVertical ());
}

TEST_F (DeviceMeterTest, WithoutABackgroundTheViewKeepsItsSizeAndOrientation)
{
    DeviceMeter* meter = makeMeter (2, Rect (0, 0, 20, 50));
    EXPECT_EQ (ViewBox (meterView.get ()).getSize (), Rect (0, 0, 20, 50));
    EXPECT_TRUE (meter->isVertical ());
    meter->setLevels (0.5f, 0.5f);
    EXPECT_TRUE (drawn ().empty ());
}

// No MeterPeakHold parameter is published until this test does so, and it is cleared at the end.
TEST_F (DeviceMeterTest, PeakHoldOffDrawsNoHoldLineButKeepsHolding)
{
    loadTheme (kVerticalImages);
    auto peakHold = makeAuto<IntParam> (0, 1, CString ("MeterPeakHold"));
    MeterOptions::publish (nullptr, peakHold, nullptr);
    DeviceMeter* meter = makeMeter (1);
    // One tick down from full leaves the bar at pixel 2; with peak hold off only the backdrop and
    // the bar are drawn.
    meter->setLevels (1.f, 0.f);
    meter->setLevels (0.f, 0.f);
    EXPECT_EQ (drawn (), calls ({"drawImage background[0] 0 0 0 1.00",
                                 "drawImageRect background[1] 0 2 10 100 0 2 10 100 0 1.00"}));
    // The hold was kept all along: turning the option on draws it at once at pixel 0 to 1.
    peakHold->setValue (Variant (int64 (1)), false);
    EXPECT_EQ (drawn ().back (), "drawImageRect background[1] 0 0 10 1 0 0 10 1 0 1.00");
    MeterOptions::clear (nullptr, peakHold, nullptr);
}

TEST_F (DeviceMeterTest, LevelsRepaintOnlyWhenAPixelMoves)
{
    loadTheme (kVerticalImages);
    DeviceMeter* meter = makeMeter (2);
    const int32 before = invalidations ();
    // A changed level moves a bar pixel, which asks for exactly one repaint.
    meter->setLevels (0.5f, 0.5f);
    EXPECT_EQ (invalidations (), before + 1);
    EXPECT_EQ (meter->getBarPixel (0), 11);
    meter->setLevels (0.5f, 0.5f);      // same level, hold counters running: nothing moves
    EXPECT_EQ (invalidations (), before + 1);

    struct Case { const char* name; float first, second; };
    // Each of these inputs is refused: no repaint, channel 1 keeps the 0.8997 shown for 0.5, and
    // channel 0 stays at pixel 11.
    for (const Case& c : {Case {"negative first", -1.f, 0.5f}, Case {"negative second", 0.5f, -0.1f},
                          Case {"infinite", INFINITY, 0.5f}, Case {"not a number", 0.5f, NAN}})
    {
        SCOPED_TRACE (c.name);
        meter->setLevels (c.first, c.second);
        EXPECT_EQ (invalidations (), before + 1);
        EXPECT_NEAR (meter->getShown (1), 0.8997f, 1e-4);
        EXPECT_EQ (meter->getBarPixel (0), 11);
    }
}

TEST_F (DeviceMeterTest, BallisticsFollowTheDecayAndHoldTimes)
{
    // The decay option must be set before makeMeter, since each case makes a new meter after
    // changing it.
    auto decay = makeAuto<IntParam> (0, 2, CString ("meterdecaymenu"));
    MeterOptions::publish (decay, nullptr, nullptr);
    struct Case { const char* name; int64 option; float fall; };
    // Per-tick falls: slow 0.008, normal 0.015, fast 0.05.
    for (const Case& c : {Case {"slow", 0, 0.008f}, Case {"normal", 1, 0.015f}, Case {"fast", 2, 0.05f}})
    {
        SCOPED_TRACE (c.name);
        decay->setValue (Variant (c.option), false);
        DeviceMeter* meter = makeMeter (1);
        meter->setLevels (1.f, 0.f);
        meter->setLevels (0.f, 0.f);
        EXPECT_FLOAT_EQ (meter->getShown (0), 1.f - c.fall);
        for (int tick = 0; tick < 20; tick++)
            meter->setLevels (0.f, 0.f);
        // After one full tick and 21 silent ones the hold still sits at 1; the next tick lowers it
        // by 0.02 to 0.98.
        EXPECT_EQ (meter->getHold (0), 1.f);      // 21 ticks held
        meter->setLevels (0.f, 0.f);
        EXPECT_FLOAT_EQ (meter->getHold (0), 0.98f);
    }
    MeterOptions::clear (decay, nullptr, nullptr);
}

TEST_F (DeviceMeterTest, ReverseHoldsTheDeepestReductionThenRises)
{
    DeviceMeter* meter = makeMeter (1);
    meter->setReverse (1);
    // Reverse starts from full scale, so with no input the shown level is 1.
    EXPECT_EQ (meter->getShown (0), 1.f);
    meter->setLevels (0.3f, 0.f);
    // The deepest level, 0.3, is held through 32 ticks in all; the 33rd raises the hold by 0.02 to
    // 0.32.
    for (int tick = 0; tick < 31; tick++)
        meter->setLevels (1.f, 0.f);
    EXPECT_FLOAT_EQ (meter->getHold (0), 0.3f);
    meter->setLevels (1.f, 0.f);
    EXPECT_FLOAT_EQ (meter->getHold (0), 0.32f);
    // Leaving reverse resets both shown level and hold to 0.
    meter->setReverse (0);
    EXPECT_EQ (meter->getShown (0), 0.f);
    EXPECT_EQ (meter->getHold (0), 0.f);
}

TEST_F (DeviceMeterTest, PostFaderScalesByTheFaderAndItsFactor)
{
    auto postFader = makeAuto<IntParam> (0, 1, CString ("MeterPostFader"));
    auto fader = makeAuto<FloatParam> (0.0, 2.0, CString ("fader"));
    fader->setValue (Variant (0.75), false);
    DeviceMeter* meter = makeMeter (1);
    meter->setGainSource (fader, DeviceMeter::kStripGainFactor);
    meter->setLevels (0.5f, 0.f);
    // Measured before MeterPostFader is published, so this is the level with no scaling.
    const float unscaled = meter->getShown (0);

    postFader->setValue (Variant (int64 (1)), false);
    // Only meters made after publishing are checked against the scaling.
    MeterOptions::publish (nullptr, nullptr, postFader);
    DeviceMeter* scaled = makeMeter (1);
    scaled->setGainSource (fader, DeviceMeter::kStripGainFactor);
    scaled->setLevels (0.5f, 0.f);
    // The fader's 0.75 times the strip factor gives a gain of 1, so the scaled meter matches the
    // unscaled one.
    EXPECT_NEAR (scaled->getShown (0), unscaled, 1e-6);     // 0.75 x 4/3 is 1
    fader->setValue (Variant (2.0), false);
    // With the fader at 2 the product passes 1 and is shown at the top.
    scaled->setLevels (0.9f, 0.f);
    EXPECT_EQ (scaled->getShown (0), 1.f);                  // the product is limited to the top
    // A meter with no gain source shows the level unscaled even with post-fader on.
    DeviceMeter* unsourced = makeMeter (1);
    unsourced->setLevels (0.5f, 0.f);
    EXPECT_EQ (unsourced->getShown (0), unscaled);          // no source: the level as it is
    MeterOptions::clear (nullptr, nullptr, postFader);
}

TEST_F (DeviceMeterTest, ChannelCountsAreLimitedAndMadeByName)
{
    struct Case { int32 asked; int32 made; };
    // Counts below 1 become 1 and counts above 2 become 2.
    for (const Case& c : {Case {0, 1}, Case {-3, 1}, Case {1, 1}, Case {2, 2}, Case {5, 2}})
    {
        SCOPED_TRACE (c.asked);
        EXPECT_EQ (makeMeter (c.asked)->getChannelCount (), c.made);
    }
    // The class registry makes a meter by its class name, with one channel.
    Object* object = Kernel::instance ().getClassRegistry ().createObject ("DeviceMeter");
    auto* byName = dynamic_cast<DeviceMeter*> (object);
    ASSERT_TRUE (byName);
    EXPECT_EQ (byName->getChannelCount (), 1);
    // Adopting the view means it is released when the test ends, and the meter with it.
    AutoPtr<IView> view = adopt (byName->getView ());
}

TEST_F (DeviceMeterTest, DestructionIsAnnounced)
{
    DeviceMeter* meter = makeMeter (1);
    ObservedPtr<DeviceMeter> watched (meter);
    EXPECT_EQ (watched.get (), meter);
    // Releasing the only reference to the view destroys the meter, and the observed pointer sees
    // it go.
    meterView.release ();
    EXPECT_EQ (watched.get (), nullptr);
}

} // namespace
} // namespace Devices

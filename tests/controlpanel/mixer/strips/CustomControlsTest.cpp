// TYX_THREADED_TEST: the simulator's manager runs its own thread.
#include "tests/controlpanel/mixer/StripFixture.h"
#include "tests/support/DraggedFiles.h"
#include "tests/support/FakeClock.h"

#include "controlpanel/app/shared/BackgroundControl.h"
#include "controlpanel/app/shared/GridHoverControl.h"
#include "controlpanel/mixer/mixers/DisabledMaskView.h"
#include "controlpanel/mixer/mixers/TabDragHoverControl.h"
#include "controlpanel/mixer/strips/GenericMouseHandler.h"
#include "controlpanel/mixer/strips/LinkButton.h"
#include "controlpanel/mixer/strips/LinkedPanner.h"
#include "controlpanel/mixer/strips/MonoStereoButton.h"
#include "controlpanel/mixer/strips/SelectButton.h"

#include "app/controls/ViewBox.h"
#include "app/params/FloatParam.h"
#include "app/params/IntParam.h"
#include "core/kernel/Kernel.h"
#include "core/objects/MetaClass.h"
#include "tests/framework/app/controls/GuiTestSupport.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/gui/IGUI.h"
#include "tyx/gui/IUserControlHost.h"
#include "tyx/gui/ViewClasses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Veltaron;
using Devices::LinkButton;
using Devices::LinkedPanner;
using Devices::SelectButton;
using Tyx::AutoPtr;
using Tyx::IParameter;
using Tyx::IView;
using Tyx::Rect;

namespace {

// SetUp starts the fixture's mixer with this device identifier together with the address string.
constexpr uint64_t kControlsDevice = 0x1001;

// Converts through a zeroed 300-byte buffer, so the result is always terminated even if toASCII
// writes nothing.
std::string controlText (const Tyx::String& value)
{
    char buffer[300] = {};
    value.toASCII (buffer, sizeof (buffer));
    return buffer;
}

/// The strips of a simulated OX 2 and a theme with the images the controls read.
class CustomControlsTest : public Veltaron::Testing::StripFixture
{
protected:
    // The base fixture must succeed first; on a fatal failure there is no mixer or theme to start
    // the controls on.
    void SetUp () override
    {
        StripFixture::SetUp ();
        if (HasFatalFailure ())
            return;
        ASSERT_NE (startMixer ("256:1001", kControlsDevice), nullptr);
        // Sizes and frame counts here decide the expected draw calls and control sizes, e.g.
        // hBack's two frames give hBack[0] and hBack[1].
        loadImages (R"(<Image name="linkLeft" width="12" height="8" frames="3"/>
<Image name="linkRight" width="12" height="8" frames="3"/>
<Image name="buttonimage" width="20" height="10" frames="2"/>
<Image name="select" width="30" height="12" frames="2"/>
<Image name="hBack" width="100" height="10" frames="2"/>
<Image name="hHandle" width="10" height="10"/>)");
    }

    // The test's views and the strip container are released before the fixture tears down the
    // mixer they observe.
    void TearDown () override
    {
        views.clear ();
        parent.release ();
        StripFixture::TearDown ();
    }

    // The default metrics give the grid tests two rows and three columns; tests that pass their
    // own metrics replace both.
    void loadImages (const std::string& images, const std::string& metrics = "<Metric name=\"rowcount\" value=\"2\"/>"
                                                                            "<Metric name=\"colcount\" value=\"3\"/>")
    {
        loadThemeText ("Controls", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Theme name=\"Controls\"><Images>" + images +
                                       "</Images><Metrics>" + metrics + "</Metrics></Theme>\n");
    }

    /// Puts the control's view into a 74-pixel strip view, which attaches it; the test holds the view.
    template <class C>
    C* place (C* control)
    {
        // The 74x300 container is made on the first placement and shared by every later control in
        // the same test.
        if (!parent)
        {
            Tyx::ViewBox box (Tyx::kContainerViewClass, Rect (0, 0, 74, 300));
            parent = Tyx::adopt (box.getView ());
            box.setTheme (theme);
        }
        // The test takes over the control's view reference; adding it to the container is what
        // attaches the control.
        AutoPtr<IView> view = Tyx::adopt (control->getView ());
        Tyx::ViewBox (view.get ()).setTheme (theme);
        parent->getChildren ().add (view);
        views.push_back (view);
        return control;
    }

    // Draws once into a recording port and returns each recorded call as text, e.g. "drawImage
    // hHandle 23 0 0 1.00".
    static std::vector<std::string> drawn (Tyx::UserControl& control)
    {
        AutoPtr<Tyx::IGraphics> port = Tyx::Testing::makeGuiObject<Tyx::IGraphics> (Tyx::kRecordingGraphicsClass);
        Tyx::ViewEvent draw;
        draw.eventType = Tyx::kViewDraw;
        draw.graphics = port;
        control.getView ()->handleEvent (draw);
        std::vector<std::string> calls;
        for (const Tyx::String& call : Tyx::Testing::callsOf (port))
            calls.push_back (controlText (call));
        return calls;
    }

    // Returns whether the control's view handled the event, which lets tests tell taken clicks
    // from passed-through ones.
    static bool mouse (Tyx::UserControl& control, Tyx::int32 code, Tyx::int32 x, Tyx::int32 y)
    {
        Tyx::MouseEvent event;
        event.eventType = code;
        event.where = Tyx::Point (x, y);
        return control.getView ()->handleEvent (event);
    }

    static void set (IParameter* parameter, double value) { parameter->setValue (Tyx::Variant (value), true); }

    /// The strip at a place in the mixer's list, or null.
    ChannelComponent* stripAt (Tyx::int32 index) const
    {
        // Walks every channel type from analog input to main and numbers below 32; a strip outside
        // that range is never found.
        for (int32_t type = kChannelAnalogIn; type <= kChannelMain; type++)
            for (Tyx::int32 n = 0; n < 32; n++)
                if (ChannelComponent* found = mixer->findChannel (type, n); found && mixer->indexOfChannel (found) == index)
                    return found;
        return nullptr;
    }

    IParameter* param (Tyx::int32 n, const char* name) { return strip (kChannelAnalogIn, n)->findParameter (name); }

    // The shared container that attaches placed controls; null until the first placement.
    AutoPtr<IView> parent;
    // Holds each placed view until TearDown, independent of the container's own reference.
    std::vector<AutoPtr<IView>> views;
};

// None of these classes can be made by name through the class registry, yet LinkedPanner still
// carries its name and derives from UserControl.
TEST_F (CustomControlsTest, ClassesAreHiddenFromCreationByName)
{
    for (Tyx::MetaClass* type :
         {&LinkButton::metaClass, &Devices::MonoStereoButton::metaClass, &SelectButton::metaClass,
          &LinkedPanner::metaClass, &Devices::BackgroundControl::metaClass, &Devices::DisabledMaskView::metaClass,
          &Devices::GridHoverControl::metaClass, &Devices::GenericMouseHandler::metaClass})
    {
        SCOPED_TRACE (type->getClassName ());
                EXPECT_EQ (Tyx::Kernel::instance ().getClassRegistry ().findType (type->getClassName ()), nullptr);
    }
    EXPECT_STREQ (LinkedPanner::metaClass.getClassName (), "LinkedPanner");
    EXPECT_TRUE (LinkedPanner::metaClass.isSubclassOf (Tyx::UserControl::metaClass));
}

// With a 100-pixel box and 10-pixel handle the travel is 90 and the centre 45. At 0.5, strip 0
// puts the handle at 23 and lights 28 to 50, while strip 1 puts it at 67 and lights 50 to 72; each
// band runs from the handle's middle to the box centre.
TEST_F (CustomControlsTest, PannerHandleClicksAndWheel)
{
    IParameter* pan = param (0, "pan2");
    ASSERT_NE (pan, nullptr);
    struct Case
    {
        const char* name;
        Tyx::int32 number;
        double value;
        Tyx::int32 handle;                      // drawn handle position
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"left strip, half way", 0, 0.5, 23,
         {"drawImage hBack[0] 0 0 0 1.00", "drawImageRect hBack[1] 28 0 50 10 28 0 50 10 0 1.00",
          "drawImage hHandle 23 0 0 1.00"}},
        {"right strip, half way", 1, 0.5, 67,
         {"drawImage hBack[0] 0 0 0 1.00", "drawImageRect hBack[1] 50 0 72 10 50 0 72 10 0 1.00",
          "drawImage hHandle 67 0 0 1.00"}},
        {"centre: no lit band", 0, 0.0, 45, {"drawImage hBack[0] 0 0 0 1.00", "drawImage hHandle 45 0 0 1.00"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        set (pan, c.value);
        auto* panner = place (new LinkedPanner (mixer, Rect (0, 0, 100, 10), pan, c.number));
        EXPECT_FALSE (panner->isFullWidth ());
        EXPECT_EQ (panner->getHandlePosition (), c.handle);
        EXPECT_EQ (drawn (*panner), c.calls);
        // Drawing records the handle position it used, so the last position matches the computed
        // one.
        EXPECT_EQ (panner->getLastHandlePosition (), c.handle);
    }

    set (pan, 0.5);
    auto* left = place (new LinkedPanner (mixer, Rect (0, 0, 100, 10), pan, 0));
    drawn (*left);
    // A click at x=5 on the left strip jumps the value to 1, the far-left end for that strip.
    EXPECT_TRUE (mouse (*left, Tyx::kMouseDown, 5, 5));
    EXPECT_FLOAT_EQ (float (pan->getValue ().asDouble ()), 1.f);
    EXPECT_EQ (left->getLastHandlePosition (), 0);      // heard the change: 50 - 45 - 5

    set (pan, 0.5);
    // Both steps follow amount/255: stepping by 25.5 adds 0.1 (0.5 to 0.6), and a wheel delta of
    // -51 removes 0.2 (0.6 to 0.4).
    left->stepValue (25.5f);
    EXPECT_NEAR (pan->getValue ().asDouble (), 0.6, 1e-6);
    Tyx::MouseEvent wheel;
    wheel.eventClass = Tyx::kMouseWheelEvent;
    wheel.wheelDelta = -51;
    left->getView ()->handleEvent (wheel);
    EXPECT_NEAR (pan->getValue ().asDouble (), 0.4, 1e-6);

    // The handler follows the mouse while the button is held.
    AutoPtr<Tyx::IMouseHandler> handler = Tyx::adopt (left->createMouseHandler (Tyx::MouseEvent ()));
    ASSERT_TRUE (handler);
    EXPECT_EQ (handler->getFlags () & 5, 5);
    Tyx::MouseEvent press;
    press.where = Tyx::Point (50, 5);
    // Pressing at the box centre changes nothing; only tracking moves the value.
    handler->begin (press);
    EXPECT_NEAR (pan->getValue ().asDouble (), 0.4, 1e-6);
    Tyx::MouseEvent step;
    step.where = Tyx::Point (27, 5);                    // 23 from the centre of a 90-pixel travel
    EXPECT_TRUE (handler->track (step, 0));
    // On the left strip the value grows as the mouse moves left: 50 - 27 = 23 pixels over a
    // half-travel of 45.
    EXPECT_NEAR (pan->getValue ().asDouble (), 23 / 45.0, 1e-6);
    handler->end (step, false);
}

// A handle as wide as the box leaves zero travel, so a click keeps 0.25 and the handle stays at 0.
TEST_F (CustomControlsTest, PannerWithoutTravelIgnoresPositions)
{
    loadImages (R"(<Image name="hBack" width="100" height="10" frames="2"/><Image name="hHandle" width="40" height="10"/>)");
    IParameter* pan = param (0, "pan2");
    set (pan, 0.25);
    auto* panner = place (new LinkedPanner (mixer, Rect (0, 0, 40, 10), pan, 0));
    EXPECT_TRUE (mouse (*panner, Tyx::kMouseDown, 3, 3));
    EXPECT_EQ (pan->getValue ().asDouble (), 0.25);
    EXPECT_EQ (panner->getHandlePosition (), 0);
}

// A 90x60 grid of 2 rows and 3 columns has 30-pixel cells, so (70, 40) is row 1, column 2.
TEST_F (CustomControlsTest, GridHoversTheCellUnderTheMouse)
{
    auto* grid = place (new Devices::GridHoverControl (Rect (0, 0, 90, 60)));
    EXPECT_EQ (grid->getRowCount (), 2);
    EXPECT_EQ (grid->getColumnCount (), 3);
    EXPECT_TRUE (drawn (*grid).empty ());               // no hovered cell
    const Tyx::int32 before = grid->getView ()->countInvalidations ();
    mouse (*grid, Tyx::kMouseMove, 70, 40);
    EXPECT_EQ (grid->getHoveredRow (), 1);
    EXPECT_EQ (grid->getHoveredColumn (), 2);
    // Entering a new cell invalidates the view exactly once; moving within the same cell adds no
    // invalidation.
    EXPECT_EQ (grid->getView ()->countInvalidations (), before + 1);
    mouse (*grid, Tyx::kMouseMove, 71, 41);             // same cell: no redraw
    EXPECT_EQ (grid->getView ()->countInvalidations (), before + 1);
    EXPECT_EQ (drawn (*grid), (std::vector<std::string> {"fillRect 0 0 60 30 brush 0 #868686",
                                                         "fillRect 90 0 90 60 brush 0 #868686",
                                                         "fillRect 0 60 90 60 brush 0 #868686"}));
    // Leaving resets the hover to -1, after which nothing is drawn.
    mouse (*grid, Tyx::kMouseLeave, 0, 0);
    EXPECT_EQ (grid->getHoveredRow (), -1);
    EXPECT_TRUE (drawn (*grid).empty ());
}

// A row count of 0 is raised to 1 and the missing column count gives 1, so the far corner (89, 59)
// is cell 0,0.
TEST_F (CustomControlsTest, GridCountsBelowOneAndEmptyGrids)
{
    loadImages (R"(<Image name="x" width="1" height="1"/>)", R"(<Metric name="rowcount" value="0"/>)");
    auto* grid = place (new Devices::GridHoverControl (Rect (0, 0, 90, 60)));
    EXPECT_EQ (grid->getRowCount (), 1);
    EXPECT_EQ (grid->getColumnCount (), 1);
    mouse (*grid, Tyx::kMouseEnter, 89, 59);
    EXPECT_EQ (grid->getHoveredRow (), 0);
    EXPECT_EQ (grid->getHoveredColumn (), 0);
    // A zero-width grid finds no cell, so the hover stays at -1.
    auto* empty = place (new Devices::GridHoverControl (Rect (0, 0, 0, 60)));
    mouse (*empty, Tyx::kMouseMove, 0, 10);
    EXPECT_EQ (empty->getHoveredRow (), -1);
}

TEST_F (CustomControlsTest, LinkButtonsFramesTooltipsAndUnlinking)
{
    IParameter* leftLink = param (0, "link");
    IParameter* rightLink = param (1, "link");
    ASSERT_TRUE (leftLink && rightLink);
    // The 1x1 rectangle is replaced by the 12x8 link image; strip 0's button sits at x = 74 - 12 =
    // 62, and strip 1's at 0.
    auto* left = place (new LinkButton (Rect (0, 5, 1, 6), strip (kChannelAnalogIn, 0)));
    auto* right = place (new LinkButton (Rect (0, 5, 1, 6), strip (kChannelAnalogIn, 1)));
    EXPECT_EQ (left->getSize (), Rect (62, 5, 74, 13));    // at the right edge of the strip
    EXPECT_EQ (right->getSize (), Rect (0, 5, 12, 13));
    EXPECT_EQ (controlText (left->getTooltip ()), "no link");

    const std::string leftName = controlText ([&] {
        Tyx::String name;
        param (0, "shortname")->getValue ().toString (name);
        return name;
    }());
    const std::string rightName = controlText ([&] {
        Tyx::String name;
        param (1, "shortname")->getValue ().toString (name);
        return name;
    }());
    ASSERT_FALSE (leftName.empty ());
    struct Case
    {
        const char* name;
        double leftValue, rightValue;
        Tyx::int32 leftFrame, rightFrame;
        const char* arrow;
    };
    // The linked side shows frame 2 and its partner frame 1; with neither linked both show 0. The
    // tooltip names both strips with the arrow pointing away from the linked one.
    const Case cases[] = {
        {"left linked", 1, 0, 2, 1, "->"},
        {"right linked", 0, 1, 1, 2, "<-"},
        {"neither", 0, 0, 0, 0, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        set (leftLink, c.leftValue);
        set (rightLink, c.rightValue);
        EXPECT_EQ (drawn (*left), (std::vector<std::string> {"drawImage linkLeft[" + std::to_string (c.leftFrame) + "] 0 0 0 1.00"}));
        EXPECT_EQ (drawn (*right), (std::vector<std::string> {"drawImage linkRight[" + std::to_string (c.rightFrame) + "] 0 0 0 1.00"}));
        const std::string expected = c.arrow ? "Link Direction, Value: " + leftName + c.arrow + rightName : "no link";
        EXPECT_EQ (controlText (left->getTooltip ()), expected);
        EXPECT_EQ (controlText (right->getTooltip ()), expected);
    }

    // A click on either button unlinks the pair, whichever switch was on; with neither on it links its own.
    for (LinkButton* clicked : {left, right})
        for (IParameter* on : {leftLink, rightLink})
        {
            set (on, 1);
            EXPECT_TRUE (mouse (*clicked, Tyx::kMouseDown, 1, 1));
            EXPECT_EQ (leftLink->getValue ().asDouble (), 0);
            EXPECT_EQ (rightLink->getValue ().asDouble (), 0);
        }
    // With both switches off, a click on the right button turns on only the right strip's switch.
    mouse (*right, Tyx::kMouseDown, 1, 1);
    EXPECT_EQ (rightLink->getValue ().asDouble (), 1);
    EXPECT_TRUE (rightLink->getState (0x10000000));
    EXPECT_EQ (leftLink->getValue ().asDouble (), 0);
}

// The select button takes its size from the 30x12 select image.
TEST_F (CustomControlsTest, SelectButtonsLightForTheSelectionAndLinkedPairs)
{
    // Strips 4 and 5 of the list form a pair of the OX 2.
    ChannelComponent* four = stripAt (4);
    ChannelComponent* five = stripAt (5);
    ASSERT_TRUE (four && five);
    ASSERT_EQ (four->getChannelType (), five->getChannelType ());
    // Pair members share a type and differ only in the lowest bit of their numbers.
    ASSERT_EQ (four->getNumber () ^ 1, five->getNumber ());
    ASSERT_FALSE (four->isReturnOrOutput ());
    auto* buttonFour = place (new SelectButton (Rect (), four));
    auto* buttonFive = place (new SelectButton (Rect (), five));
    auto* buttonThree = place (new SelectButton (Rect (), stripAt (3)));
    EXPECT_EQ (buttonFour->getSize (), Rect (0, 0, 30, 12));
    IParameter* select = four->findParameter ("select");
    IParameter* linkFour = four->findParameter ("link");
    IParameter* linkFive = five->findParameter ("link");
    // Selecting index 4 lights strip four; strip five lights only while either switch of the pair
    // is on.
    set (select, 4);
    struct Case
    {
        const char* name;
        double four, five;
        bool litFour, litFive;
    };
    for (const Case& c : {Case {"unlinked", 0, 0, true, false}, Case {"four linked", 1, 0, true, true},
                          Case {"five linked", 0, 1, true, true}})
    {
        SCOPED_TRACE (c.name);
        set (linkFour, c.four);
        set (linkFive, c.five);
        EXPECT_EQ (buttonFour->isSelected (), c.litFour);
        EXPECT_EQ (buttonFive->isSelected (), c.litFive);
        EXPECT_FALSE (buttonThree->isSelected ());
        EXPECT_EQ (drawn (*buttonFive), (std::vector<std::string> {std::string ("drawImage select[") + (c.litFive ? "1" : "0") + "] 0 0 0 1.00"}));
    }
    // Redrawn only when the lighting changes.
    const Tyx::int32 before = buttonFive->getView ()->countInvalidations ();
    set (linkFive, 1);
    EXPECT_EQ (buttonFive->getView ()->countInvalidations (), before);
    set (linkFive, 0);
    EXPECT_EQ (buttonFive->getView ()->countInvalidations (), before + 1);

    // A click writes its own strip's list index, 3, into the select parameter read through strip
    // four.
    mouse (*buttonThree, Tyx::kMouseDown, 1, 1);
    EXPECT_EQ (select->getValue ().asDouble (), 3);
}

// Each click toggles the link switch between 0 and 1; the button is sized from the 20x10 button
// image and draws frame 1 while on.
TEST_F (CustomControlsTest, MonoStereoButtonMaskAndBackground)
{
    IParameter* link = param (0, "link");
    set (link, 0);
    auto* button = place (new Devices::MonoStereoButton (Rect (), link));
    EXPECT_EQ (button->getSize (), Rect (0, 0, 20, 10));
    mouse (*button, Tyx::kMouseDown, 1, 1);
    EXPECT_EQ (link->getValue ().asDouble (), 1);
    EXPECT_EQ (drawn (*button), (std::vector<std::string> {"drawImage buttonimage[1] 0 0 0 1.00"}));
    mouse (*button, Tyx::kMouseDown, 1, 1);
    EXPECT_EQ (link->getValue ().asDouble (), 0);

    // The masks: mode 0 takes the click, mode 1 passes it to its children (none here: not handled).
    auto* blocking = place (new Devices::DisabledMaskView (Rect (0, 0, 50, 50), Devices::DisabledMaskView::kBlocking));
    auto* passing = place (new Devices::DisabledMaskView (Rect (0, 0, 50, 50), Devices::DisabledMaskView::kPassing));
    EXPECT_TRUE (mouse (*blocking, Tyx::kMouseDown, 5, 5));
    EXPECT_FALSE (mouse (*passing, Tyx::kMouseDown, 5, 5));

    // The background passes events only over its children.
    auto* background = place (new Devices::BackgroundControl (Rect (0, 0, 74, 300)));
    auto* inner = new Devices::MonoStereoButton (Rect (10, 10, 30, 20), link);
    AutoPtr<IView> innerView = Tyx::adopt (inner->getView ());
    Tyx::ViewBox (innerView.get ()).setTheme (theme);
    background->getView ()->getChildren ().add (innerView);
    EXPECT_EQ (background->findChildAt (Tyx::Point (15, 15)), innerView.get ());
    EXPECT_EQ (background->findChildAt (Tyx::Point (50, 50)), nullptr);
    EXPECT_TRUE (mouse (*background, Tyx::kMouseDown, 50, 50));
    EXPECT_EQ (link->getValue ().asDouble (), 0);
    mouse (*background, Tyx::kMouseDown, 15, 15);
    EXPECT_EQ (link->getValue ().asDouble (), 1);
}

// After removal and release, changing the observed parameters must not reach any of the four
// controls; pan keeps the last value set.
TEST_F (CustomControlsTest, NoNotificationReachesARemovedOrDestroyedControl)
{
    IParameter* leftLink = param (0, "link");
    IParameter* select = param (0, "select");
    IParameter* pan = param (0, "pan2");
    {
        auto* link = place (new LinkButton (Rect (), strip (kChannelAnalogIn, 0)));
        auto* selectButton = place (new SelectButton (Rect (), strip (kChannelAnalogIn, 0)));
        place (new LinkedPanner (mixer, Rect (0, 0, 100, 10), pan, 0));
        place (new Devices::MonoStereoButton (Rect (), leftLink));
        // Removal ends the buttons' observation; releasing the views destroys all four.
        parent->getChildren ().remove (link->getView ());
        parent->getChildren ().remove (selectButton->getView ());
        views.clear ();
        parent.release ();
    }
    set (leftLink, 1);
    set (select, 2);
    set (pan, 0.75);
    set (leftLink, 0);
    EXPECT_EQ (pan->getValue ().asDouble (), 0.75);
}

// The tab value comes from the theme metric, and the given 5,5,6,6 rectangle is replaced by the
// whole 74x300 container.
TEST_F (CustomControlsTest, TabHoverSwitchesAfterHalfASecondOnTheClock)
{
    loadImages (R"(<Image name="x" width="1" height="1"/>)", R"(<Metric name="tabvalue" value="2"/>)");
    Tyx::Testing::FakeClock clock {1000};
    AutoPtr<IParameter> page = Tyx::makeAuto<Tyx::IntParam> (0, 2, "keshchannelpage");
    auto* tab = place (new Devices::TabDragHoverControl (Rect (5, 5, 6, 6), page));
    EXPECT_EQ (tab->getTabValue (), 2);
    EXPECT_EQ (tab->getSize (), Rect (0, 0, 74, 300));      // the whole view it sits on

    AutoPtr<Tyx::IDragOperation> kesh = Tyx::Testing::dragOfFiles ({"/presets/Kesh/Vocal.xml"});
    AutoPtr<Tyx::IDragOperation> other = Tyx::Testing::dragOfFiles ({"/presets/kesh/Vocal.xml"});
    Tyx::DragEvent drag;
    // Sets the fake clock and runs one GUI pass so timers due by then fire; a failed assertion
    // here leaves only the lambda.
    auto turnAt = [&clock] (Tyx::int64 ticks) {
        clock.set (ticks);
        ASSERT_TRUE (GetGUI ()->runOnce ());
    };

    // A folder name that differs only in letter case is refused and registers nothing.
    drag.session = other;
    drag.eventType = Tyx::kDragEnter;
    EXPECT_FALSE (tab->getView ()->handleEvent (drag));      // the folder name in another case
    EXPECT_FALSE (tab->isRegistered ());

    // Leaving before the time is up switches nothing.
    drag.session = kesh;
    // Entering at 1000 and leaving at 1499, before 500 ms have passed, leaves the page at 0.
    EXPECT_TRUE (tab->getView ()->handleEvent (drag));
    turnAt (1499);
    drag.eventType = Tyx::kDragLeave;
    tab->getView ()->handleEvent (drag);
    turnAt (1600);
    EXPECT_EQ (page->getValue ().asDouble (), 0);

    // Re-entering at 1600 schedules the switch for 1600 + 500 = 2100; the drag-over at 1800 keeps
    // that deadline.
    drag.eventType = Tyx::kDragEnter;
    tab->getView ()->handleEvent (drag);
    drag.eventType = Tyx::kDragOver;
    turnAt (1800);
    tab->getView ()->handleEvent (drag);                     // the timer runs on; no restart
    turnAt (2099);
    EXPECT_EQ (page->getValue ().asDouble (), 0);
    turnAt (2100);
    EXPECT_EQ (page->getValue ().asDouble (), 2);
}

// Creates views by name from a strip: "none" means no view was made, and "other" means the view
// hosts no UserControl.
TEST_F (CustomControlsTest, StripsAndMixerMakeTheControls)
{
    OXChannelComponent* analog = strip (kChannelAnalogIn, 0);
    auto made = [] (ChannelComponent* owner, const char* name) -> std::string {
        AutoPtr<IView> view = Tyx::adopt (owner->createView (name, Tyx::Variant (), Rect (0, 0, 40, 20)));
        if (!view)
            return "none";
        Tyx::UnknownPtr<Tyx::IUserControlHost> host (view.get ());
        auto* control = host ? Tyx::unknownCast<Tyx::UserControl> (host->getUserControl ()) : nullptr;
        return control ? const_cast<Tyx::MetaClass&> (control->myClass ()).getClassName () : "other";
    };
    struct Case
    {
        const char* name;
        std::string expected;
    };
    for (const Case& c : {Case {"SELECT", "SelectButton"}, Case {"LINK", "LinkButton"}, Case {"MSButton", "MonoStereoButton"},
                          Case {"PAN2", "LinkedPanner"}, Case {"AUXPAN12", "LinkedPanner"}, Case {"AUXPAN34", "LinkedPanner"},
                          Case {"BACKGROUND", "BackgroundControl"}})
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (made (analog, c.name), c.expected);
    }
    // An effects return strip makes no LINK control.
    EXPECT_EQ (made (strip (kChannelEffectsReturn, 0), "LINK"), "none");
}

} // namespace

/*
 * Tests UserControl::MouseHandler, the base for mouse gestures. A RecordingHandler subclass logs
 * what its begin, move and release hooks see of the first, previous and current events, while the
 * IMouseHandler calls begin, track and end drive a gesture. Other tests check that a press in
 * key-help mode shows the handler's key descriptions through the help manager, and how the handler
 * answers for its interface. Each test runs with the GUI module freshly started by the shared
 * fixture.
 */
#include "app/controls/UserControl.h"
#include "framework/app/controls/GuiTestSupport.h"
#include "tyx/gui/IView.h"

#include <string>
#include <vector>

namespace Tyx {
namespace {

// An event with only its position set.
MouseEvent at (int32 x, int32 y)
{
    MouseEvent event;
    event.where = Point (x, y);
    return event;
}

/// Records what the hooks saw of the three events.
class RecordingHandler : public UserControl::MouseHandler
{
public:
    using MouseHandler::MouseHandler;

    std::vector<std::string> seen;
    bool describes = false;

    // Adds two lines only when describes is set; false tells the caller there is nothing to show.
    bool describeKeys (IHelpInfo& info) override
    {
        if (!describes)
            return false;
        info.addLine (kShift, String ("Fine"));
        info.addLine (kCommand, String ("Reset"));
        return true;
    }

protected:
    void onBegin () override { seen.push_back ("begin " + where (first)); }
    // The answer becomes track's result: true only when no modifier is held.
    bool onMove (int32 modifiers) override
    {
        seen.push_back ("move " + where (previous) + " -> " + where (current) + " keys " + std::to_string (modifiers));
        return modifiers == 0;
    }
    void onRelease (bool canceled) override
    {
        seen.push_back (std::string (canceled ? "cancel " : "release ") + where (current));
    }

private:
    static std::string where (const MouseEvent& event)
    {
        return std::to_string (event.where.x) + "," + std::to_string (event.where.y);
    }
};

using MouseHandlerTest = Testing::GuiModuleTest;

TEST_F (MouseHandlerTest, KeepsTheFirstThePreviousAndTheCurrentEvent)
{
    // Made with no control and flags 0x5.
    auto handler = makeAuto<RecordingHandler> (nullptr, 0x5);
    EXPECT_EQ (handler->getFlags (), 0x5);
    // Before any event, the current event holds defaults, including -1 for motion and wheel delta.
    const MouseEvent empty = handler->getCurrent ();
    EXPECT_EQ (empty.eventClass, kMouseEvent);
    EXPECT_EQ (empty.motion, -1);
    EXPECT_EQ (empty.wheelDelta, -1);
    EXPECT_EQ (empty.where, Point ());
    EXPECT_EQ (empty.keys, 0);

    IMouseHandler* gesture = handler;
    gesture->begin (at (1, 1));
    EXPECT_TRUE (gesture->track (at (2, 2), 0));
    // kShift shows as 8 in the log, and track returns false.
    EXPECT_FALSE (gesture->track (at (3, 3), kShift));
    // After the hook has run, the previous event is moved up to the current one, so it reads 3,3
    // and not 2,2.
    EXPECT_EQ (handler->getPrevious ().where, Point (3, 3));
    gesture->end (at (9, 9), true);        // cancelled: the release position is not taken
    EXPECT_EQ (handler->getCurrent ().where, Point (3, 3));
    // An end that is not cancelled takes the release position.
    gesture->end (at (4, 4), false);
    EXPECT_EQ (handler->getFirst ().where, Point (1, 1));

    const std::vector<std::string> expected = {"begin 1,1", "move 1,1 -> 2,2 keys 0", "move 2,2 -> 3,3 keys 8",
                                               "cancel 3,3", "release 4,4"};
    EXPECT_EQ (handler->seen, expected);
    GUIEvent other;
    // By default other events are not handled.
    EXPECT_FALSE (gesture->handleOther (other));
}

TEST_F (MouseHandlerTest, ShowsKeyHelpOncePerPressInHelpModeWhenItDescribesKeys)
{
    auto* control = new UserControl (Rect (0, 0, 10, 10));
    AutoPtr<IView> view = adopt (control->getView ());

    auto quiet = makeAuto<RecordingHandler> (control);
    quiet->begin (at (1, 1));              // help mode off: not even asked
    help ().setKeyHelpActive (true);
    quiet->begin (at (1, 1));              // nothing to describe: nothing shown
    EXPECT_EQ (help ().countHelpInfosShown (), 0);

    auto helpful = makeAuto<RecordingHandler> (control);
    EXPECT_EQ (helpful->getControl (), control);
    helpful->describes = true;
    helpful->begin (at (1, 1));
    // Tracking and ending do not show the help again; it is shown once for each begin.
    helpful->track (at (2, 2), 0);
    helpful->end (at (2, 2), false);
    EXPECT_EQ (help ().countHelpInfosShown (), 1);
    IHelpInfo* shown = help ().getShownHelpInfo ();
    ASSERT_NE (shown, nullptr);
    ASSERT_EQ (shown->countLines (), 2);
    int32 modifiers = 0;
    String text;
    // Index 1 is the second line added, the kCommand one.
    ASSERT_TRUE (shown->getLine (1, modifiers, text));
    EXPECT_EQ (modifiers, kCommand);
    EXPECT_EQ (text, "Reset");

    helpful->begin (at (5, 5));            // the next press shows it again
    EXPECT_EQ (help ().countHelpInfosShown (), 2);

    help ().setKeyHelpActive (false);
    helpful->begin (at (5, 5));
    EXPECT_EQ (help ().countHelpInfosShown (), 2);
}

TEST_F (MouseHandlerTest, WithoutAHelpInfoClassThePressGoesOnWithoutHelp)
{
    help ().setKeyHelpActive (true);
    // With the help-info class gone, begin still runs its hook but shows nothing.
    GetPlugInManager ()->unregisterClass (kHelpInfoClass);
    auto handler = makeAuto<RecordingHandler> ();
    handler->describes = true;
    handler->begin (at (1, 1));
    EXPECT_EQ (help ().countHelpInfosShown (), 0);
    EXPECT_EQ (handler->seen.size (), 1u);
}

TEST_F (MouseHandlerTest, AnswersItsInterfaceAsTheMouseHandler)
{
    auto handler = makeAuto<UserControl::MouseHandler> ();
    UnknownPtr<IMouseHandler> asHandler (handler->asUnknown ());
    ASSERT_TRUE (asHandler.get ());
    // One reference comes from makeAuto and one from the interface query.
    EXPECT_EQ (handler->getRetainCount (), 2);
    EXPECT_EQ (asHandler->getFlags (), 0);
    EXPECT_EQ (std::string (handler->myClass ().getRawClassName ()), "UserControl::MouseHandler");
}

} // namespace
} // namespace Tyx

/*
 * Tests that a UserControl's view sends each event, by its class and code, to the matching virtual
 * hook of the control, and what a control that overrides nothing answers. RecordingControl logs
 * the name of each hook it is called through and returns a settable answer. AnyEvent builds an
 * event of any class in one object, so a single table can drive view->handleEvent. Each test
 * creates the control with new and hands its view to an AutoPtr through adopt, so the view's
 * reference keeps the control alive and releasing the view ends it. The last test runs
 * callGuiModuleMain (2) first and expects the control to have no view.
 */
#include "app/controls/UserControl.h"
#include "framework/app/controls/GuiTestSupport.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IView.h"

#include <string>

namespace Tyx {
namespace {

/// Records every hook it is called through; each hook that answers gives `answer`.
class RecordingControl : public UserControl
{
public:
    // The default 100 by 100 rectangle keeps the test points used below inside the control.
    explicit RecordingControl (const Rect& size = Rect (0, 0, 100, 100)) : UserControl (size) {}
    ~RecordingControl () override
    {
        // Sets the flag only when a test has pointed ended at one, so a test can see the moment
        // the last reference ends the control.
        if (ended)
            *ended = true;
    }

    // Hook names in call order, separated by single spaces, for example "mouseDown wheel size".
    std::string calls;
    // Returned by every bool hook through note; the void hooks ignore it.
    bool answer = true;
    bool* ended = nullptr;

    void onChildrenChanged () override { note ("childrenChanged"); }
    void onAttached (int64) override { note ("attached"); }
    void onRemoved (int64) override { note ("removed"); }
    void onActivate (bool active) override { note (active ? "activate" : "deactivate"); }
    void onSize (const Rect&) override { note ("size"); }
    void onMove (const Rect&) override { note ("move"); }
    // Appends the value so the table can check what reached the hook: AnyEvent writes 7 into
    // value2 and the table expects "childSized7".
    void onChildSized (int64 value, const Rect&) override { note ("childSized" + std::to_string (value)); }
    void draw (ViewEvent&) override { note ("draw"); }
    bool onMouseDown (MouseEvent&) override { return note ("mouseDown"); }
    bool onMouseUp (MouseEvent&) override { return note ("mouseUp"); }
    bool onMouseEnter (MouseEvent&) override { return note ("mouseEnter"); }
    bool onMouseMove (MouseEvent&) override { return note ("mouseMove"); }
    bool onMouseLeave (MouseEvent&) override { return note ("mouseLeave"); }
    bool onMouseWheel (MouseEvent&) override { return note ("wheel"); }
    bool handleEventClass4 (GUIEvent&) override { return note ("class4"); }
    bool handleEventClass5 (GUIEvent&) override { return note ("class5"); }
    bool handleEventClass7 (GUIEvent&) override { return note ("class7"); }
    bool handleEventClass8 (GUIEvent&) override { return note ("class8"); }
    bool onKeyDown (KeyEvent&) override { return note ("keyDown"); }
    bool onKeyUp (KeyEvent&) override { return note ("keyUp"); }
    bool onDragEnter (DragEvent&) override { return note ("dragEnter"); }
    bool onDragOver (DragEvent&) override { return note ("dragOver"); }
    bool onDragLeave (DragEvent&) override { return note ("dragLeave"); }
    bool onDrop (DragEvent&) override { return note ("drop"); }

private:
    bool note (const std::string& name)
    {
        // The first name goes in without a separator, so calls never starts with a space.
        calls += calls.empty () ? name : " " + name;
        return answer;
    }
};

/// Any record: the largest one, read by class and code.
union AnyEvent
{
    // The members share storage, so one object can stand for any event class while handleEvent
    // reads its header through head.
    GUIEvent head;
    KeyEvent key;
    MouseEvent mouse;
    DragEvent drag;
    ViewEvent view;

    // Initialises the view member, then writes class and code through it; handleEvent reads the
    // same fields through head.
    AnyEvent (int32 eventClass, int32 code) : view ()
    {
        view.eventClass = eventClass;
        view.eventType = code;
        // Gives the child-sized case a value it can recognise in the hook's log.
        view.value2 = 7;
    }
};

using UserControlTest = Testing::GuiModuleTest;

TEST_F (UserControlTest, EventsReachTheHookOfTheirClassAndCode)
{
    struct Case
    {
        const char* name;
        int32 eventClass;
        int32 code;
        const char* hook;       // "" when no hook is called
        bool answer;            // with every hook answering false
    };
    // Unknown codes inside a known class (key 2, mouse 5, drag 4, view 9) and unknown classes (9,
    // 11) reach no hook and answer false. Most view events answer true although every hook returns
    // false, while children changed answers false.
    const Case cases[] = {
        {"key down", kKeyEvent, kKeyDown, "keyDown", false},
        {"key up", kKeyEvent, kKeyUp, "keyUp", false},
        {"key code 2", kKeyEvent, 2, "", false},
        {"mouse down", kMouseEvent, kMouseDown, "mouseDown", false},
        {"mouse up", kMouseEvent, kMouseUp, "mouseUp", false},
        {"mouse enter", kMouseEvent, kMouseEnter, "mouseEnter", false},
        {"mouse move", kMouseEvent, kMouseMove, "mouseMove", false},
        {"mouse leave", kMouseEvent, kMouseLeave, "mouseLeave", false},
        {"mouse code 5", kMouseEvent, 5, "", false},
        {"wheel", kMouseWheelEvent, 0, "wheel", false},
        {"class 4", kEventClass4, 3, "class4", false},
        {"class 5", kEventClass5, 3, "class5", false},
        {"drag enter", kDragEvent, kDragEnter, "dragEnter", false},
        {"drag over", kDragEvent, kDragOver, "dragOver", false},
        {"drag leave", kDragEvent, kDragLeave, "dragLeave", false},
        {"drop", kDragEvent, kDrop, "drop", false},
        {"drag code 4", kDragEvent, 4, "", false},
        {"class 7", kEventClass7, 0, "class7", false},
        {"class 8", kEventClass8, 0, "class8", false},
        {"class 9", kEventClass9, 0, "", false},
        {"class 11", 11, 0, "", false},
        {"draw", kViewEvent, kViewDraw, "draw", true},
        {"children changed", kViewEvent, kViewChildrenChanged, "childrenChanged", false},
        {"activate", kViewEvent, kViewActivate, "activate", true},
        {"deactivate", kViewEvent, kViewDeactivate, "deactivate", true},
        {"attached", kViewEvent, kViewAttached, "attached", true},
        {"removed", kViewEvent, kViewRemoved, "removed", true},
        {"size", kViewEvent, kViewSized, "size", true},
        {"move", kViewEvent, kViewMoved, "move", true},
        {"child sized", kViewEvent, kViewChildSized, "childSized7", true},
        {"view code 9", kViewEvent, 9, "", false},
    };
    // Made with new because the view adopted on the next line owns the control.
    auto* control = new RecordingControl;
    AutoPtr<IView> view = adopt (control->getView ());
    ASSERT_TRUE (view);
    // With every hook answering false, an answer of true can only come from the dispatch itself.
    control->answer = false;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Cleared so each case checks only the hook its own event reached.
        control->calls.clear ();
        AnyEvent event (c.eventClass, c.code);
        EXPECT_EQ (view->handleEvent (event.head), c.answer);
        EXPECT_EQ (control->calls, c.hook);
    }
}

TEST_F (UserControlTest, AControlThatOverridesNothingAnswersTheDefaults)
{
    auto* control = new UserControl (Rect (0, 0, 100, 100));
    AutoPtr<IView> view = adopt (control->getView ());
    ASSERT_TRUE (view);
    struct Case
    {
        const char* name;
        int32 eventClass;
        int32 code;
        bool answer;
    };
    // Without overrides, mouse move and leave, drag over and leave and class 5 answer true; all
    // other listed events answer false. Press, wheel and class 4 also answer false because there
    // is no child view to take them.
    const Case cases[] = {
        {"mouse move", kMouseEvent, kMouseMove, true},   {"mouse leave", kMouseEvent, kMouseLeave, true},
        {"drag over", kDragEvent, kDragOver, true},      {"drag leave", kDragEvent, kDragLeave, true},
        {"class 5", kEventClass5, 0, true},              {"key down", kKeyEvent, kKeyDown, false},
        {"key up", kKeyEvent, kKeyUp, false},            {"drop", kDragEvent, kDrop, false},
        {"drag enter", kDragEvent, kDragEnter, false},   {"mouse up", kMouseEvent, kMouseUp, false},
        {"mouse enter", kMouseEvent, kMouseEnter, false}, {"class 7", kEventClass7, 0, false},
        {"class 8", kEventClass8, 0, false},             {"mouse down, no child", kMouseEvent, kMouseDown, false},
        {"wheel, no child", kMouseWheelEvent, 0, false},  {"class 4, no child", kEventClass4, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AnyEvent event (c.eventClass, c.code);
        EXPECT_EQ (view->handleEvent (event.head), c.answer);
    }
    // The default handler factories and the default controller are all null.
    EXPECT_EQ (control->createMouseHandler (MouseEvent ()), nullptr);
    EXPECT_EQ (control->createDragHandler (DragEvent ()), nullptr);
    EXPECT_EQ (control->AbstractUserControl::getController (), nullptr);
}

TEST_F (UserControlTest, DefaultsHandPressesWheelsAndSizesToTheChildViews)
{
    auto* parent = new UserControl (Rect (0, 0, 100, 100));
    AutoPtr<IView> view = adopt (parent->getView ());
    auto* child = new RecordingControl (Rect (10, 10, 30, 30));
    AutoPtr<IView> childView = adopt (child->getView ());
    // Adding the child already runs hooks on it, so the log is cleared next and only the events
    // below count.
    ASSERT_TRUE (parent->addView (childView));
    child->calls.clear ();

    MouseEvent press;
    press.where = Point (15, 15);
    // The point 15, 15 lies inside the child's rectangle 10, 10, 30, 30, so the child's mouseDown,
    // which answers true, takes it.
    EXPECT_TRUE (view->handleEvent (press));
    press.where = Point (50, 50);       // beside the child: nobody takes it
    EXPECT_FALSE (view->handleEvent (press));
    MouseEvent wheel;
    wheel.eventClass = kMouseWheelEvent;
    wheel.where = Point (20, 20);
    // The wheel at 20, 20 also lands inside the child.
    EXPECT_TRUE (view->handleEvent (wheel));
    view->setSize (Rect (0, 0, 200, 100), 0);
    // The missed press at 50, 50 adds nothing; resizing the parent reaches the child as "size".
    EXPECT_EQ (child->calls, "mouseDown wheel size");
}

TEST_F (UserControlTest, TheControlAnswersItsInterfaceAndEndsWithItsView)
{
    bool ended = false;
    auto* control = new RecordingControl;
    control->ended = &ended;
    AutoPtr<IView> view = adopt (control->getView ());
    EXPECT_EQ (control->getRetainCount (), 1);      // the view's reference

    // The query must give back the control itself seen as IUserControl.
    UnknownPtr<IUserControl> asControl (control->asUnknown ());
    EXPECT_EQ (asControl.get (), static_cast<IUserControl*> (control));
    // Released before the end, so the view's reference is the last one left.
    asControl.release ();
    EXPECT_EQ (unknownCast<UserControl> (control->asUnknown ()), control);
    EXPECT_FALSE (UserControl::metaClass.getCreateFunction () == nullptr);

    // Dropping the view's reference ends the control, and its destructor sets ended.
    view.release ();
    EXPECT_TRUE (ended);
}

TEST_F (UserControlTest, ThemeLookupsFallBackToTheirDefaultsWithoutATheme)
{
    auto* control = new UserControl (Rect (0, 0, 10, 10));
    AutoPtr<IView> view = adopt (control->getView ());
    EXPECT_EQ (control->getTheme (), nullptr);
    EXPECT_EQ (control->getThemeImage ("knob"), nullptr);
    EXPECT_EQ (control->getThemeColor ("back", Color (1, 2, 3)), Color (1, 2, 3));
    EXPECT_EQ (control->getThemeMetric ("width", 17), 17);
    EXPECT_EQ (control->getThemeFont ("textfont"), Font::getDefaultFont ());
    EXPECT_EQ (control->getThemeCursor ("hand"), nullptr);

    MouseEvent press;
    press.clickCount = 2;
    // A click count of 2 counts as a double click.
    EXPECT_TRUE (control->detectDoubleClick (press));
    press.clickCount = 1;
    // With one click, a motion equal to kDragThreshold is already a drag and not a double click.
    press.motion = kDragThreshold;
    EXPECT_FALSE (control->detectDoubleClick (press));
    EXPECT_TRUE (control->detectDrag (press));
}

TEST_F (UserControlTest, WithoutTheGuiModuleTheControlHasNoView)
{
    Testing::callGuiModuleMain (2);
    // Owned through makeAuto because no view exists to own it.
    auto control = makeAuto<UserControl> (Rect (0, 0, 10, 10));
    EXPECT_EQ (control->getView (), nullptr);
    // With no view, the size reads as an empty Rect and handleEvent answers false.
    EXPECT_EQ (control->getSize (), Rect ());
    MouseEvent press;
    EXPECT_FALSE (control->handleEvent (press));
}

} // namespace
} // namespace Tyx

/*
 * Exercises the view layer of the GUI: views of the registered classes, typed attributes and named
 * properties, invalidation and redraw, child lists with size modes, event dispatch into hosted
 * user controls, context-menu requests, drag and double-click detection, and application windows.
 * RecordingControl is put into a user-control view by hostWith and logs each event it receives as
 * "class.type" text, so tests compare whole logged sequences. Its then hook runs during dispatch,
 * which lets a test remove a sibling or ancestor while an event is on its way. TitledApplication
 * gives the window manager a title and also serves as an arbitrary object for object-valued
 * attributes.
 */
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/TestViews.h"
#include "tyx/app/application/IApplication.h"
#include "tyx/app/gui/IUserControl.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IContainerView.h"
#include "tyx/gui/IContextMenuRequest.h"
#include "tyx/gui/IGUI.h"
#include "tyx/gui/IUserControlHost.h"
#include "tyx/gui/IWindow.h"
#include "tyx/gui/IWindowManager.h"
#include "tyx/gui/ViewAttributes.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/base/Variant.h"

#include <functional>
#include <string>
#include <vector>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

/// A control that writes down every event ("class.code", with the mouse position for mouse events) and
/// takes those its answer says.
class RecordingControl : public Unknown, public IUserControl
{
public:
    // The ended flag is optional and not owned; the destructor sets it so a test can see when the
    // last reference to the control went away.
    explicit RecordingControl (bool* ended = nullptr) : ended (ended) {}
    ~RecordingControl () override
    {
        if (ended)
            *ended = true;
    }

    // Answers IUserControl itself and leaves every other interface to Unknown.
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IUserControl> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    // Both retain and release forward to Unknown, so all references are counted in the one count
    // Unknown keeps.
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // Logs first, then runs the hook, then returns the preset answer; true means the event was
    // taken. A key event logs as "1.0", and a mouse event at (20, 30) logs as "2.0@20,30".
    bool handleEvent (GUIEvent& event) override
    {
        std::string entry = std::to_string (event.eventClass) + "." + std::to_string (event.eventType);
        if (event.eventClass == kMouseEvent)
        {
            // The cast is sound only because the class was checked just above.
            const auto& mouse = static_cast<MouseEvent&> (event);
            entry += "@" + std::to_string (mouse.where.x) + "," + std::to_string (mouse.where.y);
        }
        events.push_back (entry);
        if (then)
            then (event);
        return answer;
    }
    // No mouse handler, drag handler or controller, so hosts fall back to plain event delivery.
    IMouseHandler* createMouseHandler (const MouseEvent&) override { return nullptr; }
    IDragHandler* createDragHandler (const DragEvent&) override { return nullptr; }
    IUnknown* getController () override { return nullptr; }

    std::vector<std::string> events;
    // Flipping this to false makes the control decline events so that dispatch goes on to later
    // siblings.
    bool answer = true;
    std::function<void (GUIEvent&)> then;     ///< run after the event is written down

private:
    bool* ended;
};

/// The application as the window manager sees it: a title.
class TitledApplication : public Unknown, public IApplication
{
public:
    // Same interface pattern as RecordingControl, this time answering IApplication.
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IApplication> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    CString getApplicationID () override { return "OXcontrolpanel"; }
    // The window test reads this title back from an opened window.
    String getTitle () override { return "Orvantix YVM"; }
    ITheme* getApplicationTheme () override { return nullptr; }
    IMenuBar* createMenuBar () override { return nullptr; }
    void processCommandLine (const ArgumentList&) override {}
    IUnknown* getApplicationObject1 () override { return nullptr; }
    IUnknown* getApplicationObject2 () override { return nullptr; }
    // Agrees to quit every time, so nothing blocks shutdown in the fixture.
    bool requestQuit () override { return true; }
    void activate () override {}
};

// Makes a user-control view and hands it the control only if the view answers IUserControlHost;
// otherwise the view comes back empty. The host then holds its own reference to the control, which
// the lifetime test relies on.
AutoPtr<IView> hostWith (IUserControl* control, const Rect& size)
{
    AutoPtr<IView> view = makeView (kUserControlViewClass, size);
    UnknownPtr<IUserControlHost> host (view.get ());
    if (host)
        host->setUserControl (control);
    return view;
}

using ViewTest = GuiTest;

} // namespace

// callGuiModuleMain(2) removes the class registrations and callGuiModuleMain(1) brings them back;
// both report 1, and makeView fails in between.
TEST_F (ViewTest, ClassesAreRegisteredOnlyWhileTheModuleRuns)
{
    EXPECT_TRUE (makeView (kContainerViewClass));
    EXPECT_TRUE (makeView (kUserControlViewClass));
    ASSERT_EQ (callGuiModuleMain (2), 1);
    EXPECT_FALSE (makeView (kContainerViewClass));
    ASSERT_EQ (callGuiModuleMain (1), 1);
    EXPECT_TRUE (makeView (kContainerViewClass));
}

TEST_F (ViewTest, AttributesKeepTheirTypesAndAccess)
{
    // The TitledApplication below is just some object to store in object-valued attributes.
    AutoPtr<IView> view = makeView (kContainerViewClass, Rect (0, 0, 40, 20));
    ASSERT_TRUE (view);
    auto other = makeAuto<TitledApplication> ();

    // writable and readable are the results expected from setAttribute and getAttribute.
    struct Case
    {
        const char* name;
        int32 attribute;
        Variant written;
        bool writable;
        bool readable;
    };
    // data and attribute 8 can be written but not read, attribute 11 can be read but not written,
    // and 14 can be neither.
    const Case cases[] = {
        {"name", kAttrName, Variant (String ("fader"), true), true, true},
        {"title", kAttrTitle, Variant (String ("Level"), true), true, true},
        {"tooltip", kAttrTooltip, Variant (String ("Channel level"), true), true, true},
        {"style", kAttrStyle, Variant (int64 (0x0000000700000042)), true, true},
        {"theme", kAttrTheme, Variant (static_cast<IApplication*> (other)), true, true},
        {"data", kAttrData, Variant (static_cast<IApplication*> (other)), true, false},
        {"controller", kAttrController, Variant (static_cast<IApplication*> (other)), true, true},
        {"size mode", kAttrSizeMode, Variant (int32 (kAttachAll)), true, true},
        {"attribute 8", kAttrFocusable, Variant (int32 (1)), true, false},
        {"attribute 9", kAttrVisible, Variant (int32 (0)), true, true},
        {"attribute 12", kAttrEnabled, Variant (int32 (0)), true, true},
        {"attribute 13", kAttrTransparent, Variant (int32 (1)), true, true},
        {"attribute 11", kAttrState, Variant (int32 (5)), false, true},
        {"unknown 14", 14, Variant (int32 (1)), false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (view->setAttribute (c.attribute, c.written), c.writable);
        Variant read;
        EXPECT_EQ (view->getAttribute (read, c.attribute), c.readable);
        // Only attributes that go both ways can be compared with what was written.
        if (c.writable && c.readable)
        {
            EXPECT_TRUE (read == c.written);
        }
    }
    // A value of the wrong type is refused and changes nothing.
    EXPECT_FALSE (view->setAttribute (kAttrTitle, Variant (int32 (3))));
    // After both refused writes, the title still holds "Level", written by the table.
    EXPECT_FALSE (view->setAttribute (kAttrSizeMode, Variant (String ("all"))));
    Variant title;
    ASSERT_TRUE (view->getAttribute (title, kAttrTitle));
    EXPECT_TRUE (String (title.getString ()) == "Level");
}

TEST_F (ViewTest, ANewZoomInvalidatesTheWholeViewAndARedrawClearsIt)
{
    // The view spans 40 x 20, so its whole area in its own coordinates is (0, 0, 40, 20).
    AutoPtr<IView> view = makeView (kContainerViewClass, Rect (10, 10, 50, 30));
    view->setAttribute (kAttrZoom, Variant (int32 (0)));            // unchanged: nothing to redraw
    EXPECT_EQ (view->countInvalidations (), 0);
    // A different zoom invalidates the whole view once, in local coordinates.
    view->setAttribute (kAttrZoom, Variant (int32 (2)));
    EXPECT_EQ (view->countInvalidations (), 1);
    EXPECT_EQ (view->getInvalidRect (), Rect (0, 0, 40, 20));
    // The invalid area grows to the union and is not clipped to the view: (0,0,40,20) with
    // (30,15,60,25) gives (0,0,60,25).
    view->invalidate (Rect (30, 15, 60, 25));
    EXPECT_EQ (view->getInvalidRect (), Rect (0, 0, 60, 25));
    // A redraw is counted and leaves nothing invalid.
    view->redraw ();
    EXPECT_EQ (view->countRedraws (), 1);
    EXPECT_TRUE (view->getInvalidRect ().isEmpty ());
}

TEST_F (ViewTest, ChildrenFollowTheirSizeModesWhenTheParentResizes)
{
    struct Case
    {
        const char* name;
        int32 mode;
        Rect expected;      ///< of a child at (10, 10, 30, 30) after the parent grows by 50 x 20
    };
    // With the parent going from 100 x 100 to 150 x 120, "right" shifts both x edges by 50 (10 to
    // 60, 30 to 80). "bottom" shifts both y edges by 20. "height follows" moves only the bottom
    // edge, from 30 to 50.
    const Case cases[] = {
        {"none", 0, Rect (10, 10, 30, 30)},
        {"left and top", kAttachLeft | kAttachTop, Rect (10, 10, 30, 30)},
        {"right", kAttachRight, Rect (60, 10, 80, 30)},
        {"left and right", kAttachLeft | kAttachRight, Rect (10, 10, 80, 30)},
        {"bottom", kAttachBottom, Rect (10, 30, 30, 50)},
        {"height follows", kFollowHeight, Rect (10, 10, 30, 50)},
        {"all edges", kAttachAll, Rect (10, 10, 80, 50)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh parent and child for each case, so redraw counts and sizes do not carry over.
        AutoPtr<IView> parent = makeView (kContainerViewClass, Rect (0, 0, 100, 100));
        AutoPtr<IView> child = makeView (kContainerViewClass, Rect (10, 10, 30, 30));
        child->setAttribute (kAttrSizeMode, Variant (c.mode));
        ASSERT_TRUE (parent->getChildren ().add (child));
        // kSizeRedraw makes the parent redraw exactly once for the resize.
        parent->setSize (Rect (0, 0, 150, 120), kSizeRedraw);
        EXPECT_EQ (child->getSize (), c.expected);
        EXPECT_EQ (parent->countRedraws (), 1);
    }
}

TEST_F (ViewTest, ChildrenAreAddedMovedAndRemoved)
{
    AutoPtr<IView> parent = makeView (kContainerViewClass, Rect (0, 0, 100, 100));
    AutoPtr<IView> a = makeView (kContainerViewClass);
    AutoPtr<IView> b = makeView (kContainerViewClass);
    AutoPtr<IView> c = makeView (kContainerViewClass);
    IViewChildren& children = parent->getChildren ();
    // Added in the order a, b, c.
    for (IView* view : {a.get (), b.get (), c.get ()})
        ASSERT_TRUE (children.add (view));
    // Refused: a child that already has a parent, a cycle through an ancestor, and a null view.
    EXPECT_FALSE (children.add (a));                    // has a parent already
    EXPECT_FALSE (a->getChildren ().add (parent));      // would be its own ancestor
    EXPECT_FALSE (children.add (nullptr));
    EXPECT_EQ (a->getParent (), parent.get ());

    // Puts c before a, so the order changes from abc to cab.
    ASSERT_TRUE (children.moveInFront (c, a));
    // Walks the iterator and spells the order as letters, for instance "cab".
    auto order = [&] {
        std::string text;
        AutoPtr<IViewIterator> iterator = adopt (children.newIterator ());
        while (!iterator->done ())
        {
            IView* view = iterator->next ();
            text += view == a.get () ? 'a' : view == b.get () ? 'b' : 'c';
        }
        return text;
    };
    EXPECT_EQ (order (), "cab");
    EXPECT_EQ (children.getAt (1), a.get ());
    // With three children, index 3 is past the end and yields null.
    EXPECT_EQ (children.getAt (3), nullptr);

    // Removing a clears its parent, so removing it a second time fails.
    ASSERT_TRUE (children.remove (a));
    EXPECT_EQ (a->getParent (), nullptr);
    EXPECT_FALSE (children.remove (a));
    EXPECT_EQ (order (), "cb");
    // removeAll also clears the parent of every child it drops.
    children.removeAll ();
    EXPECT_EQ (children.count (), 0);
    EXPECT_EQ (b->getParent (), nullptr);
}

TEST_F (ViewTest, TheHostHandsItsControlEveryEventAndTheControlEndsWithIt)
{
    bool ended = false;
    // new gives the control one reference and the host takes another. Releasing the test's
    // reference leaves the host holding the last, while the raw pointer stays usable until the
    // host goes.
    auto* control = new RecordingControl (&ended);
    AutoPtr<IView> parent = makeView (kContainerViewClass, Rect (0, 0, 200, 200));
    AutoPtr<IView> host = hostWith (control, Rect (0, 0, 50, 50));
    control->release ();                                // the view's reference keeps it

    ASSERT_TRUE (parent->getChildren ().add (host));
    // Places the host at (100, 100) to (150, 160) within the parent.
    host->setSize (Rect (100, 100, 150, 160), 0);
    KeyEvent key;
    EXPECT_TRUE (host->handleEvent (key));
    EXPECT_EQ (control->events, (std::vector<std::string> {"10.4", "10.6", "1.0"}));    // attached, sized, key

    // A mouse event reaches the child under the pointer, in the child's coordinates.
    control->events.clear ();
    MouseEvent mouse;
    // (120, 130) lies inside the host and arrives as (20, 30) in its coordinates. (20, 20) hits no
    // child, so the parent reports the event as not taken.
    mouse.where = Point (120, 130);
    EXPECT_TRUE (parent->handleEvent (mouse));
    mouse.where = Point (20, 20);
    EXPECT_FALSE (parent->handleEvent (mouse));
    EXPECT_EQ (control->events, (std::vector<std::string> {"2.0@20,30"}));
    // The caller's event keeps the point it set.
    EXPECT_EQ (mouse.where, Point (20, 20));

    ASSERT_TRUE (parent->getChildren ().remove (host));
    // Removal from the parent leaves "10.5" as the control's last entry.
    EXPECT_EQ (control->events.back (), "10.5");
    EXPECT_FALSE (ended);
    // Dropping the host's last reference destroys the control and sets ended.
    host.release ();
    EXPECT_TRUE (ended);
}

TEST_F (ViewTest, ADrawReachesEveryChildOtherEventsStopAtTheFirstTaker)
{
    AutoPtr<IView> parent = makeView (kContainerViewClass, Rect (0, 0, 100, 100));
    auto first = makeAuto<RecordingControl> ();
    auto second = makeAuto<RecordingControl> ();
    AutoPtr<IView> one = hostWith (first, Rect (0, 0, 10, 10));
    AutoPtr<IView> two = hostWith (second, Rect (0, 0, 10, 10));
    parent->getChildren ().add (one);
    parent->getChildren ().add (two);
    // Clears the notes logged when the controls were attached, so only the dispatched events
    // remain.
    first->events.clear ();
    second->events.clear ();

    ViewEvent draw;
    draw.eventType = kViewDraw;
    // A draw is handed to both children even though the first takes it. The key stops at the first
    // control, which answers true.
    EXPECT_TRUE (parent->getChildren ().dispatchEvent (draw));
    KeyEvent key;
    EXPECT_TRUE (parent->getChildren ().dispatchEvent (key));
    EXPECT_EQ (first->events, (std::vector<std::string> {"10.0", "1.0"}));
    EXPECT_EQ (second->events, (std::vector<std::string> {"10.0"}));
}

TEST_F (ViewTest, AChildTakenOutByASiblingsHandlerGetsNoFurtherEvent)
{
    AutoPtr<IView> parent = makeView (kContainerViewClass, Rect (0, 0, 100, 100));
    auto first = makeAuto<RecordingControl> ();
    auto second = makeAuto<RecordingControl> ();
    AutoPtr<IView> one = hostWith (first, Rect (0, 0, 10, 10));
    AutoPtr<IView> two = hostWith (second, Rect (0, 0, 10, 10));
    parent->getChildren ().add (one);
    parent->getChildren ().add (two);
    // The first control declines, so dispatch would go on to two, but its hook removes two on any
    // event that is not a view event.
    first->answer = false;
    first->then = [&] (GUIEvent& event) {
        if (event.eventClass != kViewEvent)
            parent->getChildren ().remove (two);
    };
    // From here, two's log records only its attaches as "10.4" and detaches as "10.5".
    second->events.clear ();

    KeyEvent key;
    EXPECT_FALSE (parent->getChildren ().dispatchEvent (key));
    MouseEvent mouse;
    mouse.where = Point (5, 5);
    // Two is added back before the click and again before the draw, and both times the first
    // control's hook removes it before it is reached.
    parent->getChildren ().add (two);
    EXPECT_FALSE (parent->handleEvent (mouse));
    ViewEvent draw;
    draw.eventType = kViewDraw;
    parent->getChildren ().add (two);
    // This hook removes two on every event, so the draw also takes it out.
    first->then = [&] (GUIEvent&) { parent->getChildren ().remove (two); };
    parent->getChildren ().dispatchEvent (draw);
    // Only the attach and detach notes: the key, the click and the draw never reached the removed child.
    EXPECT_EQ (second->events, (std::vector<std::string> {"10.5", "10.4", "10.5", "10.4", "10.5"}));
}

TEST_F (ViewTest, AChildThatChangesItsSizeTellsItsParentsControl)
{
    auto parentControl = makeAuto<RecordingControl> ();
    AutoPtr<IView> parent = hostWith (parentControl, Rect (0, 0, 100, 100));
    AutoPtr<IView> child = makeView (kContainerViewClass, Rect (0, 0, 10, 10));
    // With left and right attached, the child widens when the parent does.
    child->setAttribute (kAttrSizeMode, Variant (int64 (kAttachLeft | kAttachRight)));
    parent->getChildren ().add (child);

    int64 named = 0;
    Rect told;
    parentControl->then = [&] (GUIEvent& event) {
        if (event.eventClass == kViewEvent && event.eventType == kViewChildSized)
        {
            // value2 carries the pointer of the child that changed size, and updateRect its new
            // size.
            named = static_cast<ViewEvent&> (event).value2;
            told = static_cast<ViewEvent&> (event).updateRect;
        }
    };
    parentControl->events.clear ();
    // The height goes from 10 to 25, so the parent's control hears "10.8" with (0, 0, 10, 25).
    child->setSize (Rect (0, 0, 10, 25), 0);
    child->setSize (Rect (5, 5, 15, 30), 0);          // moved only: the parent has nothing to lay out
    // The child is stretched by 50, so its right edge goes from 15 to 65, and the parent's control
    // logs "10.6" for its own size.
    parent->setSize (Rect (0, 0, 150, 100), 0);       // the parent stretches it and hears of its own size instead
    EXPECT_EQ (parentControl->events, (std::vector<std::string> {"10.8", "10.6"}));
    EXPECT_EQ (named, reinterpret_cast<int64> (child.get ()));
    EXPECT_EQ (told, Rect (0, 0, 10, 25));
    EXPECT_EQ (child->getSize (), Rect (5, 5, 65, 30));
}

TEST_F (ViewTest, AContextMenuIsAboutTheItemTheViewUnderThePointerNames)
{
    AutoPtr<IView> parent = makeView (kContainerViewClass, Rect (0, 0, 100, 100));
    auto first = makeAuto<RecordingControl> ();
    auto second = makeAuto<RecordingControl> ();
    // One covers the top half and two the bottom half.
    AutoPtr<IView> one = hostWith (first, Rect (0, 0, 100, 50));
    AutoPtr<IView> two = hostWith (second, Rect (0, 50, 100, 100));
    parent->getChildren ().add (one);
    parent->getChildren ().add (two);
    auto thing = makeAuto<RecordingControl> ();
    Point seen;
    second->then = [&] (GUIEvent& event) {
        if (ContextEvent* context = ContextEvent::from (event))
        {
            seen = context->where;
            // The item the second control names here is what requestContextMenu hands back to the
            // caller.
            context->request->setItem (static_cast<IUserControl*> (thing.get ()));
        }
    };
    first->events.clear ();
    second->events.clear ();

    IUnknown* item = nullptr;
    // (30, 70) falls in two, which sees it as (30, 20) in its own coordinates; one is never asked.
    EXPECT_TRUE (parent->requestContextMenu (Point (30, 70), &item));
    EXPECT_EQ (item, static_cast<IUnknown*> (static_cast<IUserControl*> (thing.get ())));
    // The returned item carries a reference that the caller releases.
    if (item)
        item->release ();
    EXPECT_EQ (seen, Point (30, 20));
    EXPECT_TRUE (first->events.empty ());

    // A view that names nothing gives no item; a plain class-7 head is no context record.
    item = reinterpret_cast<IUnknown*> (&item);
    EXPECT_TRUE (parent->requestContextMenu (Point (30, 10), &item));
    EXPECT_EQ (item, nullptr);
    GUIEvent plain;
    // from gives null both for a plain class-7 event and for a key event.
    plain.eventClass = kEventClass7;
    EXPECT_EQ (ContextEvent::from (plain), nullptr);
    KeyEvent key;
    EXPECT_EQ (ContextEvent::from (key), nullptr);

    // The way up ends where a handler cut the chain: a parent that lost the child hears nothing.
    auto outerControl = makeAuto<RecordingControl> ();
    AutoPtr<IView> outer = hostWith (outerControl, Rect (0, 0, 200, 200));
    outer->getChildren ().add (parent);
    outerControl->events.clear ();
    first->answer = false;
    // The first control declines and detaches parent from outer while the request is under way.
    // The request then fails, and outer's control logs only "10.1".
    first->then = [&] (GUIEvent&) { outer->getChildren ().remove (parent); };
    EXPECT_FALSE (outer->requestContextMenu (Point (30, 10), nullptr));
    EXPECT_EQ (outerControl->events, (std::vector<std::string> {"10.1"}));     // only the removal
}

TEST_F (ViewTest, DragGestureAndDoubleClickComeFromTheEventRecord)
{
    AutoPtr<IView> view = makeView (kContainerViewClass);
    struct Case
    {
        const char* name;
        int32 motion;
        int32 clicks;
        bool drag;
        bool doubleClick;
    };
    const Case cases[] = {
        {"still single click", 0, 1, false, false},
        {"jitter below the threshold", kDragThreshold - 1, 1, false, false},
        {"moved to the threshold", kDragThreshold, 1, true, false},
        {"second click", 0, 2, false, true},
        {"third click", 0, 3, false, true},
    };
    // A drag is reported once motion reaches kDragThreshold, and a double click once clickCount is
    // 2 or more.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MouseEvent event;
        event.motion = c.motion;
        event.clickCount = c.clicks;
        EXPECT_EQ (view->detectDrag (event), c.drag);
        EXPECT_EQ (view->detectDoubleClick (event), c.doubleClick);
    }
}

TEST_F (ViewTest, PropertiesByNameHoldTheirValues)
{
    AutoPtr<IView> view = makeView (kContainerViewClass);
    Variant value;
    // A property that was never set cannot be read.
    EXPECT_FALSE (view->getProperty (value, "itemHeight"));
    {
        String text ("dense");
        // The String goes out of scope at the brace, so the later read shows the view kept its own
        // copy.
        ASSERT_TRUE (view->setProperty ("layout", Variant (text)));
    }
    ASSERT_TRUE (view->setProperty ("itemHeight", Variant (int32 (18))));
    ASSERT_TRUE (view->getProperty (value, "layout"));
    EXPECT_TRUE (String (value.getString ()) == "dense");       // kept after the caller's text went
    ASSERT_TRUE (view->getProperty (value, "itemHeight"));
    EXPECT_EQ (value.getInt (), 18);
}

TEST_F (ViewTest, TheContainerKeepsItsObjectAndController)
{
    AutoPtr<IView> view = makeView (kContainerViewClass);
    UnknownPtr<IContainerView> container (view.get ());
    ASSERT_TRUE (container);
    auto controller = makeAuto<TitledApplication> ();
    // The container takes a reference, bringing the count from 1 to 2.
    container->setController (static_cast<IApplication*> (controller));
    EXPECT_EQ (controller->getRetainCount (), 2);
    Variant attribute;
    ASSERT_TRUE (view->getAttribute (attribute, kAttrController));
    EXPECT_EQ (attribute.getObject (), static_cast<IUnknown*> (static_cast<IApplication*> (controller)));
    // The Variant is cleared before the count is checked at the end.
    attribute.clear ();
    container.release ();
    view.release ();
    // Releasing the container and the view brings the controller back to the test's single
    // reference.
    EXPECT_EQ (controller->getRetainCount (), 1);
}

TEST_F (ViewTest, WindowsOfTheApplicationAndTheScreenUpdate)
{
    IWindowManager& windows = *GetWindowManager ();
    auto application = makeAuto<TitledApplication> ();
    // Without an application, no window is opened.
    EXPECT_EQ (windows.openApplicationWindow (nullptr, 0, false), nullptr);
    IWindow* window = windows.openApplicationWindow (application, 3, true);
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (windows.countWindows (), 1);
    String title;
    window->getTitle (title);
    EXPECT_TRUE (title == "Orvantix YVM");
    Variant mode;
    // The mode passed to openApplicationWindow is kept as the root view's "openMode" property.
    ASSERT_TRUE (window->getView ()->getProperty (mode, "openMode"));
    EXPECT_EQ (mode.getInt (), 3);

    AutoPtr<IView> child = makeView (kContainerViewClass, Rect (0, 0, 10, 10));
    AutoPtr<IView> grandChild = makeView (kContainerViewClass, Rect (0, 0, 5, 5));
    child->getChildren ().add (grandChild);
    window->getView ()->getChildren ().add (child);
    // getWindow reaches the window through two levels of parents.
    EXPECT_EQ (grandChild->getWindow (), window);

    grandChild->invalidate (Rect (0, 0, 5, 5));
    // updateScreen redraws only views that have invalid area, and a second call finds nothing left
    // to draw.
    GetGUI ()->updateScreen ();
    EXPECT_EQ (grandChild->countRedraws (), 1);
    EXPECT_EQ (child->countRedraws (), 0);              // nothing of it was invalid
    GetGUI ()->updateScreen ();
    EXPECT_EQ (grandChild->countRedraws (), 1);

    // Closing lets the manager's reference go: whoever still looks at the window holds one of its own.
    AutoPtr<IWindow> kept;
    // share adds the test's own reference, so the window object stays usable after close drops the
    // manager's reference.
    kept.share (window);
    window->close ();
    EXPECT_FALSE (kept->isOpen ());
    EXPECT_EQ (windows.countWindows (), 0);
}

/*
 * Tests, on the GuiTest fixture, how a view becomes a window's content through its IWindowSource,
 * how a window keeps its size limits, and how window and key events reach registered handlers. The
 * local Handler records each event type or class it hears and returns an answer the test sets. Its
 * optional action runs in the middle of a dispatch, so a test can remove handlers while the
 * dispatcher is still going through them. Window handlers are registered on the window's
 * IWindowFrame; key handlers are registered on the window manager's IUIEventHandlerList.
 */
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/TestViews.h"

#include "tyx/base/Variant.h"
#include "tyx/strings/String.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IWindow.h"
#include "tyx/gui/IWindowEvents.h"
#include "tyx/gui/IWindowSizeLimits.h"
#include "tyx/gui/IWindowManager.h"
#include "tyx/gui/ViewAttributes.h"
#include "tyx/gui/ViewClasses.h"

#include <functional>
#include <vector>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

using WindowEvents = GuiTest;

/// Records the events it hears and answers what the test says; an action may run on an event.
class Handler : public Unknown, public IWindowEventHandler, public IUIEventHandler
{
public:
    // Both handler interfaces are answered, so the same object can be registered with a window
    // frame or with the window manager's key handler list.
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IWindowEventHandler> (this, iid, object) || answerInterface<IUIEventHandler> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // The event is recorded before the action runs, and the answer is returned after it. A removal
    // done by the action therefore happens while this dispatch is still in progress.
    bool onWindowEvent (WindowEvent& event) override
    {
        events.push_back (event.type);
        if (action)
            action ();
        return answer;
    }
    bool handleEvent (GUIEvent& event) override
    {
        events.push_back (event.eventClass);
        if (action)
            action ();
        return answer;
    }

    std::vector<int32> events;
    // In a close request, false refuses the close. In key dispatch, true takes the event and ends
    // the dispatch, as the tests below show.
    bool answer = true;
    std::function<void ()> action;
};

// Answers null when the view has no IWindowSource, and also when makeWindow declines, which is the
// case for a view that is already in a window and for a window's own view.
IWindow* windowAround (IView* view)
{
    UnknownPtr<IWindowSource> source = view;
    return source ? source->makeWindow () : nullptr;
}

} // namespace

TEST_F (WindowEvents, AViewBecomesAWindowsContentAndComesBackWhenItCloses)
{
    AutoPtr<IView> view = makeView (kContainerViewClass, Rect (0, 0, 300, 200));
    view->setAttribute (kAttrTitle, Variant (String ("Mixer"), true));
    IWindow* window = windowAround (view);
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (GetWindowManager ()->countWindows (), 1);
    EXPECT_EQ (view->getParent (), window->getView ());
    // The window's view takes the size of the wrapped view, 300 by 200.
    EXPECT_EQ (window->getView ()->getSize (), Rect (0, 0, 300, 200));
    String title;
    window->getTitle (title);
    EXPECT_TRUE (title == "Mixer");
    EXPECT_EQ (windowAround (view), nullptr);               // a view in a window makes no second one
    EXPECT_EQ (windowAround (window->getView ()), nullptr);  // nor does a window

    // Closing the window detaches the view, drops the manager's count back to 0, and lets the same
    // view make a new window.
    window->close ();
    EXPECT_EQ (view->getParent (), nullptr);
    EXPECT_EQ (GetWindowManager ()->countWindows (), 0);
    EXPECT_NE (windowAround (view), nullptr);
}

TEST_F (WindowEvents, AWindowKeepsItsSizeLimits)
{
    AutoPtr<IView> view = makeView (kContainerViewClass, Rect (0, 0, 300, 200));
    IWindow* window = windowAround (view);
    UnknownPtr<IWindowSizeLimits> limits = window;
    ASSERT_TRUE (limits);
    WindowSizeLimits read;
    limits->getSizeLimits (read);
    // All four limits start at zero, and the test reads zero as no limit.
    EXPECT_EQ (read.minWidth + read.minHeight + read.maxWidth + read.maxHeight, 0) << "no limit at first";
    WindowSizeLimits set;
    set.minWidth = 296;
    set.maxWidth = 1182;
    set.maxHeight = 700;
    // minHeight is left unset, and it reads back as 0, so fields that are not set stay zero.
    limits->setSizeLimits (set);
    limits->getSizeLimits (read);
    EXPECT_EQ (read.minWidth, 296);
    EXPECT_EQ (read.minHeight, 0);
    EXPECT_EQ (read.maxWidth, 1182);
    EXPECT_EQ (read.maxHeight, 700);
    window->close ();
}

TEST_F (WindowEvents, ACloseRequestAsksTheHandlersAndARefusalKeepsTheWindow)
{
    AutoPtr<IView> view = makeView (kContainerViewClass);
    IWindow* window = windowAround (view);
    AutoPtr<IWindow> kept;
    // The test keeps a reference of its own, so window and frame can still be queried after the
    // window is destroyed.
    kept.share (window);
    UnknownPtr<IWindowFrame> frame = window;
    ASSERT_TRUE (frame.get ());
    Handler first, second;
    frame->addEventHandler (&first);
    // first is added twice but hears only one request per requestClose, so a duplicate add does
    // not register it again.
    frame->addEventHandler (&first);
    frame->addEventHandler (&second);
    second.answer = false;
    // second refuses, so requestClose answers false and the window stays open. first was still
    // asked and holds one entry.
    EXPECT_FALSE (frame->requestClose ());
    EXPECT_TRUE (window->isOpen ());
    EXPECT_EQ (first.events, std::vector<int32> {kWindowCloseRequested});

    second.answer = true;
    EXPECT_TRUE (frame->requestClose ());
    EXPECT_FALSE (window->isOpen ());
    EXPECT_FALSE (frame->isVisible ());
    // Once every handler agrees, each one hears the request and then kWindowDestroyed.
    EXPECT_EQ (first.events, (std::vector<int32> {kWindowCloseRequested, kWindowCloseRequested, kWindowDestroyed}));
    EXPECT_EQ (second.events.back (), kWindowDestroyed);
}

TEST_F (WindowEvents, AHandlerRemovedDuringAnEventHearsNothingMore)
{
    AutoPtr<IView> view = makeView (kContainerViewClass);
    IWindow* window = windowAround (view);
    UnknownPtr<IWindowFrame> frame = window;
    Handler first, second;
    // first removes second during the destroy event, so second never hears it.
    first.action = [&] { frame->removeEventHandler (&second); };
    frame->addEventHandler (&first);
    frame->addEventHandler (&second);
    window->close ();
    EXPECT_EQ (first.events, std::vector<int32> {kWindowDestroyed});
    EXPECT_TRUE (second.events.empty ());
}

TEST_F (WindowEvents, KeyHandlersAreAskedInOrderUntilOneTakesTheEvent)
{
    // The window manager itself serves as the key handler list.
    UnknownPtr<IUIEventHandlerList> handlers = GetWindowManager ();
    ASSERT_TRUE (handlers.get ());
    Handler first, second, third;
    first.answer = false;
    // first declines the event and removes third during dispatch. second then takes the event, so
    // third hears nothing.
    first.action = [&] { handlers->removeHandler (&third); };
    handlers->addHandler (&first);
    handlers->addHandler (&second);
    handlers->addHandler (&third);
    KeyEvent key;
    EXPECT_TRUE (handlers->dispatchKeyEvent (key));
    EXPECT_EQ (first.events.size (), 1u);
    EXPECT_EQ (second.events.size (), 1u);
    EXPECT_TRUE (third.events.empty ());
    // Only first and second remain after the removal done in the middle of the dispatch.
    EXPECT_EQ (handlers->countHandlers (), 2);
    handlers->removeHandler (&first);
    handlers->removeHandler (&second);
    // With no handlers left, nobody takes the key event, so dispatch answers false.
    EXPECT_FALSE (handlers->dispatchKeyEvent (key));
}

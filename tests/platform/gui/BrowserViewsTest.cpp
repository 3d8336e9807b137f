// What a browser is laid out and run with besides its tree: the box layout with its divider, the scroll view,
// the window's activity, focus object and update hold, and the desktop's deferral of a command.

#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/TestViews.h"
#include "tyx/app/commands/ICommandHandler.h"
#include "tyx/base/Variant.h"
#include "tyx/gui/IDesktop.h"
#include "tyx/gui/IScrollView.h"
#include "tyx/gui/IWindow.h"
#include "tyx/gui/IWindowEvents.h"
#include "tyx/gui/IWindowSizeLimits.h"
#include "tyx/gui/ViewAttributes.h"
#include "tyx/gui/ViewClasses.h"

#include <string>
#include <vector>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

using BrowserViews = GuiTest;

// Makes a view of the given class and size, then sets its size mode and its style, with the style
// flags passed as one 64-bit integer; the default style is empty flags.
AutoPtr<IView> makeSizedView (UIDRef classID, const Rect& size, int32 sizeMode, StyleFlags style = {})
{
    AutoPtr<IView> view = makeView (classID, size);
    view->setAttribute (kAttrSizeMode, Variant (sizeMode));
    view->setAttribute (kAttrStyle, Variant (style.toInt64 ()));
    return view;
}

/// Records the commands it is sent (category/name flags).
class CommandRecorder : public Unknown, public ICommandHandler
{
public:
    // One entry per command received, as "category/name flags", with " invoker" appended when the
    // message names an invoker.
    std::vector<std::string> received;

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<ICommandHandler> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    bool checkCommandCategory (const CString&) override { return true; }
    // Accepts every command by returning true after recording it.
    bool interpretCommand (const CommandMsg& message) override
    {
        received.push_back (std::string (message.category.str ()) + "/" + message.name.str () + " " +
                            std::to_string (message.flags) + (message.invoker ? " invoker" : ""));
        return true;
    }
};

} // namespace

TEST_F (BrowserViews, ARowLayoutPlacesItsChildrenAndGivesTheLastStretchingOneWhatIsLeft)
{
    // A tree of 300, a divider of 8 and a list of the rest, in a row 1000 wide.
    AutoPtr<IView> layout = makeSizedView (kBoxLayoutClass, Rect (10, 20, 1010, 620), kAttachAll, {1, 0});
    ASSERT_TRUE (layout);
    // With spacing 0 the children sit edge to edge: 300 + 8 + 692 fill the 1000-wide row exactly.
    layout->setProperty ("spacing", Variant (0));
    AutoPtr<IView> tree = makeSizedView (kTreeViewClass, Rect (0, 0, 300, 600), kAttachAll);
    AutoPtr<IView> divider = makeSizedView (kDividerClass, Rect (0, 0, 8, 600), kFollowHeight, {1, 0});
    AutoPtr<IView> list = makeSizedView (kListViewClass, Rect (0, 0, 692, 600), kAttachAll);
    UnknownPtr<IWindowSizeLimits> limits (divider.get ());
    ASSERT_TRUE (limits);
    // The limits are set on the divider through its IWindowSizeLimits and read back at the end, to
    // show that the layout passes leave them as set.
    limits->setSizeLimits (WindowSizeLimits {8, 0, 8, 32767});
    for (IView* child : {tree.get (), divider.get (), list.get ()})
        layout->getChildren ().add (child);

    struct Expected
    {
        const char* name;
        IView* view;
        Rect size;
    };
    auto check = [] (const std::vector<Expected>& rows) {
        for (const Expected& row : rows)
        {
            SCOPED_TRACE (row.name);
            const Rect r = row.view->getSize ();
            EXPECT_EQ (r.left, row.size.left);
            EXPECT_EQ (r.top, row.size.top);
            EXPECT_EQ (r.right, row.size.right);
            EXPECT_EQ (r.bottom, row.size.bottom);
        }
    };
    // Positions are relative to the layout, not to its place at (10,20): the layout is 1000 by
    // 600, so the list ends at 1000.
    check ({{"tree", tree, Rect (0, 0, 300, 600)}, {"divider", divider, Rect (300, 0, 308, 600)},
            {"list", list, Rect (308, 0, 1000, 600)}});

    // Growing: the list takes the width, everyone the height.
    layout->setSize (Rect (10, 20, 1210, 720), 0);
    // The row grows by 200 to 1200 wide and by 100 to 700 high; the list's right edge moves from
    // 1000 to 1200 while the tree and divider keep their widths.
    check ({{"tree", tree, Rect (0, 0, 300, 700)}, {"divider", divider, Rect (300, 0, 308, 700)},
            {"list", list, Rect (308, 0, 1200, 700)}});

    // A child that changes its width moves the ones behind it; spacing counts between them.
    layout->setProperty ("spacing", Variant (2));
    tree->setSize (Rect (0, 0, 250, 700), 0);
    // The tree shrinks to 250; with spacing 2 the divider runs from 252 to 260, and the list
    // starts at 262 but keeps its width of 892 (1200 - 308), ending at 1154 instead of stretching
    // to 1200.
    check ({{"tree", tree, Rect (0, 0, 250, 700)}, {"divider", divider, Rect (252, 0, 260, 700)},
            {"list", list, Rect (262, 0, 1154, 700)}});
    WindowSizeLimits kept;
    limits->getSizeLimits (kept);
    EXPECT_EQ (kept.maxHeight, 32767);
}

// A 100 by 50 view over 150 by 400 content gives a vertical range (axis 1) of 0 to 350 and a
// horizontal range (axis 0) of 0 to 50; values outside are clamped, and axis 2 is refused and
// reads as 0.
TEST_F (BrowserViews, AScrollViewKeepsTwoPositionsWithinWhatItsChildReaches)
{
    AutoPtr<IView> scroller = makeView (kScrollViewClass, Rect (0, 0, 100, 50));
    UnknownPtr<IScrollView> scroll (scroller.get ());
    ASSERT_TRUE (scroll);
    EXPECT_EQ (scroll->getScrollMaximum (1), 0);          // nothing to scroll yet
    AutoPtr<IView> content = makeView (kContainerViewClass, Rect (0, 0, 150, 400));
    scroller->getChildren ().add (content);

    struct Case
    {
        int32 which;
        int32 value;
        bool accepted;
        int32 kept;
    };
    // For example, 900 is clamped to 350, -5 to 0 and 80 to 50.
    const Case cases[] = {{1, 120, true, 120}, {1, 900, true, 350}, {1, -5, true, 0},
                          {0, 30, true, 30},   {0, 80, true, 50},   {2, 10, false, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.value);
        EXPECT_EQ (scroll->setScrollValue (c.which, c.value, false), c.accepted);
        EXPECT_EQ (scroll->getScrollValue (c.which), c.kept);
    }
    // The content moves by the negative horizontal value, so 50 gives left -50; top is 0 because
    // the last vertical value was clamped to 0.
    EXPECT_EQ (content->getSize ().left, -50);
    EXPECT_EQ (content->getSize ().top, 0);
    EXPECT_EQ (content->getSize ().getHeight (), 400);
    const int32 invalidations = scroller->countInvalidations ();
    // Passing true as the third argument makes the change invalidate the view once.
    scroll->setScrollValue (1, 10, true);
    EXPECT_EQ (scroller->countInvalidations (), invalidations + 1);
}

TEST_F (BrowserViews, AWindowAnswersItsActivityFocusObjectAndUpdateHold)
{
    AutoPtr<IView> content = makeView (kContainerViewClass, Rect (0, 0, 400, 300));
    AutoPtr<IView> tree = makeView (kTreeViewClass, Rect (0, 0, 200, 300));
    AutoPtr<IView> list = makeView (kListViewClass, Rect (200, 0, 400, 300));
    content->getChildren ().add (tree);
    content->getChildren ().add (list);
    // The window is made from the content through IWindowSource; activity, focus and update hold
    // are then read from it.
    IWindow* window = UnknownPtr<IWindowSource> (content.get ())->makeWindow ();
    ASSERT_TRUE (window);

    UnknownPtr<IActivity> activity (window);
    ASSERT_TRUE (activity);
    EXPECT_TRUE (activity->isActive ());
    activity->setActive (false);
    EXPECT_FALSE (activity->isActive ());
    activity->setActive (true);

    // There is no focus object until a child takes focus, and the latest takeFocus wins.
    EXPECT_EQ (window->getFocusObject (), nullptr);
    list->takeFocus ();
    EXPECT_EQ (window->getFocusObject (), static_cast<IUnknown*> (list.get ()));
    tree->takeFocus ();
    EXPECT_EQ (window->getFocusObject (), static_cast<IUnknown*> (tree.get ()));

    // holdUpdates returns the previous hold: 0 before setting 1, then 1 before going back to 0.
    EXPECT_EQ (window->holdUpdates (1), 0);
    EXPECT_EQ (window->getUpdateHold (), 1);
    EXPECT_EQ (window->holdUpdates (0), 1);
    EXPECT_EQ (window->getUpdateHold (), 0);

    window->close ();
    // Closing the window makes it inactive.
    EXPECT_FALSE (activity->isActive ());
}

TEST_F (BrowserViews, TheDesktopKeepsACommandWhenATestSaysSoAndSendsItBackOnResend)
{
    IDesktop& desktop = *GetDesktop ();
    auto handler = makeAuto<CommandRecorder> ();
    auto invoker = makeAuto<CommandRecorder> ();
    CommandMsg command;
    command.category = "Edit";
    command.name = "Delete";
    command.invoker = static_cast<ICommandHandler*> (invoker.get ());
    command.flags = 0;

    EXPECT_FALSE (desktop.deferCommand (command, handler));          // kept by nobody: the caller runs it
    desktop.setDeferCommandAnswer (true);
    // Even with the answer set to true, a null handler is not kept.
    EXPECT_FALSE (desktop.deferCommand (command, nullptr));
    {
        // The texts are the desktop's own: the sender's may be gone when it is sent back.
        MutableCString name ("perform");
        CommandMsg perform;
        perform.name = name;
        // The name comes from a MutableCString that ends with this block, and the resend below
        // still shows "perform".
        ASSERT_TRUE (desktop.deferCommand (perform, handler));
    }
    ASSERT_TRUE (desktop.deferCommand (command, handler));
    // The test's own reference plus one for each kept command gives the 3 below.
    EXPECT_EQ (desktop.countDeferredCommands (), 2);
    EXPECT_EQ (handler->getRetainCount (), 3);                      // kept alive until sent
    EXPECT_TRUE (handler->received.empty ());

    // resendDeferredCommands returns how many commands it sent and empties the list, so a second
    // call sends 0.
    EXPECT_EQ (desktop.resendDeferredCommands (), 2);
    // Commands come back in the order they were kept, and the resent Edit/Delete carries no
    // invoker, although the original named one.
    EXPECT_EQ (handler->received, (std::vector<std::string> {"/perform 0", "Edit/Delete 0"}));
    EXPECT_EQ (handler->getRetainCount (), 1);
    EXPECT_EQ (desktop.countDeferredCommands (), 0);
    EXPECT_EQ (desktop.resendDeferredCommands (), 0);

    // The module's end drops what is kept, unsent.
    desktop.deferCommand (command, handler);
    // Ending the module with 2 and starting it again with 1 drops the kept command, bringing the
    // handler's count back to 1. Deferral also returns false again, so the answer set to true does
    // not survive the restart.
    ASSERT_EQ (callGuiModuleMain (2), 1);
    ASSERT_EQ (callGuiModuleMain (1), 1);
    EXPECT_EQ (handler->getRetainCount (), 1);
    EXPECT_FALSE (desktop.deferCommand (command, handler));
}

/*
 * Checks ListItemView and ListItemContainer together: selection by mouse clicks, the start of
 * drags, the stacking of views by height and its suspension, context menus, moving edits with the
 * tab key, and layout states. build () makes one item per height, named by its index, and one
 * CountingView per item, adds the views to a container and optionally puts that container in a
 * window. The observer attaches last, so building is never logged. click () flushes after each
 * event, so the messages it causes are already in the log when a test reads them.
 */
#include "app/lists/ListItemContainer.h"
#include "app/lists/ListItemView.h"
#include "framework/app/controls/GuiTestSupport.h"
#include "framework/app/lists/ListTestSupport.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IContextMenuRequest.h"
#include "tyx/gui/IView.h"
#include "tyx/gui/ViewAttributes.h"
#include "tyx/base/Variant.h"

namespace Tyx {
namespace {

/// An item view that counts the drags it starts instead of running them.
class CountingView : public ListItemView
{
public:
    using ListItemView::ListItemView;
    int32 drags = 0;
    int32 doubleClicks = 0;
    // Counts instead of running a real drag or double-click, so tests can check whether the view
    // asked for one.
    void startDrag (const MouseEvent&) override { drags++; }
    void onDoubleClick (const MouseEvent&) override { doubleClicks++; }
};

class ListItemViewTest : public Testing::GuiModuleTest
{
protected:
    AutoPtr<Testing::NamedList> list;
    AutoPtr<Testing::MessageLog> log;
    ListItemContainer* container = nullptr;
    AutoPtr<IView> containerView;
    AutoPtr<IView> window;
    std::vector<CountingView*> views;
    std::vector<AutoPtr<IView>> viewRefs;

    void SetUp () override
    {
        GuiModuleTest::SetUp ();
        list = makeAuto<Testing::NamedList> ();
        log = makeAuto<Testing::MessageLog> ();
    }
    void TearDown () override
    {
        // build () is not called in every test, so the observer may never have been attached.
        if (list)
            list->removeObserver (log);
        viewRefs.clear ();
        containerView.release ();
        window.release ();
        list.release ();
        log.release ();
        GetSignalHandler ()->flush ();
        GuiModuleTest::TearDown ();
    }

    /// Items "0", "1", ... with views of the heights, in a vertical container that is attached to a window.
    void build (std::vector<int32> heights, bool attach = true)
    {
        for (size_t i = 0; i < heights.size (); i++)
            list->add (std::to_string (i).c_str ());
        container = new ListItemContainer (list, Rect (0, 0, 100, 300));
        containerView = adopt (container->getView ());
        for (size_t i = 0; i < heights.size (); i++)
        {
            auto* view = new CountingView (list->at (int32 (i))->getComponent (), Rect (0, 0, 100, heights[i]));
            viewRefs.push_back (adopt (view->getView ()));
            views.push_back (view);
            containerView->getChildren ().add (view->getView ());
        }
        if (attach)
        {
            window = Testing::makeGuiObject<IView> (kContainerViewClass);
            window->getChildren ().add (containerView);
        }
        // The observer attaches after all views exist, so no message from building is logged.
        list->addObserver (log);
    }

    void click (int32 index, int32 keys, int32 motion = 0)
    {
        MouseEvent event;
        event.eventType = kMouseDown;
        event.keys = keys;
        // A motion beyond kDragThreshold is how a click becomes a drag start.
        event.motion = motion;
        views[size_t (index)]->getView ()->handleEvent (event);
        GetSignalHandler ()->flush ();
    }

    /// The tops of the container's children, in child order, with each child's item name.
    std::string stack ()
    {
        std::string text;
        IViewChildren& children = containerView->getChildren ();
        for (int32 c = 0; c < children.count (); c++)
        {
            ListItemView* view = ListItemContainer::itemViewOf (children.getAt (c));
            text += (c ? " " : "") + Testing::nameOf (view->getListItem ()->asUnknown ()) + "@"
                    + std::to_string (children.getAt (c)->getSize ().top);
        }
        return text;
    }
};

struct ClickCase
{
    const char* name;
    std::vector<int32> before;      ///< selected items before the click
    int32 index;
    int32 keys;
    const char* selection;
    // The number of selection messages the click must send.
    int32 messages;
};

// A shift click selects from the already selected item to the clicked one in either direction. A
// command click toggles the item, but the only selected item stays selected. A secondary click
// leaves a selection that contains the item, sends no message, and otherwise selects the item
// alone.
TEST_F (ListItemViewTest, ClicksSelectPlainRangeAndToggle)
{
    const ClickCase cases[] = {
        {"plain click on an unselected item", {1}, 3, kPrimaryButton, "3", 1},
        {"plain click on one of several", {1, 3, 4}, 3, kPrimaryButton, "3", 1},
        {"range from 5 back to 2", {2}, 5, kPrimaryButton | kShift, "2 3 4 5", 1},
        {"range from 1 forward to 4", {4}, 1, kPrimaryButton | kShift, "1 2 3 4", 1},
        {"range with nothing selected", {}, 3, kPrimaryButton | kShift, "3", 1},
        {"toggle the only selected item", {2}, 2, kPrimaryButton | kCommand, "2", 1},
        {"toggle one of two off", {2, 4}, 4, kPrimaryButton | kCommand, "2", 1},
        {"toggle another on", {2}, 4, kPrimaryButton | kCommand, "2 4", 1},
        {"context click on a selected item", {2, 4}, 4, kSecondaryButton, "2 4", 0},
        {"context click on an unselected item", {2}, 4, kSecondaryButton, "4", 1},
    };
    build ({10, 10, 10, 10, 10, 10});
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Clears the selection before each case, so only the items in before are selected.
        list->select (static_cast<ListItem*> (nullptr), false, true);
        for (int32 index : c.before)
            list->select (list->at (index), true, false);
        log->take ();
        click (c.index, c.keys);
        EXPECT_EQ (list->selection (), c.selection);
        EXPECT_EQ (int32 (log->take ().size ()), c.messages);
    }
}

TEST_F (ListItemViewTest, DragsStartOnlyWhenTheListAllowsReordering)
{
    build ({10, 10, 10});
    // Reordering is not allowed yet, so the motion only selects item 1.
    click (1, kPrimaryButton, kDragThreshold + 2);
    EXPECT_EQ (views[1]->drags, 0);
    EXPECT_EQ (list->selection (), "1");
    list->setDragOptions (ItemList::kDragReorder);
    click (2, kPrimaryButton, kDragThreshold + 2);
    EXPECT_EQ (views[2]->drags, 1);
    EXPECT_EQ (list->selection (), "2");            // selected before the drag starts
    // Without motion a click does not start a drag.
    click (2, kPrimaryButton);
    EXPECT_EQ (views[2]->drags, 1);

    MouseEvent twice;
    twice.eventType = kMouseDown;
    twice.keys = kPrimaryButton;
    // A click count of 2 goes to onDoubleClick.
    twice.clickCount = 2;
    views[0]->getView ()->handleEvent (twice);
    EXPECT_EQ (views[0]->doubleClicks, 1);
}

TEST_F (ListItemViewTest, TheContainerStacksItsViewsWithoutGaps)
{
    build ({10, 20, 30});
    container->layout ();
    // Each top is the sum of the heights above it: 0, 10 and 10 + 20.
    EXPECT_EQ (stack (), "0@0 1@10 2@30");
}

TEST_F (ListItemViewTest, OrderChangesRestackAtOnceExceptWhileSuspended)
{
    build ({10, 20, 30});
    container->layout ();
    auto moved = makeAuto<UnknownList> ();
    ASSERT_TRUE (moved->add (list->at (2)->asUnknown (), true));
    // Item 2, with height 30, moves to the front, so the others start at 30 and 40.
    list->moveItems (moved, nullptr);
    EXPECT_EQ (stack (), "2@0 0@30 1@40");

    container->suspendLayout (true);
    auto again = makeAuto<UnknownList> ();
    ASSERT_TRUE (again->add (list->at (0)->asUnknown (), true));
    // at (0) is now item "2", and putting it behind item "1" gives 0 1 2. While suspended, the
    // views keep their old places.
    list->moveItems (again, list->at (2)->asUnknown ());
    EXPECT_EQ (list->order (), "0 1 2");
    EXPECT_EQ (stack (), "2@0 0@30 1@40");
    // Resuming lays out the suspended change at once.
    container->suspendLayout (false);
    EXPECT_EQ (stack (), "0@0 1@10 2@30");
}

TEST_F (ListItemViewTest, AChildThatChangesSizeRestacksTheViews)
{
    build ({10, 20, 30});
    container->layout ();
    // The GUI module tells the container of the new height; nothing else asks it to lay out again.
    views[0]->getView ()->setSize (Rect (0, 0, 100, 15), 0);
    EXPECT_EQ (stack (), "0@0 1@15 2@35");

    container->suspendLayout (true);
    // View 1 becomes 25 high, which only takes effect on resume: 15 + 25 puts view 2 at 40.
    views[1]->getView ()->setSize (Rect (0, 15, 100, 40), 0);
    EXPECT_EQ (stack (), "0@0 1@15 2@35");
    container->suspendLayout (false);
    EXPECT_EQ (stack (), "0@0 1@15 2@40");

    // Stretched by the container's own resize, the views keep their places.
    views[2]->getView ()->setSize (Rect (0, 40, 100, 70), 0);
    for (IView* view : {views[0]->getView (), views[1]->getView (), views[2]->getView ()})
        view->setAttribute (kAttrSizeMode, Variant (int64 (kAttachLeft | kAttachRight)));
    // The views stretch with the container's width, and their tops stay where they are.
    containerView->setSize (Rect (0, 0, 140, 300), 0);
    EXPECT_EQ (stack (), "0@0 1@15 2@40");
    EXPECT_EQ (views[2]->getView ()->getSize (), Rect (0, 40, 140, 70));
}

TEST_F (ListItemViewTest, AContextMenuIsAboutTheItemUnderThePointer)
{
    build ({10, 20, 30});
    container->layout ();
    IUnknown* item = nullptr;
    // The point lies in view 1 (y 10 to 30). The item is returned with a reference, which the test
    // releases.
    EXPECT_FALSE (window->requestContextMenu (Point (5, 15), &item));    // the view answers as a control does
    ASSERT_NE (item, nullptr);
    EXPECT_EQ (Testing::nameOf (item), "1");
    item->release ();

    // A view without an item names none, so the menu is about nothing rather than a stale item.
    auto* orphan = new ListItemView (nullptr, Rect (200, 0, 210, 10), StyleFlags ());
    AutoPtr<IView> orphanView = adopt (orphan->getView ());
    window->getChildren ().add (orphanView);
    // A non-null marker value shows that the view really writes null.
    item = reinterpret_cast<IUnknown*> (&item);
    window->requestContextMenu (Point (205, 5), &item);
    EXPECT_EQ (item, nullptr);

    // A plain class-7 head is handled without being taken for a context record.
    GUIEvent plain;
    plain.eventClass = kEventClass7;
    EXPECT_FALSE (views[0]->getView ()->handleEvent (plain));
}

TEST_F (ListItemViewTest, NothingIsLaidOutBeforeTheContainerIsAttached)
{
    // Without a window, layout stays suspended, so every view stays at top 0.
    build ({10, 20, 30}, false);
    EXPECT_TRUE (container->isLayoutSuspended ());
    container->layout ();
    EXPECT_EQ (stack (), "0@0 1@0 2@0");
}

TEST_F (ListItemViewTest, TabMovesEditingToTheSameFieldOfTheNeighbour)
{
    build ({10, 10, 10});
    std::vector<AutoPtr<IView>> fields;
    for (CountingView* view : views)
    {
        // The field sits two levels deep, below "other", so the search for the neighbour's field
        // must descend by names.
        AutoPtr<IView> other = Testing::makeGuiObject<IView> (kContainerViewClass);
        ViewBox (other.get ()).setName (String ("other"));
        AutoPtr<IView> field = Testing::makeGuiObject<IView> (kContainerViewClass);
        ViewBox (field.get ()).setName (String ("title"));
        view->getView ()->getChildren ().add (other);
        other->getChildren ().add (field);
        fields.push_back (field);
    }
    KeyEvent tab;
    tab.eventType = kKeyDown;
    tab.virtualKey = kVKeyTab;
    // Tab sets "editing" on the title field of the next view and not on the previous one.
    // Shift-tab goes back instead.
    EXPECT_TRUE (views[1]->handleEditTabKey (tab, fields[1]));
    Variant editing;
    EXPECT_TRUE (fields[2]->getProperty (editing, "editing"));
    EXPECT_FALSE (fields[0]->getProperty (editing, "editing"));

    tab.modifiers = kShift;
    EXPECT_TRUE (views[1]->handleEditTabKey (tab, fields[1]));
    EXPECT_TRUE (fields[0]->getProperty (editing, "editing"));
    EXPECT_FALSE (views[0]->handleEditTabKey (tab, fields[0]));   // no view before the first

    KeyEvent enter;
    enter.virtualKey = kVKeyReturn;
    // Return, and tab through onEditKey, are not handled.
    EXPECT_FALSE (views[0]->handleEditTabKey (enter, fields[0]));
    EXPECT_FALSE (views[0]->onEditKey (tab, fields[0]));
}

/// Keeps one state object per id.
class StateKeeper : public UserControl, public ILayoutStateProvider
{
public:
    using UserControl::UserControl;
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<ILayoutStateProvider> (this, iid, object))
            return kResultOk;
        return UserControl::queryInterface (iid, object);
    }
    uint32 retain () override { return UserControl::retain (); }
    uint32 release () override { return UserControl::release (); }
    // Returns the same state object for every id and records the last request.
    IUnknown* getLayoutState (const CString& id, bool create) override
    {
        lastId = id.str ();
        lastCreate = create;
        return state->asUnknown ();
    }
    std::string lastId;
    bool lastCreate = false;
    AutoPtr<Object> state = makeAuto<Object> ();
};

TEST_F (ListItemViewTest, LayoutStatesAreKeptUnderTheComponentsIdentity)
{
    build ({10, 10});
    // No view above provides states, so nothing is returned.
    EXPECT_EQ (views[0]->getLayoutState (CString ("scroll"), true), nullptr);   // no provider above

    auto* keeper = new StateKeeper (Rect (0, 0, 200, 400));
    AutoPtr<IView> keeperView = adopt (keeper->getView ());
    window->getChildren ().remove (containerView);
    keeperView->getChildren ().add (containerView);
    EXPECT_EQ (views[1]->getLayoutState (CString ("scroll"), true), keeper->state->asUnknown ());
    MutableCString uid;
    ASSERT_TRUE (list->at (1)->getUIDString (uid));
    // The id is the requested key followed by the item's UID string.
    EXPECT_EQ (keeper->lastId, std::string ("scroll") + uid.str ());
    EXPECT_TRUE (keeper->lastCreate);
    // Item views themselves answer ILayoutStateProvider.
    UnknownPtr<ILayoutStateProvider> asProvider (static_cast<IUserControl*> (views[0]));
    EXPECT_TRUE (asProvider.get ());
    // The container is taken out of the local keeper view before that view is released at the end
    // of the test.
    keeperView->getChildren ().remove (containerView);
}

} // namespace
} // namespace Tyx

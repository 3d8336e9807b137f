/*
 * Checks ListItemInsertDragHandler over a container of five item views: which insert position the
 * pointer picks in each mode, which drop effect the keys and drag options give, the marker
 * sprite's rectangle and opacity, and complete drag sessions that reorder the list. SetUp builds
 * the views, puts the container in a window and lays it out before making the drag session, so
 * item positions are fixed before any drag event. The over helper sends a single kDragOver at x =
 * 50. The session, views, window and list are released in TearDown before the signal handler is
 * flushed.
 */
#include "app/lists/ListItemContainer.h"
#include "app/lists/ListItemInsertDragHandler.h"
#include "app/lists/ListItemView.h"
#include "framework/app/controls/GuiTestSupport.h"
#include "framework/app/lists/ListTestSupport.h"
#include "tyx/gui/DragTypes.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/gui/ISprite.h"
#include "tyx/gui/IView.h"

#include <cmath>

namespace Tyx {
namespace {

/// Five items of height 20 stacked from the top of a vertical container: item i covers y = 20 i .. 20 i + 20.
class InsertDragTest : public Testing::GuiModuleTest
{
protected:
    AutoPtr<Testing::NamedList> list;
    ListItemContainer* container = nullptr;
    AutoPtr<IView> containerView;
    AutoPtr<IView> window;
    std::vector<AutoPtr<IView>> viewRefs;
    AutoPtr<IDragOperation> session;

    void SetUp () override
    {
        GuiModuleTest::SetUp ();
        list = makeAuto<Testing::NamedList> ();
        for (const char* name : {"0", "1", "2", "3", "4"})
            list->add (name);
        // The container object is reached through the raw pointer, while containerView holds the
        // reference to its view.
        container = new ListItemContainer (list, Rect (0, 0, 100, 300));
        containerView = adopt (container->getView ());
        for (int32 i = 0; i < 5; i++)
        {
            auto* view = new ListItemView (list->at (i)->getComponent (), Rect (0, 0, 100, 20));
            viewRefs.push_back (adopt (view->getView ()));
            containerView->getChildren ().add (view->getView ());
        }
        window = Testing::makeGuiObject<IView> (kContainerViewClass);
        window->getChildren ().add (containerView);
        container->layout ();
        session = Testing::makeGuiObject<IDragOperation> (kDragOperationClass);
    }
    void TearDown () override
    {
        session.release ();
        viewRefs.clear ();
        containerView.release ();
        window.release ();
        list.release ();
        GetSignalHandler ()->flush ();
        GuiModuleTest::TearDown ();
    }

    // A handler reacts to dragOver only after it has been activated, and each call makes a new
    // one, so nothing carries over between cases.
    AutoPtr<ListItemInsertDragHandler> handler (int32 mode)
    {
        auto made = makeAuto<ListItemInsertDragHandler> (container, mode);
        made->setActive (true);
        return made;
    }

    void over (ListItemInsertDragHandler& target, int32 y, int32 keys = 0)
    {
        DragEvent event;
        event.eventType = kDragOver;
        event.where = Point (50, y);
        event.keys = keys;
        event.session = session;
        target.dragOver (event);
    }
};

struct PositionCase
{
    const char* name;
    int32 mode;
    int32 y;
    // Position 1 means an insertion before index, 0 means a drop onto index, and 2 means behind
    // the last item, with index -1.
    int32 index;        ///< as getInsertPosition reports it
    int32 position;
};

// Item 3 covers y = 60 to 80. Insertion mode (1) inserts before item 3 in the upper half and
// before item 4 in the lower half. Onto mode (2) always targets the item under the pointer. Mode 3
// drops onto the item in the middle and inserts near either edge.
TEST_F (InsertDragTest, ThePointerPicksAPositionByTheMode)
{
    const PositionCase cases[] = {
        {"insertion: 2 pixels below the top", 1, 62, 3, 1},
        {"insertion: upper half", 1, 65, 3, 1},
        {"insertion: lower half reports before the next", 1, 75, 4, 1},
        {"insertion: near the bottom edge", 1, 78, 4, 1},
        {"insertion: behind the last item", 1, 150, -1, 2},
        {"onto: near the top edge", 2, 61, 3, 0},
        {"onto: middle", 2, 70, 3, 0},
        {"both: middle", 3, 70, 3, 0},
        {"both: near the top edge", 3, 61, 3, 1},
        {"both: near the bottom edge", 3, 78, 4, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto target = handler (c.mode);
        over (*target, c.y);
        int32 index = -9;
        int32 position = -9;
        EXPECT_TRUE (target->getInsertPosition (index, position));
        EXPECT_EQ (index, c.index);
        EXPECT_EQ (position, c.position);
    }
    auto target = handler (2);
    // Onto mode has nothing to target below the last item, so getInsertPosition fails.
    over (*target, 150);            // nothing under the pointer, nothing to drop onto
    int32 index = 0;
    int32 position = 0;
    EXPECT_FALSE (target->getInsertPosition (index, position));
    // The handler also answers IItemListDragHandler when queried.
    UnknownPtr<IItemListDragHandler> asInterface (static_cast<IDragHandler*> (target.get ()));
    EXPECT_TRUE (asInterface.get ());
}

struct EffectCase
{
    const char* name;
    int32 options;
    int32 keys;
    int32 effect;
};

// With every effect allowed, no key gives reorder, the toggle key gives insert-before and the
// option key gives insert-after. A key that asks for an effect the options lack still yields one
// that they allow, and no options give none.
TEST_F (InsertDragTest, TheEffectFollowsTheKeysAmongWhatTheListAllows)
{
    const EffectCase cases[] = {
        {"reorder only, with the toggle key", 0x1, kCommand, kDropEffectReorder},
        {"insertions, no key", 0x6, 0, kDropEffectInsertBefore},
        {"insertions, option key", 0x6, kOption, kDropEffectInsertAfter},
        {"everything, no key", 0x7, 0, kDropEffectReorder},
        {"everything, toggle key", 0x7, kCommand, kDropEffectInsertBefore},
        {"everything, option key", 0x7, kOption, kDropEffectInsertAfter},
        {"after only, toggle key", 0x4, kCommand, kDropEffectInsertAfter},
        {"nothing allowed", 0, 0, kDropEffectNone},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        list->setDragOptions (c.options);
        auto target = handler (1);
        over (*target, 30, c.keys);
        EXPECT_EQ (session->getResult (), c.effect);
    }
}

struct MarkerCase
{
    const char* name;
    int32 mode;
    int32 y;
    Rect rect;
    int32 alpha;
};

// A line is 4 pixels high and centred on the boundary between items, for example 58 to 62 around y
// = 60. A drop onto an item highlights its whole rectangle at lower opacity. The line before item
// 0 is kept at 0 to 4 inside the container, and the line behind the last item centres on y = 100.
TEST_F (InsertDragTest, TheMarkerIsALineBetweenItemsOrAHighlightOfOne)
{
    const MarkerCase cases[] = {
        {"before item 3", 3, 61, Rect (0, 58, 100, 62), 0xBF},
        {"after item 3", 3, 78, Rect (0, 78, 100, 82), 0xBF},
        {"onto item 3", 3, 70, Rect (0, 60, 100, 80), 0x66},
        {"before item 0 stays inside", 1, 1, Rect (0, 0, 100, 4), 0xBF},
        {"behind the last item", 1, 150, Rect (0, 98, 100, 102), 0xBF},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto target = handler (c.mode);
        over (*target, c.y);
        ISprite* sprite = target->getSprite ();
        ASSERT_NE (sprite, nullptr);
        EXPECT_EQ (sprite->getSize (), c.rect);
        EXPECT_TRUE (sprite->isVisible ());
        // Transparency comes from the marker's opacity, while its brush colour stays fully opaque.
        EXPECT_NEAR (target->getMarker ()->getOpacity (), c.alpha / 255.0f, 1e-6);
        EXPECT_EQ (target->getMarker ()->getBrush ().color.alpha, 255);
    }
}

TEST_F (InsertDragTest, TheMarkerStartsAtSevenTenthsOfTheThemeColoursAlphaAndStaysPutWithinAPosition)
{
    auto target = handler (1);
    EXPECT_NEAR (target->getMarker ()->getOpacity (), 178 / 255.0f, 1e-3);
    over (*target, 65);
    ISprite* sprite = target->getSprite ();
    const int32 resizes = sprite->countResizes ();
    // y = 66 is still in the upper half of item 3, so the position and the sprite stay the same.
    over (*target, 66);
    EXPECT_EQ (sprite->countResizes (), resizes);
    // y = 75 moves to the lower half and so to a new position, which costs exactly one resize.
    over (*target, 75);
    EXPECT_EQ (sprite->countResizes (), resizes + 1);
}

TEST_F (InsertDragTest, AReorderDropBehindTheLastItemMovesTheItemsToTheEnd)
{
    list->setDragOptions (ItemList::kDragReorder);
    session->setSource (containerView);
    session->addItem (list->at (1)->asUnknown ());
    session->addItem (list->at (3)->asUnknown ());
    session->setDropTarget (containerView, Point (50, 150), 0);
    // Items 1 and 3 are moved behind the last item, which leaves 0 2 4 1 3.
    EXPECT_EQ (session->run (containerView), kDropEffectReorder);
    EXPECT_EQ (list->order (), "0 2 4 1 3");
    // The container followed the new order.
    EXPECT_EQ (ListItemContainer::itemViewOf (containerView->getChildren ().getAt (3))->getListItem (), list->at (3));
    // The fourth child now shows item "1" and sits at 3 × 20 = 60.
    EXPECT_EQ (containerView->getChildren ().getAt (3)->getSize ().top, 60);
}

TEST_F (InsertDragTest, ADropBetweenItemsMovesThemThere)
{
    list->setDragOptions (ItemList::kDragReorder);
    session->setSource (containerView);
    session->addItem (list->at (4)->asUnknown ());
    // y = 21 lies in the upper half of item 1, so item 4 goes in before it.
    session->setDropTarget (containerView, Point (50, 21), 0);   // before item 1
    session->run (containerView);
    EXPECT_EQ (list->order (), "0 4 1 2 3");
}

TEST_F (InsertDragTest, OnlyDragsFromTheContainerItselfGetTheHandler)
{
    list->setDragOptions (ItemList::kDragReorder);
    DragEvent event;
    event.eventType = kDragEnter;
    event.session = session;
    // A session without a source gets no handler, and neither does one when the list allows no
    // drag options.
    EXPECT_EQ (container->createDragHandler (event), nullptr);     // no source
    session->setSource (containerView);
    AutoPtr<IDragHandler> made = adopt (container->createDragHandler (event));
    EXPECT_TRUE (made.get ());
    // Making the handler already sets the session result to reorder.
    EXPECT_EQ (session->getResult (), kDropEffectReorder);

    list->setDragOptions (0);
    EXPECT_EQ (container->createDragHandler (event), nullptr);
}

} // namespace
} // namespace Tyx

/*
 * Tests ItemList2, which shows a tree of folder and plain items and lists an item only when every
 * folder above it is expanded. The fixture logs the list's messages, and `make` creates items with
 * a named component attached to the list. `buildTree` builds F holding A (with a1 and a2) and B,
 * and `shown` spells out what the list holds. The tests check the order of additions and removals
 * on expanding and collapsing, the expanded parameter, tree properties read by forms, hiding,
 * adding, removing and moving children, and which references a destroyed list drops.
 */
#include "app/lists/ItemList2.h"
#include "app/lists/ListFolderItem.h"
#include "app/lists/ListItemComponent2.h"
#include "framework/app/lists/ListTestSupport.h"

namespace Tyx {
namespace {

using Testing::nameOf;

class ItemList2Test : public ::testing::Test
{
protected:
    AutoPtr<ItemList2> list = makeAuto<ItemList2> ();
    AutoPtr<Testing::MessageLog> log = makeAuto<Testing::MessageLog> ();

    // Every test's list messages reach the log from here on.
    void SetUp () override { list->addObserver (log); }
    // The log stops observing first, and then the signal handler is flushed.
    void TearDown () override
    {
        list->removeObserver (log);
        GetSignalHandler ()->flush ();
    }

    /// A new item (a folder when asked) with a component of the name attached to the list; the caller's reference.
    template <class T = ListItem2>
    T* make (const char* name)
    {
        auto* item = new T (list.get ());
        auto* component = new ListItemComponent2 (String (name));
        component->setItemList (list);
        item->setComponent (component);
        return item;
    }

    std::string shown () const
    {
        std::string text;
        // Names of the listed items in list order, joined by single spaces.
        for (int32 i = 0; i < list->countItems (); i++)
            text += (i ? " " : "") + nameOf (list->at (i)->asUnknown ());
        return text;
    }

    /// F holds A (an expanded folder with a1 and a2) and B; F is collapsed and in the list.
    struct Tree
    {
        ListFolderItem* f;
        ListFolderItem* a;
        ListItem2* a1;
        ListItem2* a2;
        ListItem2* b;
    };
    Tree buildTree ()
    {
        // A is expanded before F is added while F stays collapsed, so only F is listed. The `take`
        // after adding discards the messages from building.
        Tree tree {make<ListFolderItem> ("F"), make<ListFolderItem> ("A"), make ("a1"), make ("a2"), make ("B")};
        tree.a->addChild (tree.a1);
        tree.a->addChild (tree.a2);
        tree.a->setExpanded (true);
        tree.f->addChild (tree.a);
        tree.f->addChild (tree.b);
        list->addItem (tree.f);
        log->take ();
        return tree;
    }
};

TEST_F (ItemList2Test, ExpandingShowsTheTreeInOrderAndCollapsingTakesItOutDeepestFirst)
{
    Tree tree = buildTree ();
    EXPECT_EQ (shown (), "F");
    // setExpanded returns true when the state changes; called again with the same state it returns
    // false and sends nothing.
    EXPECT_TRUE (tree.f->setExpanded (true));
    EXPECT_EQ (shown (), "F A a1 a2 B");
    // Items are added in tree order, and a1 and a2 appear because A is expanded.
    EXPECT_EQ (log->take (), (std::vector<std::string> {"itemAdded:A", "itemAdded:a1", "itemAdded:a2", "itemAdded:B"}));

    EXPECT_FALSE (tree.f->setExpanded (true));
    EXPECT_TRUE (log->take ().empty ());

    EXPECT_TRUE (tree.f->setExpanded (false));
    EXPECT_EQ (shown (), "F");
    // Collapsing removes the deepest items first: a1 and a2, then A, then B.
    EXPECT_EQ (log->take (),
               (std::vector<std::string> {"itemRemoved:a1", "itemRemoved:a2", "itemRemoved:A", "itemRemoved:B"}));

    EXPECT_TRUE (tree.a->setExpanded (false));
    // Under collapsed F, A's flag changes but nothing is added to the list.
    EXPECT_TRUE (tree.a->setExpanded (true));       // under a collapsed folder: marked, nothing shown
    EXPECT_TRUE (tree.a->isExpanded ());
    EXPECT_EQ (shown (), "F");
    EXPECT_TRUE (log->take ().empty ());
}

TEST_F (ItemList2Test, TheExpandedToggleFollowsTheFolderAndDrivesIt)
{
    Tree tree = buildTree ();
    // The folder's component carries a parameter under kExpandedTag that mirrors the expanded
    // state.
    IParameter* expanded = tree.f->getComponent ()->findParameterByTag (ListItemComponent2::kExpandedTag);
    ASSERT_NE (expanded, nullptr);
    // Setting the parameter to 1 expands the folder, and the whole tree becomes listed.
    expanded->setValue (Variant (int32 (1)), true);
    EXPECT_TRUE (tree.f->isExpanded ());
    EXPECT_EQ (shown (), "F A a1 a2 B");
    tree.f->setExpanded (false);
    // Collapsing the folder writes 0 back into the parameter.
    EXPECT_EQ (expanded->getValue ().getInt (), 0);

    // An empty folder cannot be opened.
    ListFolderItem* empty = make<ListFolderItem> ("E");
    list->addItem (empty);
    IParameter* emptyExpanded = empty->getComponent ()->findParameterByTag (ListItemComponent2::kExpandedTag);
    emptyExpanded->setValue (Variant (int32 (1)), true);
    // The parameter is refused for an empty folder and stays 0.
    EXPECT_EQ (emptyExpanded->getValue ().getInt (), 0);
    EXPECT_FALSE (empty->isExpanded ());

    // Without a component only the flag changes.
    auto* bare = new ListFolderItem (list.get ());
    list->addItem (bare);
    // A folder without a component still reports the flag change as true.
    EXPECT_TRUE (bare->setExpanded (true));
}

TEST_F (ItemList2Test, FormsReadTheItemsPlaceInTheTree)
{
    Tree tree = buildTree ();
    tree.f->setExpanded (true);
    struct PropertyCase
    {
        ListItem2* item;
        const char* property;
        int32 value;
    };
    // Each property is read by name through the component. Depth counts from 0 at F; isFirst and
    // isLast refer to position among siblings; canExpand is 1 for folder A and 0 for leaf B.
    const PropertyCase cases[] = {
        {tree.a1, "depth", 2}, {tree.a, "depth", 1},    {tree.f, "depth", 0},     {tree.a1, "isFirst", 1},
        {tree.a2, "isFirst", 0}, {tree.a2, "isLast", 1}, {tree.f, "isFirst", 0},   {tree.a, "canExpand", 1},
        {tree.b, "canExpand", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (nameOf (c.item->asUnknown ()) + " " + c.property);
        Variant value;
        ASSERT_TRUE (c.item->getComponent ()->getProperty (value, MemberID (c.property)));
        EXPECT_EQ (value.getInt (), c.value);
    }
}

TEST_F (ItemList2Test, HidingAFolderHidesItsChildrenAndOnlyShownItemsAnnounceIt)
{
    Tree tree = buildTree ();
    // Hiding F hides its children too. Since F is collapsed, only F was listed, so only F
    // announces the change.
    EXPECT_TRUE (tree.f->setVisible (false));
    EXPECT_FALSE (tree.b->isVisible ());
    EXPECT_FALSE (tree.a1->isVisible ());
    EXPECT_EQ (log->take (), (std::vector<std::string> {"visibleChanged:F"}));
    // Hiding an already hidden folder returns false.
    EXPECT_FALSE (tree.f->setVisible (false));
}

TEST_F (ItemList2Test, AChildOfACollapsedFolderIsAttachedButNotShown)
{
    Tree tree = buildTree ();
    ListItem2* c = make ("C");
    auto componentLog = makeAuto<Testing::MessageLog> ();
    c->getComponent ()->addObserver (componentLog);
    tree.f->addChild (c);
    EXPECT_TRUE (c->isAttached ());
    EXPECT_EQ (shown (), "F");
    EXPECT_TRUE (log->take ().empty ());
    // Attaching sends one propertyChanged to the child's component, while the list itself sends
    // nothing.
    EXPECT_EQ (componentLog->take (), (std::vector<std::string> {"propertyChanged"}));
    c->getComponent ()->removeObserver (componentLog);

    // Shown, a new child goes in tree order: behind its previous sibling and what is shown below it.
    tree.f->setExpanded (true);
    log->take ();
    ListItem2* d = make ("D");
    // Index 1 places D between A and B among F's children. In the list it therefore goes after A's
    // listed subtree a1 a2, with C, added earlier, still last.
    tree.f->addChild (d, 1);
    EXPECT_EQ (shown (), "F A a1 a2 D B C");
    EXPECT_EQ (log->take (), (std::vector<std::string> {"itemAdded:D"}));
}

TEST_F (ItemList2Test, RemovingAShownChildGoesThroughItsFolder)
{
    Tree tree = buildTree ();
    tree.f->setExpanded (true);
    log->take ();
    // With a1 selected, removing it first clears the selection (selectionChanged:null) and then
    // announces the removal.
    list->select (tree.a1, true, false);
    log->take ();
    list->removeItem (tree.a1);
    EXPECT_EQ (shown (), "F A a2 B");
    // Removing through the list also takes a1 out of A's children.
    EXPECT_EQ (tree.a->getChildren ().count (), 1);
    EXPECT_EQ (log->take (), (std::vector<std::string> {"selectionChanged:null", "itemRemoved:a1"}));

    list->removeItem (tree.f);
    EXPECT_EQ (shown (), "");
    // Removing F takes out its listed descendants deepest first and F itself last.
    EXPECT_EQ (log->take (), (std::vector<std::string> {"itemRemoved:a2", "itemRemoved:A", "itemRemoved:B", "itemRemoved:F"}));
}

TEST_F (ItemList2Test, MovingShownChildrenReordersTheirFolder)
{
    Tree tree = buildTree ();
    tree.f->setExpanded (true);
    auto moved = makeAuto<UnknownList> ();
    ASSERT_TRUE (moved->add (tree.a2->asUnknown (), true));
    // Moving a2 to just behind A makes it A's first child, so a2 comes before a1 both in the list
    // and among A's children.
    list->moveItems (moved, tree.a->asUnknown ());
    EXPECT_EQ (shown (), "F A a2 a1 B");
    EXPECT_EQ (tree.a->getChild (0), tree.a2);
    EXPECT_TRUE (tree.a2->isFirstChild ());
}

TEST_F (ItemList2Test, ADestroyedListReleasesOnlyWhatItHolds)
{
    Tree tree = buildTree ();
    tree.f->setExpanded (true);
    AutoPtr<ListItemComponent> kept;
    // share adds a reference, so the component outlives the list and can still be asked for its
    // list afterwards.
    kept.share (tree.a1->getComponent ());
    list->removeObserver (log);
    list.release ();        // a1 is shown but owned by its folder: released once, by the folder
    // The destroyed list detached the component, so the component no longer reports a list.
    EXPECT_EQ (kept->getItemList (), nullptr);
    // A new list is put back so TearDown has one to call removeObserver on.
    list = makeAuto<ItemList2> ();
}

} // namespace
} // namespace Tyx

// The item tree, the tree view and the views a browser is laid out with: items built from the model only when
// expanded or looked up, paths, expand modes, expand states kept in an XML archive, and the tree view's
// selection, focus and messages.

#include "core/archives/XmlArchive.h"
#include "core/attributes/Attributes.h"
#include "core/containers/UnknownList.h"
#include "core/streams/MemoryStream.h"
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/TestItemModel.h"
#include "platform/gui/TestViews.h"
#include "tyx/core/objects/IObject.h"
#include "tyx/gui/IItemTree.h"
#include "tyx/gui/ITreeView.h"
#include "tyx/gui/ViewAttributes.h"
#include "tyx/gui/ViewClasses.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

/// root: A (B (C), "é x"), D.
class ItemTreeTest : public GuiTest
{
protected:
    AutoPtr<TestItemModel> model;
    AutoPtr<IItemTree> tree;
    TestNode* a = nullptr;
    TestNode* b = nullptr;
    TestNode* c = nullptr;
    TestNode* accented = nullptr;
    TestNode* d = nullptr;

    void SetUp () override
    {
        GuiTest::SetUp ();
        model = makeAuto<TestItemModel> ();
        a = model->root->add ("A");
        b = a->add ("B");
        c = b->add ("C");
        accented = a->add ("\xc3\xa9 x");
        d = model->root->add ("D");
        tree = makeByClass<IItemTree> (kItemTreeClass);
        ASSERT_TRUE (tree);
        tree->setItemModel (model->asUnknown ());
    }

    ITreeItem* root () { return tree->getRootItem (); }

    /// The names of the items from the root to the item, joined by "/".
    std::string pathOf (ITreeItem* item)
    {
        std::string path;
        for (; item && item->getParentItem (); item = item->getParentItem ())
        {
            TestNode* node = model->nodeOf (ItemIndex {1, static_cast<int64> (reinterpret_cast<intptr_t> (item->getObject ()))});
            path = node->name + (path.empty () ? "" : "/" + path);
        }
        return path;
    }

    /// The paths of the expanded items below the root ("" the root), in tree order.
    std::vector<std::string> expandedPaths ()
    {
        std::vector<std::string> paths;
        walk (root (), paths);
        return paths;
    }

    void walk (ITreeItem* item, std::vector<std::string>& paths)
    {
        if (item->getState () & ITreeItem::kExpanded)
            paths.push_back (pathOf (item));
        AutoPtr<IUnknownIterator> subItems = adopt (item->newSubItemIterator ());
        while (!subItems->done ())
            walk (UnknownPtr<ITreeItem> (subItems->nextUnknown ()), paths);
    }
};

} // namespace

TEST_F (ItemTreeTest, APathIsResolvedThroughBuiltItemsOnlyUnlessExpandMakesThem)
{
    ASSERT_TRUE (root ());
    EXPECT_EQ (root ()->getObject (), model->root->asUnknown ());
    // Nothing is built before a lookup that may build.
    EXPECT_EQ (root ()->findItemByPath ("A/B", false, false), nullptr);
    EXPECT_TRUE (model->subItemRequests.empty ());

    ITreeItem* found = root ()->findItemByPath ("A/B", true, false);
    ASSERT_TRUE (found);
    EXPECT_EQ (found->getObject (), b->asUnknown ());
    EXPECT_EQ (model->subItemRequests, (std::vector<std::string> {"root", "A"}));
    // The items on the way are expanded, the item found is not.
    EXPECT_EQ (expandedPaths (), (std::vector<std::string> {"", "A"}));

    // Built now: found without expand, and the model is not asked again.
    EXPECT_EQ (root ()->findItemByPath ("A/B/", false, false), found);
    EXPECT_EQ (root ()->findItemByPath ("/A//B", false, false), found);
    EXPECT_EQ (root ()->findItemByPath ("", false, false), root ());
    EXPECT_EQ (root ()->findItemByPath ("A/\xc3\xa9 x", false, false)->getObject (), accented->asUnknown ());
    EXPECT_EQ (model->subItemRequests.size (), 2u);
}

TEST_F (ItemTreeTest, AcceptAncestorAnswersTheDeepestItemFound)
{
    struct Case
    {
        const char* path;
        bool expand;
        bool acceptAncestor;
        const char* expected;   ///< the path of the item answered; null for none
    };
    const Case cases[] = {
        {"A/B/missing/deeper", true, true, "A/B"},
        {"A/B/missing/deeper", true, false, nullptr},
        {"missing", true, true, ""},                    // the start item is the deepest found
        {"A/B/C", true, true, "A/B/C"},
        {"D/x", false, true, "D"},                      // D was built with the root: found without expanding
        {"D/x", false, false, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.path);
        ITreeItem* found = root ()->findItemByPath (c.path, c.expand, c.acceptAncestor);
        if (!c.expected)
            EXPECT_EQ (found, nullptr);
        else
        {
            ASSERT_TRUE (found);
            EXPECT_EQ (pathOf (found), c.expected);
        }
    }
}

TEST_F (ItemTreeTest, AnObjectsItemIsFoundAmongSubItemsOrInTheBuiltSubtreeAndNothingIsMade)
{
    EXPECT_EQ (root ()->findItem (b->asUnknown (), ITreeItem::kSearchSubtree), nullptr);
    EXPECT_TRUE (model->subItemRequests.empty ());
    ITreeItem* itemB = root ()->findItemByPath ("A/B", true, false);
    ITreeItem* itemA = itemB->getParentItem ();

    EXPECT_EQ (root ()->findItem (b->asUnknown (), ITreeItem::kSearchSubItems), nullptr);
    EXPECT_EQ (itemA->findItem (b->asUnknown (), ITreeItem::kSearchSubItems), itemB);
    EXPECT_EQ (root ()->findItem (b->asUnknown (), ITreeItem::kSearchSubtree), itemB);
    EXPECT_EQ (root ()->findItem (model->root->asUnknown (), ITreeItem::kSearchSubtree), root ());
    // C lies below B, which was never expanded.
    EXPECT_EQ (root ()->findItem (c->asUnknown (), ITreeItem::kSearchSubtree), nullptr);
    EXPECT_EQ (root ()->findItem (b->asUnknown (), 7), nullptr);
}

TEST_F (ItemTreeTest, ExpandModesChangeTheItemItsAncestorsOrItsSubtree)
{
    ITreeItem* itemB = root ()->findItemByPath ("A/B", true, false);
    root ()->expand (false, ITreeItem::kExpandSubtree);
    EXPECT_TRUE (expandedPaths ().empty ());

    EXPECT_TRUE (itemB->expand (true, ITreeItem::kExpandItem));
    EXPECT_EQ (expandedPaths (), (std::vector<std::string> {"A/B"}));
    EXPECT_TRUE (itemB->expand (true, ITreeItem::kExpandAncestors));
    EXPECT_EQ (expandedPaths (), (std::vector<std::string> {"", "A", "A/B"}));
    EXPECT_TRUE (itemB->getParentItem ()->expand (false, ITreeItem::kExpandItem));
    EXPECT_EQ (expandedPaths (), (std::vector<std::string> {"", "A/B"}));
    EXPECT_TRUE (root ()->expand (true, ITreeItem::kExpandSubtree));
    EXPECT_EQ (expandedPaths (), (std::vector<std::string> {"", "A", "A/B", "A/B/C", "A/\xc3\xa9 x", "D"}));
    EXPECT_FALSE (root ()->expand (true, 3));
}

TEST_F (ItemTreeTest, AnExpandStateGoesThroughAttributesWrittenByTheXmlArchive)
{
    root ()->findItemByPath ("A/B/C", true, false);
    root ()->findItemByPath ("A/\xc3\xa9 x", true, false)->expand (true, ITreeItem::kExpandItem);
    const std::vector<std::string> before = expandedPaths ();
    ASSERT_EQ (before, (std::vector<std::string> {"", "A", "A/B", "A/\xc3\xa9 x"}));

    AutoPtr<IExpandState> captured = adopt (root ()->captureExpandState ());
    auto written = makeAuto<Attributes> ();
    ASSERT_TRUE (captured->save (written->asUnknown (), "tree."));
    auto stream = makeAuto<Tyx::MemoryStream> ();
    ASSERT_TRUE (XmlArchive (stream).saveAttributes ("Tree", *written));

    stream->seek (0, IStream::kSeekSet);
    auto read = makeAuto<Attributes> ();
    ASSERT_TRUE (XmlArchive (stream).loadAttributes ("Tree", *read));

    // A fresh tree over the same model takes the state read back.
    AutoPtr<IItemTree> other = makeByClass<IItemTree> (kItemTreeClass);
    other->setItemModel (model->asUnknown ());
    AutoPtr<IExpandState> restored = adopt (other->createExpandState ());
    ASSERT_TRUE (restored->load (read->asUnknown (), "tree."));
    EXPECT_EQ (restored->countPaths (), 4);
    tree = other;
    ASSERT_TRUE (root ()->applyExpandState (restored));
    EXPECT_EQ (expandedPaths (), before);

    // Applying collapses what the state does not name; a path that leads nowhere is skipped.
    root ()->expand (true, ITreeItem::kExpandSubtree);
    restored->addPath ("gone/away");
    ASSERT_TRUE (root ()->applyExpandState (restored));
    EXPECT_EQ (expandedPaths (), before);
    EXPECT_FALSE (root ()->applyExpandState (nullptr));
}

TEST_F (ItemTreeTest, AHandEditedExpandStateReadsWhatItCan)
{
    struct Case
    {
        const char* name;
        Variant count;
        int32 expected;
    };
    const Case cases[] = {
        {"negative count", Variant (int64 (-3)), 0},
        {"count past the paths", Variant (int64 (7)), 2},
        {"count as text", Variant (String ("2"), true), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto list = makeAuto<Attributes> ();
        list->setAttribute ("count", c.count, 0);
        list->setAttribute ("path0", Variant (String ("A"), true), 0);
        list->setAttribute ("path1", Variant (int64 (5)), 0);          // no text: skipped
        list->setAttribute ("path2", Variant (String ("A/B"), true), 0);
        AutoPtr<IExpandState> state = adopt (tree->createExpandState ());
        state->addPath ("stale");
        ASSERT_TRUE (state->load (list->asUnknown (), ""));
        EXPECT_EQ (state->countPaths (), c.expected);
    }
    AutoPtr<IExpandState> state = adopt (tree->createExpandState ());
    EXPECT_FALSE (state->load (nullptr, ""));
    EXPECT_FALSE (state->save (nullptr, ""));
}

TEST_F (ItemTreeTest, ItemsAreReloadedInsertedRemovedAndWalked)
{
    ITreeItem* itemA = root ()->findItemByPath ("A", true, false);
    itemA->expand (true, ITreeItem::kExpandItem);
    auto names = [this] (ITreeItem* item) {
        std::vector<std::string> result;
        AutoPtr<IUnknownIterator> subItems = adopt (item->newSubItemIterator ());
        while (!subItems->done ())
            result.push_back (pathOf (UnknownPtr<ITreeItem> (subItems->nextUnknown ())));
        return result;
    };
    EXPECT_EQ (names (itemA), (std::vector<std::string> {"A/B", "A/\xc3\xa9 x"}));

    // A node added to the model shows after a reload of its parent, or at once when inserted.
    TestNode* e = a->add ("E");
    EXPECT_EQ (names (itemA), (std::vector<std::string> {"A/B", "A/\xc3\xa9 x"}));
    itemA->reload ();
    EXPECT_EQ (names (itemA), (std::vector<std::string> {"A/B", "A/\xc3\xa9 x", "A/E"}));
    auto f = makeAuto<TestNode> ("F");
    a->subNodes.insert (a->subNodes.begin (), f);
    ITreeItem* itemF = itemA->insertSubItem (f->asUnknown (), 0);
    ASSERT_TRUE (itemF);
    EXPECT_EQ (itemA->insertSubItem (f->asUnknown (), 2), itemF);    // an object keeps its one item
    EXPECT_EQ (itemA->insertSubItem (nullptr, 0), nullptr);
    EXPECT_EQ (names (itemA), (std::vector<std::string> {"A/F", "A/B", "A/\xc3\xa9 x", "A/E"}));

    ITreeItem* itemE = itemA->findItem (e->asUnknown (), ITreeItem::kSearchSubItems);
    AutoPtr<ITreeItem> held;
    held.share (itemE);
    EXPECT_TRUE (itemE->remove ());
    EXPECT_EQ (itemE->getParentItem (), nullptr);
    EXPECT_EQ (itemE->getObject (), e->asUnknown ());               // a removed item keeps its object
    EXPECT_FALSE (itemE->remove ());
    EXPECT_FALSE (root ()->remove ());
    EXPECT_EQ (names (itemA), (std::vector<std::string> {"A/F", "A/B", "A/\xc3\xa9 x"}));
}

TEST_F (ItemTreeTest, TheTreeViewSelectsFocusesAndTellsItsModel)
{
    AutoPtr<IView> view = makeView (kTreeViewClass, Rect (0, 0, 200, 400));
    ASSERT_TRUE (view);
    UnknownPtr<ITreeView> treeView (view.get ());
    UnknownPtr<IItemView> itemView (view.get ());
    UnknownPtr<IItemViewOptions> options (view.get ());
    ASSERT_TRUE (treeView && itemView && options);
    options->setItemStyle (StyleFlags {0, IItemViewOptions::kShowRoot}.toInt64 ());
    treeView->setItemTree (tree);
    itemView->setItemModel (model->asUnknown ());
    EXPECT_EQ (model->attached, itemView.get ());

    AutoPtr<IView> parent = makeView (kContainerViewClass, Rect (0, 0, 200, 400));
    parent->getChildren ().add (view);
    EXPECT_EQ (model->told, (std::vector<std::string> {"viewAttached"}));

    // Rows: the root, and the sub items of expanded items.
    EXPECT_EQ (treeView->countRows (), 1);
    EXPECT_TRUE (treeView->expandItem (ItemIndex {1, reinterpret_cast<intptr_t> (model->root->asUnknown ())}, true, 0));
    EXPECT_EQ (treeView->countRows (), 3);
    ItemIndex atPoint;
    ASSERT_TRUE (itemView->findItem (atPoint, Point (5, 25)));
    EXPECT_EQ (atPoint.kind, 2);
    EXPECT_EQ (pathOf (reinterpret_cast<ITreeItem*> (atPoint.value)), "A");
    EXPECT_FALSE (itemView->findItem (atPoint, Point (5, 65)));

    // An object's item: selected alone, focused, the model told.
    ASSERT_TRUE (itemView->selectItem (ItemIndex {1, reinterpret_cast<intptr_t> (d->asUnknown ())}, true));
    ASSERT_TRUE (itemView->selectItem (atPoint, true));
    EXPECT_EQ (model->focused, (std::vector<std::string> {"D", "A"}));
    ItemIndex focus;
    ASSERT_TRUE (itemView->getFocusItem (focus));
    EXPECT_EQ (focus.value, atPoint.value);
    std::vector<int64> selected;
    AutoPtr<IItemIterator> walk = adopt (itemView->newSelectedItems ());
    for (ItemIndex item; walk->next (item);)
        selected.push_back (item.value);
    EXPECT_EQ (selected, (std::vector<int64> {atPoint.value}));
    auto reported = makeAuto<UnknownList> ();
    EXPECT_FALSE (root ()->getSelectedItems (*reported));

    // A second selected item makes a set the items report.
    EXPECT_TRUE (treeView->extendSelection (ItemIndex {1, reinterpret_cast<intptr_t> (d->asUnknown ())}));
    EXPECT_TRUE (root ()->getSelectedItems (*reported));
    EXPECT_EQ (reported->count (), 2);
    EXPECT_EQ (std::count (model->told.begin (), model->told.end (), "selectionChanged"), 3);

    // An item of someone else's tree, or a stale pointer, names nothing.
    EXPECT_FALSE (itemView->selectItem (ItemIndex {2, 12345}, true));
    // A null object item clears the selection and the focus.
    EXPECT_TRUE (itemView->selectItem (ItemIndex {1, 0}, true));
    EXPECT_FALSE (itemView->getFocusItem (focus));

    // Removing the focused item through the view lets the focus go.
    itemView->selectItem (atPoint, true);
    EXPECT_TRUE (itemView->removeItem (atPoint));
    EXPECT_FALSE (itemView->getFocusItem (focus));
    EXPECT_EQ (treeView->countRows (), 2);

    // A new root from the model: the tree starts again from it.
    auto other = makeAuto<TestNode> ("other");
    model->replaceRoot (other);
    ASSERT_TRUE (root ());
    EXPECT_EQ (root ()->getObject (), other->asUnknown ());
    EXPECT_EQ (treeView->countRows (), 1);

    parent->getChildren ().remove (view);
    EXPECT_EQ (model->told.back (), "viewRemoved");
    itemView->setItemModel (nullptr);
    EXPECT_EQ (model->attached, nullptr);
}

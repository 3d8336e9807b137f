// The browser over folders and plain nodes on the GUI stand-in's tree and list views: the root chain, path
// lookups, focus, root moves, insertion, removal and rebuilds.

#include "framework/browser/BrowserTestSupport.h"
#include "browser/browser/Browser.h"
#include "browser/browser/BrowserListModel.h"
#include "browser/browser/BrowserTreeModel.h"
#include "browser/nodes/RootNode.h"
#include "browser/search/SearchProvider.h"

#include "core/objects/Message.h"
#include "support/References.h"
#include "tyx/app/models/IItemModel.h"
#include "tyx/gui/IItemTree.h"
#include "tyx/gui/IItemView.h"
#include "tyx/gui/ITreeItem.h"
#include "tyx/gui/ITreeView.h"
#include "tyx/gui/IView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

/// Records what a browser announces, with the node's title.
class BrowserRecorder : public Object
{
public:
    std::vector<std::string> messages;

    // Builds one entry per notification: the message ID, then a space and the first argument's
    // title when that argument is a BrowserNode. For example, removing B yields "nodeRemoved B". A
    // message with no arguments, or one whose first argument is no node, leaves the bare ID.
    void notify (ISubject*, IMessage& message) override
    {
        std::string text = message.getID ().str ();
        if (message.getArgCount () > 0)
            if (auto* node = Tyx::unknownCast<BrowserNode> (message.getArg (0).getObject ()))
            {
                // The buffer is zero-filled so the text stays terminated even if toCString writes
                // nothing; titles are read as UTF-8 into at most 256 bytes.
                char title[256] = {};
                node->getTitle ().toCString (Encoding::kUTF8, title, sizeof (title));
                text += std::string (" ") + title;
            }
        messages.push_back (text);
    }
};

// Answers "(none)" for a null node, so a failed lookup compares as an ordinary string in the
// table-driven cases.
std::string titleOf (BrowserNode* node)
{
    if (!node)
        return "(none)";
    char title[256] = {};
    node->getTitle ().toCString (Encoding::kUTF8, title, sizeof (title));
    return title;
}

// Decodes the bytes explicitly as UTF-8, so the multibyte top-level titles match the UTF-8 paths
// that the lookup cases pass to findNodeByPath.
String utf8Title (const char* text)
{
    String result;
    result.appendCString (Encoding::kUTF8, text);
    return result;
}

// Every test starts from a fresh browser titled "Files" with a recorder observing it and four
// top-level folders. Views exist only in tests that call attachViews.
class BrowserComponentTest : public BrowserTest
{
protected:
    void SetUp () override
    {
        BrowserTest::SetUp ();
        // The second argument becomes the root's title. The one-argument constructor titles the
        // root with the name instead, as the first test checks.
        browser = makeAuto<Browser> (String ("files"), String ("Files"));
        recorder = makeAuto<BrowserRecorder> ();
        // The observer is registered before any node is added, so every announcement reaches the
        // recorder. TearDown removes it before the browser's reference is dropped.
        browser->addObserver (recorder);
        // root: A (B (b1), f.txt), X (Y), é, 日本
        a = new FolderNode (String ("A"));
        b = new FolderNode (String ("B"));
        b->addSubNode (new BrowserNode (String ("b1")));
        a->addSubNode (b);
        file = new BrowserNode (String ("f.txt"));
        a->addSubNode (file);
        x = new FolderNode (String ("X"));
        x->addSubNode (new FolderNode (String ("Y")));
        // The order of addTopLevelNode sets the order under the root: A, then X, then the two
        // folders with UTF-8 titles. So makePath (b) gives "root/A/B".
        browser->addTopLevelNode (a);
        browser->addTopLevelNode (x);
        browser->addTopLevelNode (new FolderNode (utf8Title ("\xc3\xa9")));
        browser->addTopLevelNode (new FolderNode (utf8Title ("\xe6\x97\xa5\xe6\x9c\xac")));
    }

    void TearDown () override
    {
        // The views lose their item models first, while the browser still exists. Then the
        // observer leaves, and only then is the browser's last reference dropped ahead of the base
        // teardown.
        detachViews ();
        browser->removeObserver (recorder);
        browser = nullptr;
        BrowserTest::TearDown ();
    }

    void attachViews ()
    {
        // The tree view gets both the browser's item tree and its tree model. The list view gets
        // only the list model. detachViews clears the model links of exactly these two views.
        treeView = makeView (kTreeViewClass);
        UnknownPtr<ITreeView> (treeView)->setItemTree (browser->getItemTree ());
        UnknownPtr<IItemView> (treeView)->setItemModel (static_cast<IItemModel*> (browser->getTreeModel ()));
        listView = makeView (kListViewClass);
        UnknownPtr<IItemView> (listView)->setItemModel (static_cast<IItemModel*> (browser->getListModel ()));
    }

    void detachViews ()
    {
        // The null checks let TearDown run in tests that never attached views.
        if (treeView)
            UnknownPtr<IItemView> (treeView)->setItemModel (nullptr);
        if (listView)
            UnknownPtr<IItemView> (listView)->setItemModel (nullptr);
        treeView = nullptr;
        listView = nullptr;
    }

    // EXPECT rather than ASSERT lets a failed creation go on with a null view. adopt takes over
    // the reference that createInstance handed back.
    static AutoPtr<IView> makeView (UIDRef classID)
    {
        void* object = nullptr;
        EXPECT_EQ (GetPlugInManager ()->createInstance (classID, IView::iid, &object), kResultOk);
        return adopt (static_cast<IView*> (object));
    }

    // Collects one title per list row, in row order, with "(none)" for a row without a node.
    std::vector<std::string> listed ()
    {
        std::vector<std::string> titles;
        BrowserListModel* list = browser->getListModel ();
        for (int32 row = 0; row < list->countItems (); ++row)
            titles.push_back (titleOf (list->getListedNode (row)));
        return titles;
    }

    // Gives the path of the current root, for example "root/A" after setRootNode (a), that is, the
    // chain from the top down to the root.
    std::string chain ()
    {
        return std::string (browser->makePath (browser->getRootNode ()).str ());
    }

    AutoPtr<Browser> browser;
    AutoPtr<BrowserRecorder> recorder;
    AutoPtr<IView> treeView;
    AutoPtr<IView> listView;
    FolderNode* a = nullptr;
    FolderNode* b = nullptr;
    FolderNode* x = nullptr;
    BrowserNode* file = nullptr;
};

} // namespace

TEST_F (BrowserComponentTest, AFreshBrowserAnswersItsTreeRootTitledLikeTheBrowser)
{
    // Before any root move, the current root is the tree root itself.
    EXPECT_EQ (browser->getRootNode (), browser->getTreeRoot ());
    EXPECT_EQ (browser->getRootNode ()->getTitle (), "Files");
    // With only a name, the root is titled by the name, and nothing has focus yet.
    Browser untitled (String ("plain"));
    EXPECT_EQ (untitled.getRootNode ()->getTitle (), "plain");
    EXPECT_EQ (untitled.getFocusNode (), nullptr);
}

TEST_F (BrowserComponentTest, FindsNodesByPathAlongTheChainAndThroughTheItemTree)
{
    // expand lets the lookup build tree items on the way. acceptAncestor makes a path that stops
    // matching answer the deepest node reached, so "root/A/Nothing" yields A.
    struct Case { const char* path; bool expand; bool acceptAncestor; const char* expected; };
    // The first segment must be "root": "other/A" finds nothing, as does the empty path. A
    // trailing slash is ignored.
    const Case cases[] = {
        {"", true, false, "(none)"},
        {"root", false, false, "Files"},
        {"root/", false, false, "Files"},
        {"root/A/B", true, false, "B"},
        {"root/A/B/", true, false, "B"},
        {"root/A/Nothing", true, false, "(none)"},
        {"root/A/Nothing", true, true, "A"},
        {"other/A", true, false, "(none)"},
        {"root/\xc3\xa9", true, false, "\xc3\xa9"},
        {"root/\xe6\x97\xa5\xe6\x9c\xac", true, false, "\xe6\x97\xa5\xe6\x9c\xac"},
        {"root/A/f.txt", true, false, "(none)"},       // files are no tree items with option 0x1 clear
    };
    // Streaming c.path labels each failure with the path of its case.
    for (const Case& c : cases)
        EXPECT_EQ (titleOf (browser->findNodeByPath (CString (c.path), c.expand, c.acceptAncestor)), c.expected) << c.path;

    EXPECT_STREQ (browser->makePath (b).str (), "root/A/B");
    browser->setOptions (browser->getOptions () | Browser::kShowFiles);
    EXPECT_EQ (browser->findNodeByPath (CString ("root/A/f.txt"), true, false), nullptr);     // A's items were built without it
    // refreshNode rebuilds A's items under the new options. After that the path reaches the very
    // node object file.
    browser->refreshNode (a, false);
    EXPECT_EQ (browser->findNodeByPath (CString ("root/A/f.txt"), true, false), file);
}

TEST_F (BrowserComponentTest, MovingTheRootChangesTheChainAndWhatPathsReach)
{
    attachViews ();
    // down: the chain runs from the top to the new root; nodes outside its branch are out of reach
    EXPECT_TRUE (browser->setRootNode (a, true, false));
    EXPECT_EQ (browser->getRootNode (), a);
    EXPECT_EQ (chain (), "root/A");
    EXPECT_EQ (browser->findNodeByPath (CString ("root/A/B"), true, false), b);
    EXPECT_EQ (browser->findNodeByPath (CString ("root/X"), true, false), nullptr);

    // up, with the expansion of the old root's subtree kept
    browser->expandNode (b, true);
    ASSERT_TRUE (browser->isNodeExpanded (b));
    // Passing nullptr returns to the default root, here the tree root, so chain () is "root". b
    // stays expanded because it lies in the subtree of the old root A.
    EXPECT_TRUE (browser->setRootNode (nullptr, true, false));
    EXPECT_EQ (chain (), "root");
    EXPECT_TRUE (browser->isNodeExpanded (b));

    // sideways: nothing kept
    browser->setRootNode (a, true, false);
    browser->expandNode (b, true);
    // Moving straight from A to X, a sibling branch, keeps nothing. Back at the tree root, b is no
    // longer expanded.
    browser->setRootNode (x, true, false);
    EXPECT_EQ (chain (), "root/X");
    browser->setRootNode (nullptr, true, false);
    EXPECT_FALSE (browser->isNodeExpanded (b));
}

TEST_F (BrowserComponentTest, FocusFollowsTheOptionForFilesAndFillsTheList)
{
    // The same steps run twice on one fixture, first without views and then with them. The
    // recorder is cleared and the options are reset at the start of each pass.
    for (bool withViews : {false, true})
    {
        SCOPED_TRACE (withViews ? "with views" : "without views");
        if (withViews)
            attachViews ();
        recorder->messages.clear ();
        // setOptions replaces all options. kShowList alone clears kShowFiles, so the file cannot
        // take focus and setFocusNode answers false.
        browser->setOptions (Browser::kShowList);
        EXPECT_FALSE (browser->setFocusNode (file, true));
        EXPECT_TRUE (browser->setFocusNode (a, true));
        EXPECT_EQ (browser->getFocusNode (), a);
        EXPECT_EQ (listed (), (std::vector<std::string> {"B", "f.txt"}));
        // back () is checked because focusing may announce other messages before "nodeFocused".
        EXPECT_EQ (recorder->messages.back (), "nodeFocused A");

        // With kShowFiles added, the same file now takes focus. Focusing nullptr then clears the
        // focus.
        browser->setOptions (Browser::kShowList | Browser::kShowFiles);
        EXPECT_TRUE (browser->setFocusNode (file, true));
        EXPECT_EQ (browser->getFocusNode (), file);
        browser->setFocusNode (nullptr, true);
        EXPECT_EQ (browser->getFocusNode (), nullptr);
    }
}

TEST_F (BrowserComponentTest, RefreshWhileTheListShowsASubFolderListsTheRefreshedNode)
{
    attachViews ();
    browser->setFocusNode (b, true);
    EXPECT_EQ (browser->getFocusNode (), b);
    // B is a sub folder of A and has focus. Refreshing A with true moves the focus up to A, and
    // the list then shows A's rows.
    browser->refreshNode (a, true);
    EXPECT_EQ (browser->getFocusNode (), a);
    EXPECT_EQ (listed (), (std::vector<std::string> {"B", "f.txt"}));
}

TEST_F (BrowserComponentTest, InsertsIntoShownAndUnshownParents)
{
    attachViews ();
    // A is both focused (shown in the list) and expanded (shown in the tree), so an insertion
    // under it reaches both views.
    browser->setFocusNode (a, true);
    browser->expandNode (a, true);

    // the list shows A: the node is listed and, being a folder, gets its tree item
    auto* added = new FolderNode (String ("C"));
    a->addSubNode (added);
    added->retain ();   // the browser's reference
    // The index is a list position. C lands at row 1, between B and f.txt, although addSubNode
    // appended it last to A.
    EXPECT_TRUE (browser->insertNode (a, added, 1));
    EXPECT_EQ (listed (), (std::vector<std::string> {"B", "C", "f.txt"}));
    EXPECT_NE (browser->findTreeItem (added, false), nullptr);
    EXPECT_EQ (countOf (added->asUnknown ()), 3u);      // the folder, the list, the tree item

    // a file into a parent the list does not show, files not in the tree: nothing, and the reference is gone
    auto* loose = new BrowserNode (String ("loose"));
    x->addSubNode (loose);
    loose->retain ();
    EXPECT_FALSE (browser->insertNode (x, loose, -1));
    // Count 1: only x's own reference from addSubNode remains, since the retained reference was
    // dropped by the failed insert.
    EXPECT_EQ (countOf (loose->asUnknown ()), 1u);
}

TEST_F (BrowserComponentTest, RemovesTheListedNodeOnceAndAnswersFalseAfter)
{
    attachViews ();
    browser->setFocusNode (b, true);
    // The extra reference keeps b alive after removal, so its parent, index and count can still be
    // checked. The release below balances it.
    b->retain ();
    recorder->messages.clear ();
    // Removing the focused node clears the focus and announces exactly one "nodeRemoved".
    EXPECT_TRUE (browser->removeNode (b));
    EXPECT_EQ (browser->getFocusNode (), nullptr);
    EXPECT_EQ (recorder->messages, (std::vector<std::string> {"nodeRemoved B"}));
    EXPECT_EQ (b->getParent (), nullptr);
    EXPECT_EQ (a->getSubNodeIndex (b), -1);
    EXPECT_FALSE (browser->removeNode (b));     // no parent, item or row: nothing changes
    EXPECT_EQ (recorder->messages.size (), 1u);
    // Count 1 is the retain above. The parent's, the tree's and the list's references are all
    // gone.
    EXPECT_EQ (countOf (b->asUnknown ()), 1u);
    b->release ();

    // a listed row of the shown parent
    browser->setFocusNode (a, true);
    recorder->messages.clear ();
    EXPECT_TRUE (browser->removeNode (file));
    EXPECT_EQ (listed (), (std::vector<std::string> {}));
    EXPECT_EQ (recorder->messages, (std::vector<std::string> {"nodeRemoved f.txt"}));
}

TEST_F (BrowserComponentTest, OnlyATopLevelNodeBecomesTheRootThatResetReturnsTo)
{
    browser->setDefaultRoot (b);    // below A: refused
    EXPECT_EQ (browser->getDefaultRoot (), browser->getTreeRoot ());
    // X is a top-level node, so it is accepted as the default root.
    browser->setDefaultRoot (x);
    EXPECT_EQ (browser->getDefaultRoot (), x);
    browser->setRootNode (a, false, false);
    // setRootNode (nullptr) returns to the default root, so after the detour to A the chain is
    // "root/X".
    browser->setRootNode (nullptr, false, false);
    EXPECT_EQ (chain (), "root/X");
}

TEST_F (BrowserComponentTest, TheSearchProviderOverrideAnswersForEveryNodeUntilCleared)
{
    EXPECT_EQ (browser->getSearchProvider (b), nullptr);
    auto* provider = new SearchProviderBase (Url ());
    // The override answers for folders and files alike. Setting nullptr restores the nodes' own
    // answer, which is null for these nodes.
    browser->setSearchProviderOverride (provider);
    EXPECT_EQ (browser->getSearchProvider (b), static_cast<ISearchProvider*> (provider));
    EXPECT_EQ (browser->getSearchProvider (file), static_cast<ISearchProvider*> (provider));
    browser->setSearchProviderOverride (nullptr);
    EXPECT_EQ (browser->getSearchProvider (b), nullptr);
}

TEST_F (BrowserComponentTest, TheTreeViewDelegateReachesTheAttachedTreeView)
{
    attachViews ();
    auto delegate = makeAuto<BrowserRecorder> ();
    // The delegate is forwarded to the attached tree view, and clearing it clears it there too.
    // Any object serves; a BrowserRecorder is used here.
    browser->setTreeViewDelegate (delegate->asUnknown ());
    EXPECT_EQ (UnknownPtr<ITreeView> (treeView)->getDelegate (), delegate->asUnknown ());
    browser->setTreeViewDelegate (nullptr);
    EXPECT_EQ (UnknownPtr<ITreeView> (treeView)->getDelegate (), nullptr);
}

// Moving the browser's root to another branch while the list shows a folder of the old one: the folders of that
// branch are held only by the tree's items, which the move lets go.

#include "framework/browser/nodes/NodeTestSupport.h"
#include "browser/browser/BrowserTreeModel.h"

#include "core/containers/UnknownList.h"
#include "tyx/app/commands/CommandMsg.h"
#include "tyx/app/models/IItemModel.h"
#include "tyx/gui/IItemView.h"
#include "tyx/gui/ITreeView.h"
#include "tyx/gui/IView.h"

#include <gtest/gtest.h>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

class BrowserRootMoveTest : public NodeBrowserTest
{
protected:
    void SetUp () override
    {
        NodeBrowserTest::SetUp ();
        std::filesystem::create_directories (top + "/A/S");
        std::filesystem::create_directories (top + "/O");
        writeFile (top + "/A/S/deep.txt", "deep");
        browser->setOptions (Browser::kShowList | Browser::kRootNavigation);
    }

    void TearDown () override
    {
        for (AutoPtr<IView>* view : {&treeView, &listView})
            if (*view)
                UnknownPtr<IItemView> (view->get ())->setItemModel (nullptr);
        treeView = nullptr;
        listView = nullptr;
        NodeBrowserTest::TearDown ();
    }

    void attachViews ()
    {
        treeView = makeItemView (kTreeViewClass);
        UnknownPtr<ITreeView> (treeView)->setItemTree (browser->getItemTree ());
        UnknownPtr<IItemView> (treeView)->setItemModel (static_cast<IItemModel*> (browser->getTreeModel ()));
        listView = makeItemView (kListViewClass);
        UnknownPtr<IItemView> (listView)->setItemModel (static_cast<IItemModel*> (browser->getListModel ()));
    }

    static AutoPtr<IView> makeItemView (UIDRef classID)
    {
        void* object = nullptr;
        EXPECT_EQ (GetPlugInManager ()->createInstance (classID, IView::iid, &object), kResultOk);
        return adopt (static_cast<IView*> (object));
    }

    /// "Set as Root" from the tree's item menu, on the node.
    bool setAsRoot (BrowserNode* node)
    {
        CommandMsg command;
        command.category = CString ("Browser");
        command.name = CString ("Set as Root");
        auto selection = makeAuto<UnknownList> ();
        selection->add (node->asUnknown (), true);
        return browser->getTreeModel ()->interpretItemCommand (command, ItemIndex {1, 0}, selection);
    }

    AutoPtr<IView> treeView;
    AutoPtr<IView> listView;
};

} // namespace

// The list cleared once its folder lies outside the new root's branch; a click on a row then finds none. A folder
// still inside the branch stays listed.
TEST_F (BrowserRootMoveTest, SetAsRootOnAnotherBranchClearsAListLeftOutsideIt)
{
    for (bool withViews : {false, true})
    {
        SCOPED_TRACE (withViews ? "with views" : "without views");
        if (withViews)
            attachViews ();
        browser->setRootNode (nullptr, false, false);
        BrowserNode* listedFolder = node ("A/S");
        ASSERT_TRUE (listedFolder);
        ASSERT_TRUE (browser->setFocusNode (listedFolder, true));
        ASSERT_EQ (browser->getListModel ()->countItems (), 1);

        BrowserNode* other = node ("O");
        ASSERT_TRUE (other);
        EXPECT_TRUE (setAsRoot (other));
        EXPECT_EQ (browser->getRootNode (), other);
        EXPECT_EQ (browser->getFocusNode (), nullptr);
        EXPECT_EQ (browser->getListModel ()->countItems (), 0);
        EXPECT_FALSE (browser->getListModel ()->onItemFocused (ItemIndex {0, 0}));

        // moving down into the listed folder's own branch keeps it listed
        browser->setRootNode (nullptr, false, false);
        listedFolder = node ("A/S");
        ASSERT_TRUE (listedFolder);
        ASSERT_TRUE (browser->setFocusNode (listedFolder, true));
        EXPECT_TRUE (setAsRoot (node ("A")));
        ASSERT_NE (browser->getFocusNode (), nullptr);
        EXPECT_STREQ (browser->makePath (browser->getFocusNode ()).str (), "root/tree/A/S");
        EXPECT_EQ (browser->getListModel ()->countItems (), 1);
    }
}

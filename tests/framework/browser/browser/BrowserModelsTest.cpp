// The browser's tree and list models: what the tree shows of the listed node, focus from list rows, node menus
// and item commands.

#include "framework/browser/BrowserTestSupport.h"
#include "browser/browser/Browser.h"
#include "browser/browser/BrowserListModel.h"
#include "browser/browser/BrowserTreeModel.h"
#include "browser/nodes/RootNode.h"

#include "core/containers/UnknownList.h"
#include "core/objects/Message.h"
#include "tyx/app/commands/CommandMsg.h"
#include "tyx/gui/IItemView.h"
#include "tyx/gui/IMenu.h"
#include "support/RecordingMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

/// A context menu that keeps its commands ("Category/Name") and has a context name.
class ModelMenu : public RecordingMenu
{
public:
    ModelMenu () : RecordingMenu (commandSlashName) {}
};

/// A folder that records the commands it handles and offers one menu entry.
class CommandFolder : public FolderNode
{
public:
    explicit CommandFolder (const char* title) : FolderNode (String (title)) {}
    std::vector<std::string> handled;
    int listings = 0;

    bool getSubNodes (Container& nodes, int32 flags) override
    {
        ++listings;
        return FolderNode::getSubNodes (nodes, flags);
    }
    bool handleCommand (const CommandMsg& message, Container* selected) override
    {
        handled.push_back (std::string (message.name.str ()) + " " + std::to_string (selected ? selected->count () : -1));
        return true;
    }
    tresult appendContextMenu (IMenu& menu, Container*) override
    {
        menu.addCommandItem (getTitle (), CString ("Test"), CString ("Own"));
        return kResultOk;
    }
};

/// Counts the "nodeFocused" signals it hears.
class FocusCounter : public Object
{
public:
    int count = 0;

    void notify (ISubject*, IMessage& message) override
    {
        if (CString (message.getID ()) == "nodeFocused")
            ++count;
    }
};

ItemIndex objectItem (BrowserNode* node)
{
    return ItemIndex {1, reinterpret_cast<intptr_t> (node ? node->asUnknown () : nullptr)};
}

class BrowserModelsTest : public BrowserTest
{
protected:
    void SetUp () override
    {
        BrowserTest::SetUp ();
        browser = makeAuto<Browser> (String ("models"));
        folder = new CommandFolder ("A");
        folder->addSubNode (new FolderNode (String ("F1")));
        folder->addSubNode (new BrowserNode (String ("file")));
        folder->addSubNode (new FolderNode (String ("F2")));
        browser->addTopLevelNode (folder);
    }

    void TearDown () override
    {
        browser = nullptr;
        BrowserTest::TearDown ();
    }

    std::vector<std::string> subItems (BrowserNode* node)
    {
        auto items = makeAuto<UnknownList> ();
        EXPECT_TRUE (browser->getTreeModel ()->getSubItems (*items, objectItem (node)));
        std::vector<std::string> titles;
        for (IUnknown* entry = items->getFirst (); entry; entry = items->getFirst ())
        {
            auto* sub = Tyx::unknownCast<BrowserNode> (entry);
            char title[64] = {};
            sub->getTitle ().toCString (Encoding::kUTF8, title, sizeof (title));
            titles.push_back (title);
            items->remove (entry);
            entry->release ();
        }
        return titles;
    }

    AutoPtr<Browser> browser;
    CommandFolder* folder = nullptr;
};

} // namespace

TEST_F (BrowserModelsTest, TheTreeShowsTheListedNodesOfTheRightKinds)
{
    EXPECT_EQ (subItems (folder), (std::vector<std::string> {"F1", "F2"}));     // no files with 0x1 clear
    browser->setOptions (browser->getOptions () | Browser::kShowFiles);
    EXPECT_EQ (subItems (folder), (std::vector<std::string> {"F1", "file", "F2"}));

    // once the list shows the folder, the tree takes the list's nodes without asking the folder again
    browser->setFocusNode (folder, true);
    auto* extra = new BrowserNode (String ("late"));
    folder->addSubNode (extra);
    const int before = folder->listings;
    EXPECT_EQ (subItems (folder), (std::vector<std::string> {"F1", "file", "F2"}));
    EXPECT_EQ (folder->listings, before);

    // setting the same node again does not reread it; null first does
    browser->getListModel ()->setNode (folder);
    EXPECT_EQ (browser->getListModel ()->countItems (), 3);
    browser->getListModel ()->setNode (nullptr);
    browser->getListModel ()->setNode (folder);
    EXPECT_EQ (browser->getListModel ()->countItems (), 4);
}

TEST_F (BrowserModelsTest, FocusingARowChangesTheFocusOnlyForFiles)
{
    browser->setFocusNode (folder, true);
    BrowserListModel* list = browser->getListModel ();
    EXPECT_FALSE (list->onItemFocused (ItemIndex {0, 0}));     // F1: a folder row
    EXPECT_EQ (browser->getFocusNode (), folder);
    EXPECT_TRUE (list->onItemFocused (ItemIndex {0, 1}));      // the file
    EXPECT_FALSE (list->onItemFocused (ItemIndex {0, 7}));     // outside the rows
    String title;
    EXPECT_TRUE (list->getItemTitle (title, ItemIndex {0, 1}));
    EXPECT_EQ (title, "file");
    EXPECT_FALSE (list->getItemTitle (title, ItemIndex {1, 0}));   // the list knows rows only

    // rows whose nodes lost their place in the tree (their folder left it) take no focus and open nothing
    auto focused = makeAuto<FocusCounter> ();
    browser->addObserver (focused);
    ASSERT_TRUE (browser->getTreeRoot ()->detachSubNode (folder));
    AutoPtr<BrowserNode> away (folder); // the root handed over its reference
    EXPECT_FALSE (list->onItemFocused (ItemIndex {0, 1}));
    EXPECT_FALSE (list->openItem (ItemIndex {0, 0}));
    EXPECT_EQ (focused->count, 0);
    EXPECT_EQ (browser->getFocusNode (), folder);
    // back in the tree, the same rows do
    browser->addTopLevelNode (away.detach ());
    EXPECT_TRUE (list->onItemFocused (ItemIndex {0, 1}));
    EXPECT_EQ (focused->count, 1);
    BrowserNode* firstFolder = folder->getSubNode (0);
    EXPECT_TRUE (list->openItem (ItemIndex {0, 0}));
    EXPECT_EQ (browser->getFocusNode (), firstFolder);
    browser->removeObserver (focused);
}

TEST_F (BrowserModelsTest, TheTreeRootMenuActsOnTheRoot)
{
    auto menu = makeAuto<ModelMenu> ();
    browser->setRootNode (folder, false, false);
    EXPECT_TRUE (browser->getTreeModel ()->appendItemMenu (*menu, ItemIndex {1, 0}, nullptr));
    EXPECT_EQ (menu->entries, (std::vector<std::string> {"Test/Own"}));

    // a command from that menu goes to the root alone, whatever is selected
    auto selection = makeAuto<UnknownList> ();
    selection->add (folder->getSubNode (0)->asUnknown (), true);
    CommandMsg command;
    command.category = CString ("Test");
    command.name = CString ("Own");
    command.invoker = static_cast<IMenu*> (menu.get ());
    EXPECT_TRUE (browser->getTreeModel ()->interpretItemCommand (command, ItemIndex {1, 0}, selection));
    EXPECT_EQ (folder->handled, (std::vector<std::string> {"Own 1"}));
}

TEST_F (BrowserModelsTest, SetAsRootNeedsRootNavigationAndANodeWithSubNodes)
{
    auto menu = makeAuto<ModelMenu> ();
    browser->getTreeModel ()->appendItemMenu (*menu, objectItem (folder), nullptr);
    EXPECT_EQ (menu->entries, (std::vector<std::string> {"Test/Own"}));
    browser->setOptions (browser->getOptions () | Browser::kRootNavigation);
    menu->entries.clear ();
    browser->getTreeModel ()->appendItemMenu (*menu, objectItem (folder), nullptr);
    EXPECT_EQ (menu->entries, (std::vector<std::string> {"Browser/Set as Root", "Test/Own"}));

    CommandMsg command;
    command.category = CString ("Browser");
    command.name = CString ("Set as Root");
    auto onFile = makeAuto<UnknownList> ();
    onFile->add (folder->getSubNode (1)->asUnknown (), true);
    EXPECT_FALSE (browser->getTreeModel ()->interpretItemCommand (command, ItemIndex {1, 0}, onFile));
    auto onFolder = makeAuto<UnknownList> ();
    onFolder->add (folder->asUnknown (), true);
    EXPECT_TRUE (browser->getTreeModel ()->interpretItemCommand (command, ItemIndex {1, 0}, onFolder));
    EXPECT_EQ (browser->getRootNode (), folder);
}

namespace {
/// A node that takes itself out of the selection it is asked with and leaves the command to the next one.
class WithdrawingNode : public BrowserNode
{
public:
    WithdrawingNode () : BrowserNode (String ("withdrawing")) {}
    int asked = 0;

    bool handleCommand (const CommandMsg&, Container* selected) override
    {
        ++asked;
        if (selected && selected->remove (this))
            release ();     // the list owned its reference
        return false;
    }
};
} // namespace

TEST_F (BrowserModelsTest, ANodeLeavingTheSelectionDoesNotHideTheNextOne)
{
    auto* withdrawing = new WithdrawingNode;
    browser->addTopLevelNode (withdrawing);
    auto selection = makeAuto<UnknownList> ();
    selection->add (withdrawing->asUnknown (), true);
    selection->add (folder->asUnknown (), true);
    CommandMsg command;
    command.category = CString ("Test");
    command.name = CString ("Own");
    EXPECT_TRUE (browser->getTreeModel ()->interpretItemCommand (command, objectItem (folder), selection));
    EXPECT_EQ (withdrawing->asked, 1);
    EXPECT_EQ (folder->handled, (std::vector<std::string> {"Own 1"}));
}

// "Delete" on browser nodes: the desktop's deferral, node kinds that handle the whole selection, deferred
// removal from the views and the window's update hold.

#include "framework/browser/BrowserTestSupport.h"
#include "browser/browser/Browser.h"
#include "browser/browser/BrowserListModel.h"
#include "browser/browser/BrowserTreeModel.h"
#include "browser/nodes/NodeRemover.h"
#include "browser/nodes/RootNode.h"

#include "core/containers/UnknownList.h"
#include "support/References.h"
#include "tyx/app/commands/CommandMsg.h"
#include "tyx/gui/IDesktop.h"
#include "tyx/gui/IItemView.h"
#include "tyx/gui/IView.h"
#include "tyx/gui/IWindow.h"
#include "tyx/gui/IWindowEvents.h"
#include "tyx/system/ISignalHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

/// A node that deletes itself, or every selected node at once, and may ask for the removal to wait.
class DeletableNode : public BrowserNode
{
public:
    // log is held by reference, so every node of one fixture appends to the fixture's own log, and
    // that log must outlive the nodes.
    DeletableNode (const char* title, std::vector<std::string>& log) : BrowserNode (String (title)), log (log) {}

    // In check mode the node logs "check <title>" and returns true without touching the remover;
    // otherwise it logs "delete <title>", may ask for deferral, and then marks the whole selection
    // removed, marks itself handled only, or marks itself removed.
    bool removeNodes (NodeRemover& remover) override
    {
        char title[64] = {};
        getTitle ().toASCII (title, sizeof (title));
        log.push_back (std::string (remover.isCheckOnly () ? "check " : "delete ") + title);
        if (remover.isCheckOnly ())
            return true;
        if (deferRemoval)
            remover.setDeferRemoval (true);
        if (wholeSelection)
        {
            const ObjectList& selected = remover.getSelected ();
            // One node marks every selected node removed, which is why the whole-selection test
            // logs only "delete n1".
            for (int32 index = 0; index < selected.count (); ++index)
                remover.markRemoved (static_cast<BrowserNode*> (selected.at (index)));
        }
        else if (refuses)
            remover.markHandled (this);
        else
            remover.markRemoved (this);
        return true;
    }

    std::vector<std::string>& log;
    bool wholeSelection = false;
    bool deferRemoval = false;
    bool refuses = false;
};

class NodeRemoverTest : public BrowserTest
{
protected:
    void SetUp () override
    {
        BrowserTest::SetUp ();
        buildBrowser ();
    }

    // buildBrowser can run several times in one test because it first clears log and nodes; it
    // builds folder A with n1 to n3 and focuses it, so listedCount starts at 3.
    void buildBrowser ()
    {
        log.clear ();
        nodes.clear ();
        browser = makeAuto<Browser> (String ("remover"));
        folder = new FolderNode (String ("A"));
        for (const char* title : {"n1", "n2", "n3"})
        {
            auto* node = new DeletableNode (title, log);
            nodes.push_back (node);
            folder->addSubNode (node);
        }
        browser->addTopLevelNode (folder);
        view = adopt (browser->createView (CString ("BrowserView"), Variant (), Rect (0, 0, 600, 300)));
        // window is a raw pointer that TearDown closes; the fixture never releases it.
        window = UnknownPtr<IWindowSource> (view.get ())->makeWindow ();
        browser->setFocusNode (folder, true);
    }

    void TearDown () override
    {
        // The desktop comes from GetDesktop, not from the fixture, so deferral is switched off
        // here in case a test left it on.
        GetDesktop ()->setDeferCommandAnswer (false);
        if (window)
            window->close ();
        view = nullptr;
        browser = nullptr;
        BrowserTest::TearDown ();
    }

    // The chosen indices pick nodes, so {0, 2} selects n1 and n3; the command goes to the list
    // model as Edit/Delete, with kCheckOnly set when checkOnly is true.
    bool deleteSelection (std::initializer_list<int> indices, bool checkOnly = false)
    {
        auto selection = makeAuto<UnknownList> ();
        for (int index : indices)
            selection->add (nodes[static_cast<size_t> (index)]->asUnknown (), true);
        CommandMsg command;
        command.category = CString ("Edit");
        command.name = CString ("Delete");
        command.flags = checkOnly ? CommandMsg::kCheckOnly : 0;
        return browser->getListModel ()->interpretItemCommand (command, ItemIndex {0, 0}, selection);
    }

    int32 listedCount () { return browser->getListModel ()->countItems (); }

    AutoPtr<Browser> browser;
    AutoPtr<IView> view;
    IWindow* window = nullptr;
    FolderNode* folder = nullptr;
    std::vector<DeletableNode*> nodes;
    std::vector<std::string> log;
};

} // namespace

TEST_F (NodeRemoverTest, CheckingAsksTheNodesAndDeletesNothing)
{
    // The expected log has only "check n1", so once n1 answers true the check asks no other node.
    EXPECT_TRUE (deleteSelection ({0, 1}, true));
    EXPECT_EQ (log, (std::vector<std::string> {"check n1"}));
    EXPECT_EQ (listedCount (), 3);
    EXPECT_FALSE (deleteSelection ({}, true));      // nothing resolves: nothing takes part
    EXPECT_TRUE (deleteSelection ({}));
}

TEST_F (NodeRemoverTest, TheDesktopKeepsDeleteAndSendsItBack)
{
    // With deferral on, the desktop holds the command: nothing is logged and the list keeps 3
    // items until resendDeferredCommands replays the one held command.
    GetDesktop ()->setDeferCommandAnswer (true);
    DeletableNode* first = nodes[0];
    // The extra reference keeps n1 alive after removal so its parent and its count can be
    // inspected; once the remover has gone, a count of 1 means only this reference is left.
    first->retain ();
    EXPECT_TRUE (deleteSelection ({0, 2}));
    EXPECT_TRUE (log.empty ());
    EXPECT_EQ (GetDesktop ()->countDeferredCommands (), 1);
    EXPECT_EQ (listedCount (), 3);
    EXPECT_EQ (GetDesktop ()->resendDeferredCommands (), 1);
    EXPECT_EQ (log, (std::vector<std::string> {"delete n1", "delete n3"}));
    EXPECT_EQ (listedCount (), 1);
    EXPECT_EQ (first->getParent (), nullptr);
    EXPECT_EQ (countOf (first->asUnknown ()), 1u);     // the remover is gone: nothing else holds the node
    first->release ();
    // The window's update hold is back to 0 once the deletion has finished.
    EXPECT_EQ (window->getUpdateHold (), 0);
}

TEST_F (NodeRemoverTest, ANodeKindHandlingTheWholeSelectionEndsTheWalk)
{
    nodes[0]->wholeSelection = true;
    // n1 marks all three nodes removed, so the log shows that n2 and n3 are never asked, and the
    // list ends empty.
    EXPECT_TRUE (deleteSelection ({0, 1, 2}));
    EXPECT_EQ (log, (std::vector<std::string> {"delete n1"}));
    EXPECT_EQ (listedCount (), 0);
}

TEST_F (NodeRemoverTest, DeferredRemovalWaitsForThePostedMessage)
{
    // n2 asks for deferral, so nothing leaves the list until dispatchPending delivers the posted
    // message; afterwards only n2 is gone, and n3 moves to index 1 behind n1.
    nodes[1]->deferRemoval = true;
    nodes[2]->refuses = true;       // handled, not deleted: it stays
    EXPECT_TRUE (deleteSelection ({1, 2}));
    EXPECT_EQ (listedCount (), 3);
    GetSignalHandler ()->dispatchPending ();
    EXPECT_EQ (listedCount (), 2);
    EXPECT_EQ (folder->getSubNodeIndex (nodes[2]), 1);
}

// The window closes and the browser goes (terminated or just dropped) while the deletion waits for the desktop or
// for the posted message: the deferred step must not reach into a freed browser or freed nodes.
TEST_F (NodeRemoverTest, ADeferredStepOutlivesItsBrowser)
{
    // The four cases pair a command held by the desktop or a posted removal with a browser that is
    // terminated or just dropped.
    struct Case
    {
        const char* name;
        bool desktopKeepsIt;
        bool terminate;
    };
    for (const Case& c : {Case {"desktop deferral, dropped", true, false}, Case {"desktop deferral, terminated", true, true},
                          Case {"posted removal, dropped", false, false}, Case {"posted removal, terminated", false, true}})
    {
        SCOPED_TRACE (c.name);
        // Each case builds a fresh browser; on the first pass this replaces the one made in SetUp.
        buildBrowser ();
        GetDesktop ()->setDeferCommandAnswer (c.desktopKeepsIt);
        nodes[0]->deferRemoval = true;
        // n1 asks for deferral in every case, so even without desktop deferral the removal waits
        // for the posted message.
        EXPECT_TRUE (deleteSelection ({0, 1}));
        window->close ();
        window = nullptr;
        view = nullptr;
        if (c.terminate)
            browser->terminate ();
        browser = nullptr;
        // Even with the browser gone, the desktop still replays its one held command, and both
        // nodes are then expected to log their delete.
        if (c.desktopKeepsIt)
        {
            EXPECT_EQ (GetDesktop ()->resendDeferredCommands (), 1);
        }
        GetSignalHandler ()->dispatchPending ();
        EXPECT_EQ (log, (std::vector<std::string> {"delete n1", "delete n2"}));
        EXPECT_EQ (GetDesktop ()->countDeferredCommands (), 0);
        // Deferral is reset at the end of each case so the next case starts from its own setting.
        GetDesktop ()->setDeferCommandAnswer (false);
    }
}

// The browser's views on the GUI stand-in: the "BrowserView" layout, drags from its own views, commands routed
// by activity and focus, the zoom, and the search provider of the focused node.

#include "framework/browser/BrowserTestSupport.h"
#include "browser/browser/Browser.h"
#include "browser/browser/BrowserListModel.h"
#include "browser/browser/BrowserTreeModel.h"
#include "browser/nodes/RootNode.h"
#include "browser/search/SearchComponent.h"
#include "browser/search/SearchProvider.h"

#include "tyx/app/commands/CommandMsg.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/base/Variant.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/gui/IItemView.h"
#include "tyx/gui/IScrollView.h"
#include "tyx/gui/ITreeView.h"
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

/// A folder or a file node that handles every command and says so; it may offer a search provider.
class HandlingNode : public FolderNode
{
public:
    // The log is held by reference and shared with the fixture, so it must stay valid for as long
    // as the node handles commands.
    HandlingNode (const char* title, bool folder, std::vector<std::string>& log) : FolderNode (String (title)), folder (folder), log (log) {}

    // The flag lets one class act as a folder ("A") or a file ("f"). The browser's options for
    // files then decide whether "f" can be focused.
    bool isFolder () override { return folder; }
    // Logs "title:name", for example "A:One", and always answers true. The first node asked
    // therefore ends the routing, and the log shows which node it was.
    bool handleCommand (const CommandMsg& message, Container*) override
    {
        char title[64] = {};
        getTitle ().toASCII (title, sizeof (title));
        log.push_back (std::string (title) + ":" + message.name.str ());
        return true;
    }
    // Answers the node's own provider once one is set. Otherwise it answers whatever FolderNode
    // gives.
    ISearchProvider* getSearchProvider () override { return provider ? provider.get () : FolderNode::getSearchProvider (); }

    bool folder;
    std::vector<std::string>& log;
    AutoPtr<ISearchProvider> provider;
};

class BrowserViewTest : public BrowserTest
{
protected:
    void SetUp () override
    {
        BrowserTest::SetUp ();
        // Default options. showBrowser expects the tree, the divider and the list; the tree-alone
        // test drops the list with setOptions (0).
        browser = makeAuto<Browser> (String ("views"));
        folder = new HandlingNode ("A", true, log);
        file = new HandlingNode ("f", false, log);
        folder->addSubNode (file);
        // Only A is top-level; f is reached through A.
        browser->addTopLevelNode (folder);
    }

    void TearDown () override
    {
        // window is a plain pointer made by makeWindow. It is closed here, and the view and then
        // the browser are released after it.
        if (window)
            window->close ();
        view = nullptr;
        browser->terminate ();
        browser = nullptr;
        BrowserTest::TearDown ();
    }

    /// The "BrowserView" in a window of its own; the tree, the divider and the list are its children.
    void showBrowser (int32 width = 1000, bool inWindow = true)
    {
        // Variant () passes no data for the view. adopt takes the reference that createView
        // returned.
        view = adopt (browser->createView (CString ("BrowserView"), Variant (), Rect (0, 0, width, 400)));
        ASSERT_TRUE (view);
        // Without a window, the view keeps the width asked for, which the layout test measures.
        if (!inWindow)
            return;
        window = UnknownPtr<IWindowSource> (view.get ())->makeWindow ();
        ASSERT_TRUE (window);
    }

    // Index 0 is the tree, 1 the divider, 2 the list. There is no bounds check, so tests call it
    // only after the three children exist.
    IView* child (int32 index) { return view->getChildren ().getAt (index); }

    // The category "Test" is arbitrary. Only the name reaches the log.
    static CommandMsg command (const char* name)
    {
        CommandMsg message;
        message.category = CString ("Test");
        message.name = CString (name);
        return message;
    }

    AutoPtr<Browser> browser;
    AutoPtr<IView> view;
    IWindow* window = nullptr;
    HandlingNode* folder = nullptr;
    HandlingNode* file = nullptr;
    std::vector<std::string> log;
};

} // namespace

TEST_F (BrowserViewTest, TheBrowserViewPutsTheTreeTheDividerAndTheListInARow)
{
    showBrowser (1000, false);     // a window would size its content
    ASSERT_EQ (view->getChildren ().count (), 3);
    EXPECT_TRUE (UnknownPtr<ITreeView> (child (0)));
    // The tree takes a fixed 300 and the list gets the rest. With width 1000 the list is 1000 −
    // 300 − divider width.
    EXPECT_EQ (child (0)->getSize ().getWidth (), 300);
    const int32 dividerWidth = child (1)->getSize ().getWidth ();
    EXPECT_EQ (child (2)->getSize ().getWidth (), 1000 - 300 - dividerWidth);
    EXPECT_EQ (browser->getTreeView (), UnknownPtr<IItemView> (child (0)).get ());
    EXPECT_EQ (browser->getListView (), UnknownPtr<IItemView> (child (2)).get ());
    EXPECT_EQ (browser->getFocusNode (), browser->getRootNode ());     // the list starts at the root

    // the tree view's item style always has bit 0x2 of its second word
    UnknownPtr<IItemViewOptions> treeOptions (child (0));
    EXPECT_EQ (treeOptions->getItemStyle () >> 32, 0x4002);
}

TEST_F (BrowserViewTest, WithoutTheListOptionTheBrowserViewIsTheTreeAlone)
{
    browser->setOptions (0);
    // With options 0, the created view is the tree view itself. Its rect moves to the origin:
    // (10,10,510,210) becomes (0,0,500,200), with the size kept.
    AutoPtr<IView> alone = adopt (browser->createView (CString ("BrowserView"), Variant (), Rect (10, 10, 510, 210)));
    ASSERT_TRUE (alone);
    EXPECT_TRUE (UnknownPtr<ITreeView> (alone.get ()));
    EXPECT_EQ (alone->getSize (), Rect (0, 0, 500, 200));
    // An unknown view name gives no view.
    EXPECT_EQ (browser->createView (CString ("Other"), Variant (), Rect (0, 0, 10, 10)), nullptr);
}

TEST_F (BrowserViewTest, OnlyItsOwnViewsAreItsDragSources)
{
    showBrowser ();
    Browser other (String ("other"));
    // A second browser with a view of its own supplies foreign tree and list views for the cases.
    AutoPtr<IView> otherView = adopt (other.createView (CString ("BrowserView"), Variant (), Rect (0, 0, 500, 300)));

    void* object = nullptr;
    ASSERT_EQ (GetPlugInManager ()->createInstance (kDragOperationClass, IDragOperation::iid, &object), kResultOk);
    AutoPtr<IDragOperation> drag = adopt (static_cast<IDragOperation*> (object));
    EXPECT_FALSE (browser->isOwnDragSource (drag));     // no source
    struct Case { IUnknown* source; bool own; };
    const Case cases[] = {
        {child (0), true}, {child (2), true}, {otherView->getChildren ().getAt (0), false},
        {otherView->getChildren ().getAt (2), false},
    };
    for (const Case& c : cases)
    {
        drag->setSource (c.source);
        EXPECT_EQ (browser->isOwnDragSource (drag), c.own);
    }
    // The other browser's views are unlinked from its models by hand before the test's locals go,
    // as detachViews does in BrowserTest.
    UnknownPtr<IItemView> (otherView->getChildren ().getAt (0))->setItemModel (nullptr);
    UnknownPtr<IItemView> (otherView->getChildren ().getAt (2))->setItemModel (nullptr);
}

TEST_F (BrowserViewTest, CommandsGoToTheFocusedViewsNodeFirstAndOnlyWhileActive)
{
    // kShowFiles lets the file f be listed and become the list's focus item.
    browser->setOptions (Browser::kShowList | Browser::kShowFiles);
    EXPECT_FALSE (browser->interpretCommand (command ("Early")));     // no view yet
    showBrowser ();
    browser->setFocusNode (folder, true);
    // Row 0 of A's listing is f.
    UnknownPtr<IItemViewRecorder> (browser->getListView ())->setFocusItem (ItemIndex {0, 0});

    // Before the list holds keyboard focus, the command reaches the focus node A.
    EXPECT_TRUE (browser->interpretCommand (command ("One")));
    // Once the list view holds focus, its focus item f is asked first.
    child (2)->takeFocus ();
    EXPECT_TRUE (browser->interpretCommand (command ("Two")));
    EXPECT_EQ (log, (std::vector<std::string> {"A:One", "f:Two"}));

    // With the window inactive, commands are refused and nothing is logged. The category check
    // below answers regardless.
    UnknownPtr<IActivity> (window)->setActive (false);
    EXPECT_FALSE (browser->interpretCommand (command ("Three")));
    EXPECT_EQ (log.size (), 2u);
    EXPECT_TRUE (browser->checkCommandCategory (CString ("Browser")));
}

TEST_F (BrowserViewTest, TheZoomReachesBothViews)
{
    showBrowser ();
    IParameter* zoom = browser->findParameter (CString ("itemZoom"));
    ASSERT_TRUE (zoom);
    // Passing true makes the new value take effect, and both views then show the 1.5 factor.
    zoom->setValue (Variant (1.5), true);
    EXPECT_FLOAT_EQ (browser->getTreeView ()->getZoomFactor (), 1.5f);
    EXPECT_FLOAT_EQ (browser->getListView ()->getZoomFactor (), 1.5f);
}

TEST_F (BrowserViewTest, FocusingANodeHandsItsProviderToTheSearch)
{
    // Search is enabled before the "hasSearch" property is read, which then reports 1.
    browser->enableSearch ();
    Variant hasSearch;
    ASSERT_TRUE (browser->getProperty (hasSearch, MemberID ("hasSearch")));
    EXPECT_EQ (hasSearch.getInt (), 1);
    auto provider = makeAuto<SearchProviderBase> (fileUrl (root, IUrl::kFolder));
    folder->provider = provider;
    browser->setFocusNode (folder, true);
    // Focusing folder passes its own provider to the search component.
    EXPECT_EQ (browser->getSearchComponent ()->getSearchProvider (), static_cast<ISearchProvider*> (provider.get ()));
    EXPECT_EQ (browser->getSearchProvider (file), static_cast<ISearchProvider*> (provider.get ()));   // from the parent
}

TEST_F (BrowserViewTest, DeferredExpandAndRefreshRunOnTheNextTurn)
{
    showBrowser ();
    auto* deep = new FolderNode (String ("deep"));
    folder->addSubNode (deep);
    // Both flags ask for a deferred expansion. Nothing is expanded until dispatchPending runs the
    // pending work.
    browser->expandAll (true, true);
    EXPECT_FALSE (browser->isNodeExpanded (folder));
    GetSignalHandler ()->dispatchPending ();
    EXPECT_TRUE (browser->isNodeExpanded (folder));

    // a refresh keeps what was expanded, and shows what came meanwhile
    auto* later = new FolderNode (String ("later"));
    folder->addSubNode (later);
    // later was added after A's items were built, so it has no tree item yet.
    EXPECT_EQ (browser->findTreeItem (later, false), nullptr);
    // The refresh is deferred too. After dispatch, A's expansion survives and later has its item.
    browser->refreshAll (true);
    GetSignalHandler ()->dispatchPending ();
    EXPECT_TRUE (browser->isNodeExpanded (folder));
    EXPECT_NE (browser->findTreeItem (later, false), nullptr);

    // nodes without a data target take no drops
    EXPECT_FALSE (browser->canInsertData (nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE (browser->canInsertData (folder, nullptr, nullptr, nullptr));
    EXPECT_FALSE (browser->insertData (folder, nullptr, nullptr));
}

// The browser shown in a frame, walks and searches over its views (stepNode, findChildNode, nodeAtPosition,
// selectNodeInTree), and copies of a browser.

#include "browser/browser/Browser.h"
#include "browser/browser/BrowserListModel.h"
#include "browser/browser/BrowserState.h"
#include "browser/browser/IObjectFilter.h"
#include "browser/browser/NewTabTarget.h"
#include "browser/extensions/BrowserExtender.h"
#include "browser/nodes/RootNode.h"
#include "browser/search/SearchComponent.h"
#include "framework/browser/browser/ShownBrowserTest.h"

#include "core/messages/SignalSink.h"
#include "core/settings/Settings.h"
#include "support/SettingsFile.h"
#include "tyx/app/components/IController.h"
#include "tyx/base/Variant.h"
#include "tyx/gui/IContainerView.h"
#include "tyx/gui/IItemView.h"
#include "tyx/gui/ITreeView.h"
#include "tyx/gui/IView.h"
#include "tyx/gui/IWindow.h"
#include "tyx/gui/IWindowEvents.h"
#include "tyx/gui/ViewAttributes.h"
#include "tyx/system/ISignalHandler.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

// "(null)" makes a missing result show readably in EXPECT_EQ against a title, and TitleFilter
// compares the same UTF-8 text.
std::string stepTitle (BrowserNode* node)
{
    return node ? MutableCString (node->getTitle (), Encoding::kUTF8).str () : "(null)";
}

/// Accepts the nodes with one of the titles.
class TitleFilter : public Unknown, public IObjectFilter
{
public:
    explicit TitleFilter (std::set<std::string> titles) : titles (std::move (titles)) {}

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IObjectFilter> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // Only BrowserNode objects can pass, and an empty set rejects every node, which the "none"
    // filter below relies on.
    bool accept (IUnknown* object) override
    {
        auto* node = Tyx::unknownCast<BrowserNode> (object);
        return node && titles.count (stepTitle (node)) > 0;
    }

    std::set<std::string> titles;
};

class BrowserNavigationTest : public ShownBrowserTest
{
protected:
    void SetUp () override
    {
        ShownBrowserTest::SetUp ();
        nameSettings (String ("Navigation Test"));
        // The tree root is titled "Scenes", the second name, while paths still start at "root".
        browser = makeAuto<Browser> (String ("Library"), String ("Scenes"));
        addLetterTree (*browser);
    }

    // Returns an empty pointer on failure, so callers can ASSERT_TRUE on the result.
    static AutoPtr<IView> makeView (UIDRef viewClass)
    {
        void* object = nullptr;
        if (GetPlugInManager ()->createInstance (viewClass, IView::iid, &object) != kResultOk)
            return {};
        return adopt (static_cast<IView*> (object));
    }
};

} // namespace

TEST_F (BrowserNavigationTest, NavigatingShowsTheBrowserInTheFrame)
{
    AutoPtr<IView> frame = makeView (kContainerViewClass);
    ASSERT_TRUE (frame);
    // The frame spans 800 by 500 at (20, 30), so the container filling it is expected at (0, 0,
    // 800, 500) in the frame's own coordinates.
    frame->setSize (Rect (20, 30, 820, 530), 0);
    // This earlier child must be gone after navigation, since the frame then holds one child only.
    frame->getChildren ().add (makeView (kContainerViewClass)); // what the frame showed before

    // The browser is reached through its IController interface and then queried for
    // INavigationServer.
    UnknownPtr<INavigationServer> server (static_cast<IController*> (browser.get ()));
    ASSERT_TRUE (server);
    EXPECT_EQ (server->navigate (NavigationRequest {frame}), kResultOk);
    // An empty request is refused, and the count check below shows it leaves the shown browser in
    // place.
    EXPECT_EQ (server->navigate (NavigationRequest {}), kInvalidArgument);
    ASSERT_EQ (frame->getChildren ().count (), 1);
    IView* container = frame->getChildren ().getAt (0);
    EXPECT_EQ (container->getSize (), Rect (0, 0, 800, 500));
    UnknownPtr<IContainerView> controlled (container);
    ASSERT_TRUE (controlled);
    EXPECT_TRUE (isSameObject (controlled->getController (), static_cast<IController*> (browser.get ())));
    Variant title;
    // Navigation sets the frame's title attribute to the browser's second name.
    ASSERT_TRUE (frame->getAttribute (title, kAttrTitle));
    String titleText;
    title.toString (titleText);
    EXPECT_EQ (titleText, String ("Scenes"));
    ASSERT_EQ (container->getChildren ().count (), 1);
    IView* content = container->getChildren ().getAt (0);
    EXPECT_EQ (content->getChildren ().count (), 3); // tree, divider, list
    EXPECT_NE (browser->getTreeView (), nullptr);
    // Emptying the frame releases the browser's views before the fixture tears down.
    frame->getChildren ().removeAll ();
}

TEST_F (BrowserNavigationTest, StepNodeWalksTheRowsUntilTheFilterAccepts)
{
    showBrowser ();
    browser->expandAll (true, false); // rows: root, A, B, C, X (files stay out of the tree)
    auto onlyX = makeAuto<TitleFilter> (std::set<std::string> {"X"});
    auto none = makeAuto<TitleFilter> (std::set<std::string> {});
    struct Case
    {
        const char* name;
        const char* from;
        int32 direction;
        IObjectFilter* filter;
        const char* expected;
    };
    // The step count goes down for positive directions and up for negative ones, and it stops at
    // the first or last row. With the "none" filter every row is rejected, so the walk runs on to
    // the edge: from C, -2 ends at the root row, which is titled "Scenes".
    const Case cases[] = {
        {"one down", "root/A", 1, nullptr, "B"},
        {"one up", "root/A/B", -1, nullptr, "A"},
        {"a long first step stops at the end", "root/A", 10, nullptr, "X"},
        {"no step possible", "root/X", 1, nullptr, "X"},
        {"the filter skips rows one at a time", "root/A", 1, onlyX, "X"},
        {"the filter accepts nothing: the last row reached", "root/A/B", 3, none, "X"},
        {"upwards to the top", "root/A/B/C", -2, none, "Scenes"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (stepTitle (browser->stepNode (node (c.from), c.direction, c.filter)), c.expected);
    }
    // A null start gives null whatever the direction.
    EXPECT_EQ (browser->stepNode (nullptr, 1, nullptr), nullptr);
}

TEST_F (BrowserNavigationTest, FindChildNodeLooksInTheTreeThenInTheList)
{
    auto filter = makeAuto<TitleFilter> (std::set<std::string> {"B", "f"});
    auto onlyFile = makeAuto<TitleFilter> (std::set<std::string> {"f"});
    BrowserNode* a = node ("root/A");
    // The browser is not yet shown, so A has neither tree items nor list rows to search.
    EXPECT_EQ (browser->findChildNode (onlyFile, a), nullptr); // neither built nor listed
    showBrowser ();
    browser->expandNode (a, true);
    EXPECT_EQ (stepTitle (browser->findChildNode (filter, a)), "B");
    EXPECT_EQ (browser->findChildNode (onlyFile, a), nullptr); // files are no tree items
    browser->setFocusNode (a, true);
    // Focusing A lists its content, and only the list holds the file f.
    EXPECT_EQ (stepTitle (browser->findChildNode (onlyFile, a)), "f");
    // A null filter finds nothing.
    EXPECT_EQ (browser->findChildNode (nullptr, a), nullptr);
}

TEST_F (BrowserNavigationTest, PositionsAndTreeSelectionNameNodes)
{
    showBrowser ();
    browser->setFocusNode (node ("root/A"), true);
    // The same point names different nodes in each view: the list shows A's content and the tree
    // starts with the root row.
    EXPECT_EQ (stepTitle (browser->nodeAtPosition (browser->getListView (), Point (5, 25))), "f");
    EXPECT_EQ (stepTitle (browser->nodeAtPosition (browser->getTreeView (), Point (5, 25))), "A");
    // A point below the last list row gives null, and so does a null view.
    EXPECT_EQ (browser->nodeAtPosition (browser->getListView (), Point (5, 390)), nullptr);
    EXPECT_EQ (browser->nodeAtPosition (nullptr, Point (5, 5)), nullptr);

    BrowserNode* b = node ("root/A/B");
    browser->selectNodeInTree (b, true);
    EXPECT_TRUE (browser->testNodeItemState (b));
    browser->selectNodeInTree (b, false);
    EXPECT_FALSE (browser->testNodeItemState (b));
    // Called with null only to check that it is tolerated.
    browser->selectNodeInTree (nullptr, true);
}

TEST_F (BrowserNavigationTest, ACopyHasItsOwnTabsModelsAndExtender)
{
    browser->setOptions (Browser::kShowList | Browser::kRootNavigation | Browser::kTabMenu);
    // The tab target is made a component of the browser, and the copy must get its own target that
    // points at the copy.
    auto* target = new NewTabTarget (browser);
    browser->addComponent (target);
    browser->initialize (nullptr);
    browser->addTabForNode (node ("root/A"));
    // Tab 1 is A's tab, so the copy must keep its current state at index 1.
    browser->selectTab (1);
    browser->enableSearch ();

    // clone returns a new reference, which adopt takes over.
    AutoPtr<Browser> copy = adopt (static_cast<Browser*> (browser->clone ()));
    ASSERT_TRUE (copy);
    EXPECT_EQ (copy->getOptions (), browser->getOptions ());
    ASSERT_EQ (copy->countStates (), 2);
    // The states are copied, not shared with the original.
    EXPECT_NE (copy->getState (1), browser->getState (1));
    EXPECT_EQ (copy->getCurrentState (), copy->getState (1));
    EXPECT_EQ (copy->getState (1)->getName (), String ("A"));
    EXPECT_EQ (std::string (copy->getState (1)->getRootPath ().str ()), "root/A");
    EXPECT_NE (copy->getTreeModel (), browser->getTreeModel ());
    EXPECT_NE (copy->getExtender (), nullptr);
    EXPECT_NE (copy->getExtender (), browser->getExtender ());
    EXPECT_NE (copy->getSearchComponent (), nullptr);
    EXPECT_NE (copy->getSearchComponent (), browser->getSearchComponent ());
    EXPECT_NE (copy->getSearchComponent ()->getResultViewer (), nullptr);     // the copy's own result list
    auto* copiedTarget = Tyx::unknownCast<NewTabTarget> (copy->getObject (CString ("tabsDropTarget")));
    ASSERT_NE (copiedTarget, nullptr);
    EXPECT_EQ (copiedTarget->getBrowser (), copy.get ());
    // The "browserStates" parameter follows the selected tab: 1 here and 0 after the copy selects
    // tab 0.
    EXPECT_EQ (copy->findParameter (CString ("browserStates"))->getValue ().getInt (), 1);

    // the copy outlives the original on its own
    browser->terminate ();
    // Terminating the original and replacing it releases the fixture's reference, so the copy is
    // left with only what it owns.
    browser = makeAuto<Browser> (String ("Other"));
    EXPECT_EQ (copy->getRootNode ()->getTitle (), String ("Scenes")); // a tree root of its own
    EXPECT_TRUE (copy->selectTab (0));
    EXPECT_EQ (copy->findParameter (CString ("browserStates"))->getValue ().getInt (), 0);
    copy->terminate ();
}

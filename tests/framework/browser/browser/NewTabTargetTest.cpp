// The tab bar's drop target and the drag handler it installs: a plain browser refuses, a browser that can open
// the data gets a new tab rooted at the dropped node, and the handler hands the dropped items on.

#include "browser/browser/NewTabTarget.h"
#include "browser/browser/Browser.h"
#include "browser/browser/BrowserState.h"
#include "browser/browser/DragHandlerDelegate.h"
#include "browser/nodes/RootNode.h"
#include "framework/browser/BrowserTestSupport.h"

#include "core/containers/UnknownList.h"
#include "core/settings/Settings.h"
#include "support/SettingsFile.h"
#include "tyx/core/containers/IUnknownList.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/gui/ISprite.h"
#include "tyx/gui/IView.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

/// A target of a browser that opens every drop at one node.
class OpeningTarget : public NewTabTarget
{
public:
    // OpeningTarget's canOpenData always answers true and getNodeForData always returns the node
    // given at construction, so the base NewTabTarget sees every drop as one it can open at that
    // node.
    OpeningTarget (Browser* browser, BrowserNode* node) : NewTabTarget (browser), node (node) {}
    bool canOpenData (Browser*, IUnknown*) override { return true; }
    BrowserNode* getNodeForData (Browser*, IUnknown*) override { return node; }
    BrowserNode* node;
};

/// A data target that keeps what it is handed.
class KeepingTarget : public Unknown, public IDataTarget
{
public:
    // Items are stored in the order the iterator yields them, as raw pointers with no retain, so
    // they stay valid only while the test keeps the nodes alive.
    std::vector<IUnknown*> inserted;
    // Holds the last session passed to insertData so the delegate test can compare it with the
    // drag operation.
    IDragSession* session = nullptr;

    // The class answers IDataTarget itself and passes every other interface to Unknown, so
    // UnknownPtr<IDataTarget> and the delegate can reach it through that interface.
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IDataTarget> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    // retain and release both forward to Unknown, so the two bases share a single reference count.
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    bool canInsertData (IUnknown*, IDragSession*, IView*) override { return true; }
    // insertData records the session, then walks the data only if it is an IUnknownList; any other
    // data, null included, leaves inserted unchanged and still returns true.
    bool insertData (IUnknown* data, IDragSession* dragSession) override
    {
        session = dragSession;
        UnknownPtr<IUnknownList> list (data);
        // adopt takes the iterator that createIterator returns; when the cast fails, the empty
        // AutoPtr keeps the loop below from running.
        AutoPtr<IUnknownIterator> iterator = list ? adopt (list->createIterator ()) : AutoPtr<IUnknownIterator> ();
        while (iterator && !iterator->done ())
            inserted.push_back (iterator->nextUnknown ());
        return true;
    }
};

class NewTabTargetTest : public BrowserTest
{
protected:
    // Settings sections are cleared and renamed before the Browser is built, so it does not read
    // values left by earlier tests; a 300 by 20 container view serves as the tab bar the drag is
    // aimed at.
    void SetUp () override
    {
        BrowserTest::SetUp ();
        Settings::instance ().removeSections ();
        nameSettings (String ("Tab Target Test"));
        browser = makeAuto<Browser> (String ("Library"));
        folder = new FolderNode (String ("A"));
        browser->addTopLevelNode (folder);
        void* object = nullptr;
        ASSERT_EQ (GetPlugInManager ()->createInstance (kDragOperationClass, IDragOperation::iid, &object), kResultOk);
        drag = adopt (static_cast<IDragOperation*> (object));
        ASSERT_EQ (GetPlugInManager ()->createInstance (kContainerViewClass, IView::iid, &object), kResultOk);
        tabBar = adopt (static_cast<IView*> (object));
        tabBar->setSize (Rect (0, 0, 300, 20), 0);
    }

    // The drag and the view are released before the browser is terminated, and settings are
    // cleared again so the next test starts empty.
    void TearDown () override
    {
        drag = nullptr;
        tabBar = nullptr;
        browser->terminate ();
        browser = nullptr;
        Settings::instance ().removeSections ();
        BrowserTest::TearDown ();
    }

    AutoPtr<Browser> browser;
    FolderNode* folder = nullptr;
    AutoPtr<IDragOperation> drag;
    AutoPtr<IView> tabBar;
};

} // namespace

TEST_F (NewTabTargetTest, APlainBrowsersTabBarRefusesDrops)
{
    auto target = makeAuto<NewTabTarget> (browser);
    browser->addComponent (target);
    target->retain (); // the browser took the reference the test still uses
    // The component is found under the object name "tabsDropTarget", while its own name is
    // "TabsDropTarget"; both names are checked.
    EXPECT_EQ (browser->getObject (CString ("tabsDropTarget")), target->asUnknown ());
    EXPECT_EQ (target->getName (), String ("TabsDropTarget"));
    UnknownPtr<IDataTarget> asTarget (browser->getObject (CString ("tabsDropTarget")));
    ASSERT_TRUE (asTarget);

    // After initialize the browser holds one state, and the plain target still refuses with or
    // without a session, installs no drag handler and adds no tab.
    browser->initialize (nullptr);
    EXPECT_FALSE (asTarget->canInsertData (nullptr, nullptr, nullptr));
    EXPECT_FALSE (asTarget->canInsertData (nullptr, drag, tabBar));
    EXPECT_EQ (drag->getDragHandler (), nullptr);
    EXPECT_FALSE (asTarget->insertData (nullptr, drag));
    EXPECT_EQ (browser->countStates (), 1);

    NewTabTarget orphan (nullptr); // without a browser everything is refused
    EXPECT_FALSE (orphan.canInsertData (nullptr, nullptr, nullptr));
}

TEST_F (NewTabTargetTest, ADropOpensANewTabAtTheDroppedNode)
{
    // With a null session canInsertData only answers; a handler is installed only once a session
    // and a view are passed, as checked after initialize.
    auto target = makeAuto<OpeningTarget> (browser, folder);
    EXPECT_TRUE (target->canInsertData (nullptr, nullptr, nullptr)); // a plain question installs nothing
    EXPECT_EQ (drag->getDragHandler (), nullptr);

    // without a current tab no tab is added, but the node still becomes the root
    EXPECT_TRUE (target->insertData (nullptr, drag));
    EXPECT_EQ (browser->countStates (), 0);
    EXPECT_EQ (browser->getRootNode (), folder);
    // The root is cleared so that the later check of getRootNode proves the drop sets it again.
    browser->setRootNode (nullptr, false, false);

    // initialize gives the browser its first state, so the drop below is expected to raise
    // countStates from 1 to 2.
    browser->initialize (nullptr);
    EXPECT_TRUE (target->canInsertData (nullptr, drag, tabBar));
    EXPECT_EQ (drag->getResult (), 2);
    ASSERT_NE (drag->getDragHandler (), nullptr);

    // the installed handler hands the dragged items back to the target on the drop
    auto item = makeAuto<FolderNode> (String ("dragged"));
    drag->addItem (item->asUnknown ());
    DragEvent event;
    event.session = drag;
    // afterDrop hands the dragged item to the target, which ignores the data and opens folder; the
    // new state sits at index 1, becomes current and takes the folder's title "A".
    EXPECT_TRUE (drag->getDragHandler ()->afterDrop (event));
    EXPECT_EQ (browser->countStates (), 2);
    EXPECT_EQ (browser->getCurrentState (), browser->getState (1));
    EXPECT_EQ (browser->getRootNode (), folder);
    EXPECT_EQ (browser->getCurrentState ()->getName (), String ("A"));
}

TEST_F (NewTabTargetTest, TheDelegateHandsItsOwnItemsOrTheSessionsOn)
{
    // The drag carries first and second; the first delegate has no items of its own and passes on
    // the session's two, while the second holds only second and passes just that.
    auto target = makeAuto<KeepingTarget> ();
    auto first = makeAuto<FolderNode> (String ("first"));
    auto second = makeAuto<FolderNode> (String ("second"));
    drag->addItem (first->asUnknown ());
    drag->addItem (second->asUnknown ());
    DragEvent event;
    event.session = drag;

    {
        // Each delegate lives in its own scope and is released before the next one is made;
        // inserted is cleared between the two checks.
        auto delegate = makeAuto<DragHandlerDelegate<DragHandler>> (tabBar, target);
        EXPECT_TRUE (delegate->afterDrop (event));
        EXPECT_EQ (target->inserted, (std::vector<IUnknown*> {first->asUnknown (), second->asUnknown ()}));
        EXPECT_EQ (target->session, static_cast<IDragSession*> (drag.get ()));
    }
    target->inserted.clear ();
    {
        // the items the handler accepted win over the session's
        auto delegate = makeAuto<DragHandlerDelegate<DragHandler>> (tabBar, target);
        delegate->getDragItems ().add (second->asUnknown (), true);
        EXPECT_TRUE (delegate->afterDrop (event));
        EXPECT_EQ (target->inserted, (std::vector<IUnknown*> {second->asUnknown ()}));
    }
    // With a null target, the delegate's afterDrop returns false.
    auto withoutTarget = makeAuto<DragHandlerDelegate<DragHandler>> (tabBar, nullptr);
    EXPECT_FALSE (withoutTarget->afterDrop (event));
}

#pragma once

// The fixture of the browser tests that show a browser: the process-wide settings cleared around each test, a
// browser the test makes (over the letter tree, if it likes), and its "BrowserView" in a window on demand.

#include "browser/browser/Browser.h"
#include "browser/nodes/FolderNode.h"
#include "framework/browser/BrowserTestSupport.h"
#include "core/settings/Settings.h"
#include "tyx/base/Variant.h"
#include "tyx/gui/IView.h"
#include "tyx/gui/IWindow.h"
#include "tyx/gui/IWindowEvents.h"
#include "tyx/system/ISignalHandler.h"

#include <gtest/gtest.h>

namespace Tyx::Testing {

class ShownBrowserTest : public BrowserTest
{
protected:
    void SetUp () override
    {
        BrowserTest::SetUp ();
        Settings::instance ().removeSections ();
    }

    void TearDown () override
    {
        if (window)
            window->close ();
        view = nullptr;
        if (browser)
            browser->terminate ();
        browser = nullptr;
        Settings::instance ().removeSections ();
        BrowserTest::TearDown ();
    }

    /// Adds root/A/B/C, root/A/f (a file) and root/X.
    static void addLetterTree (Browser& browser)
    {
        auto* a = new FolderNode (String ("A"));
        auto* b = new FolderNode (String ("B"));
        b->addSubNode (new FolderNode (String ("C")));
        a->addSubNode (b);
        a->addSubNode (new BrowserNode (String ("f")));
        browser.addTopLevelNode (a);
        browser.addTopLevelNode (new FolderNode (String ("X")));
    }

    BrowserNode* node (const char* path) { return browser->findNodeByPath (CString (path), true, false); }

    /// The "BrowserView" in a window, its restore message handled.
    void showBrowser ()
    {
        view = adopt (browser->createView (CString ("BrowserView"), Variant (), Rect (0, 0, 1000, 400)));
        ASSERT_TRUE (view);
        window = UnknownPtr<IWindowSource> (view.get ())->makeWindow ();
        ASSERT_TRUE (window);
        GetSignalHandler ()->dispatchPending ();
    }

    AutoPtr<Browser> browser;
    AutoPtr<IView> view;
    IWindow* window = nullptr;
};

} // namespace Tyx::Testing

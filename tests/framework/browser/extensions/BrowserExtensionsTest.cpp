// Browser extensions: the order in which a node menu is built, extensions asked in turn with the node and the
// selection, plug-in extensions by sub-category, script extensions through their stub, and the start-up step
// that registers the stub class.

#include "browser/browser/Browser.h"
#include "browser/browser/BrowserTreeModel.h"
#include "browser/extensions/BrowserExtender.h"
#include "browser/extensions/BrowserExtensionStub.h"
#include "browser/extensions/IBrowserExtension.h"
#include "browser/nodes/RootNode.h"
#include "framework/browser/BrowserTestSupport.h"

#include "core/containers/ObjectList.h"
#include "core/containers/UnknownList.h"
#include "core/kernel/Kernel.h"
#include "core/objects/Message.h"
#include "support/References.h"
#include "tyx/base/Variant.h"
#include "tyx/core/containers/IUnknownList.h"
#include "tyx/gui/IMenu.h"
#include "tyx/system/IScriptingManager.h"
#include "support/RecordingMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

/// A context menu that keeps the names of its commands.
class ExtensionMenu : public RecordingMenu
{
public:
    // Each addition is recorded as an empty string for a separator and as its name otherwise, so
    // the expected menus compare by command name.
    ExtensionMenu () : RecordingMenu ([] (const Addition& added) { return added.separator ? std::string () : added.name; }) {}
};

/// An extension that adds one entry and notes what it was asked with.
class NotingExtension : public Unknown, public IBrowserExtension
{
public:
    // Only a reference to the log is kept, so the vector must outlive the extension.
    NotingExtension (const char* name, std::vector<std::string>& log) : name (name), log (log) {}

    // The interface id of IBrowserExtension is answered here; every other id goes to Unknown.
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IBrowserExtension> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // Logs "name:title:count", where count is -1 with no selection list and otherwise the number
    // of entries that are browser nodes. For example, selecting B and A while asking for A gives
    // "first:A:2". One command named after the extension is then added.
    tresult extendBrowserNodeMenu (IBrowserNode* node, IMenu& menu, IUnknownList* selected) override
    {
        int32 count = -1;
        if (selected)
        {
            count = 0;
            AutoPtr<IUnknownIterator> walk = adopt (selected->createIterator ());
            // A null iterator leaves count at 0.
            while (walk && !walk->done ())
                count += UnknownPtr<IBrowserNode> (walk->nextUnknown ()) ? 1 : 0;
        }
        const std::string title = node ? MutableCString (node->getTitle (), Encoding::kUTF8).str () : "null";
        log.push_back (name + ":" + title + ":" + std::to_string (count));
        menu.addCommandItem (String (), CString ("Test"), CString (name.c_str ()));
        return kResultFalse; // answers are not looked at
    }

    std::string name;
    std::vector<std::string>& log;
};

/// A folder that adds its own entry last.
class MenuFolder : public FolderNode
{
public:
    explicit MenuFolder (const char* title) : FolderNode (String (title)) {}
    // The "node" entry is last in every expected menu, so the tree model asks the node after the
    // browser hook and the extensions.
    tresult appendContextMenu (IMenu& menu, Container*) override
    {
        menu.addCommandItem (String (), CString ("Test"), CString ("node"));
        return kResultOk;
    }
};

/// A browser whose own hook adds an entry.
class HookBrowser : public Browser
{
public:
    HookBrowser () : Browser (String ("extended")) {}
    // The "hook" entry comes first in every expected menu.
    bool appendNodeMenu (BrowserNode*, IMenu& menu, Container*) override
    {
        menu.addCommandItem (String (), CString ("Test"), CString ("hook"));
        return true;
    }
};

/// A script object: its "extendBrowserNodeMenu" answers the value it was given.
class ScriptObject : public Object
{
public:
    explicit ScriptObject (const Variant& answer) : answer (answer) {}
    // Only "extendBrowserNodeMenu" is answered here; the argument count is kept so the test can
    // check that the stub passed all three.
    bool invokeMethod (Variant& result, Message& call) override
    {
        if (!call.is ("extendBrowserNodeMenu"))
            return Object::invokeMethod (result, call);
        arguments = call.getArgCount ();
        result = answer;
        return true;
    }
    Variant answer;
    int32 arguments = 0;
};

// Plug-in create functions are plain functions, so they reach the fixture's log through this
// pointer. SetUp sets it and TearDown clears it.
std::vector<std::string>* madeLog = nullptr;

IUnknown* makeFilesExtension (UIDRef, void*)
{
    // The cast picks the IBrowserExtension base of the object, which has two.
    return static_cast<IBrowserExtension*> (new NotingExtension ("plug-in", *madeLog));
}

IUnknown* makeNothing (UIDRef, void*)
{
    // Stands for a class whose creation fails, which loadExtensions must skip.
    return nullptr;
}

// These ids are registered in the sub-category test and unregistered after every test; the
// registry may not hold them.
constexpr UIDBytes kFilesExtensionClass = uidFromText ("{0f3c6a2e-91d4-4b7a-8e35-6d2c1b9f4a70}");
constexpr UIDBytes kOtherExtensionClass = uidFromText ("{5a1e7c93-2b48-4d06-a9f1-3c8e0d7b6e25}");
constexpr UIDBytes kBrokenExtensionClass = uidFromText ("{c7d2e4b1-6f09-4a38-b5e2-9a1d3f0c8b46}");

class BrowserExtensionsTest : public BrowserTest
{
protected:
    void SetUp () override
    {
        BrowserTest::SetUp ();
        madeLog = &log;
        // A browser with the "hook" entry, holding folder "A" with the single child "B".
        browser = makeAuto<HookBrowser> ();
        folder = new MenuFolder ("A");
        folder->addSubNode (new FolderNode (String ("B")));
        browser->addTopLevelNode (folder);
    }

    void TearDown () override
    {
        // Terminating releases the browser's extensions before the plug-in classes that may have
        // made them are unregistered.
        browser->terminate ();
        browser = nullptr;
        for (const UIDBytes* id : {&kFilesExtensionClass, &kOtherExtensionClass, &kBrokenExtensionClass})
            GetPlugInManager ()->unregisterClass (*id);
        madeLog = nullptr;
        BrowserTest::TearDown ();
    }

    std::vector<std::string> menuOf (BrowserNode* node, IUnknownList* selection)
    {
        ExtensionMenu menu;
        // The node's IUnknown address is the item index's value. The returned list holds the
        // command names in the order they were added.
        browser->getTreeModel ()->appendItemMenu (menu, ItemIndex {1, reinterpret_cast<intptr_t> (node->asUnknown ())},
                                                  selection);
        return menu.entries;
    }

    // Every class registered here is in category "BrowserExtension"; loadExtensions picks among
    // them by sub-category.
    static tresult registerExtension (UIDRef id, const char* subCategory, PlugInCreateFunction create)
    {
        PlugInClassInfo info;
        info.classID = id;
        info.name = "Test:Extension";
        info.category = "BrowserExtension";
        info.subCategory = subCategory;
        return GetPlugInManager ()->registerClass (info, create, nullptr);
    }

    AutoPtr<HookBrowser> browser;
    MenuFolder* folder = nullptr;
    std::vector<std::string> log;
};

} // namespace

TEST_F (BrowserExtensionsTest, ExtensionsComeAfterTheBrowsersHookAndBeforeTheNodesEntries)
{
    EXPECT_EQ (menuOf (folder, nullptr), (std::vector<std::string> {"hook", "node"}));
    ExtensionMenu empty;
    // With no extensions the extender answers false.
    EXPECT_FALSE (browser->getExtender ()->extendBrowserNodeMenu (folder, empty, nullptr));

    auto first = makeAuto<NotingExtension> ("first", log);
    // The test keeps its own reference and hands a second one to the browser; that is why the
    // count is 2 below.
    browser->addExtension (retained<IBrowserExtension> (first).detach ());
    browser->addExtension (new NotingExtension ("second", log));
    auto selection = makeAuto<UnknownList> ();
    // Both B and A are browser nodes, so each extension logs a count of 2.
    selection->add (folder->getSubNode (0)->asUnknown (), true);
    selection->add (folder->asUnknown (), true);
    // Extensions are asked in the order they were added, between the hook and the node's own
    // entry.
    EXPECT_EQ (menuOf (folder, selection), (std::vector<std::string> {"hook", "first", "second", "node"}));
    EXPECT_EQ (log, (std::vector<std::string> {"first:A:2", "second:A:2"}));

    // the empty area of a tree: no node, and no selection list when none is given
    log.clear ();
    ExtensionMenu menu;
    // With extensions present the extender answers true, even though each of them returned
    // kResultFalse.
    EXPECT_TRUE (browser->getExtender ()->extendBrowserNodeMenu (nullptr, menu, nullptr));
    EXPECT_EQ (log, (std::vector<std::string> {"first:null:-1", "second:null:-1"}));

    // the browser's end lets its extensions go
    EXPECT_EQ (countOf (static_cast<IBrowserExtension*> (first.get ())), 2u);
    // Terminating empties the extender and gives up its reference, leaving only the test's.
    browser->terminate ();
    EXPECT_EQ (browser->getExtender ()->countExtensions (), 0);
    EXPECT_EQ (countOf (static_cast<IBrowserExtension*> (first.get ())), 1u);
}

TEST_F (BrowserExtensionsTest, PlugInExtensionsAreLoadedBySubCategory)
{
    ASSERT_EQ (registerExtension (kFilesExtensionClass, "Files", &makeFilesExtension), kResultOk);
    // makeFilesExtension is registered under "Other" too; only the "Files" class must be loaded.
    ASSERT_EQ (registerExtension (kOtherExtensionClass, "Other", &makeFilesExtension), kResultOk);
    // This class shares the "Files" sub-category, but its factory answers null.
    ASSERT_EQ (registerExtension (kBrokenExtensionClass, "Files", &makeNothing), kResultOk);
    browser->loadExtensions (CString ("files")); // the text is compared with its case
    EXPECT_EQ (browser->getExtender ()->countExtensions (), 0);
    browser->loadExtensions (CString ("Files"));
    EXPECT_EQ (browser->getExtender ()->countExtensions (), 1); // the broken class is skipped
    // The loaded plug-in sits in the menu where the added extensions sat.
    EXPECT_EQ (menuOf (folder, nullptr), (std::vector<std::string> {"hook", "plug-in", "node"}));
}

TEST_F (BrowserExtensionsTest, AScriptExtensionAnswersThroughItsStub)
{
    const KernelInitializer& start = BrowserExtensionStub::getInitializer ();
    EXPECT_EQ (start.order, 100);
    EXPECT_STREQ (start.name, "BrowserStubClasses");
    // A second call also succeeds, so the step can run more than once.
    EXPECT_TRUE (start.function ());
    EXPECT_TRUE (start.function ()); // a second start finds the stub class there

    struct Case
    {
        const char* name;
        Variant answer;
        tresult expected;
    };
    // The stub turns the script's answer into a tresult: 2.9 is truncated to 2, -3 stays -3, and a
    // string gives 0.
    const Case cases[] = {
        {"a real number is truncated", Variant (2.9), 2},
        {"an integer", Variant (int64 (-3)), -3},
        {"a text is no number", Variant (String ("two"), true), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto script = makeAuto<ScriptObject> (c.answer);
        void* object = nullptr;
        // createStub wraps the script object in an IBrowserExtension; the reference it returns is
        // adopted on the next line.
        ASSERT_EQ (GetPlugInManager ()->createStub (IBrowserExtension::iid, script->asUnknown (), nullptr, &object),
                   kResultOk);
        AutoPtr<IBrowserExtension> stub = adopt (static_cast<IBrowserExtension*> (object));
        ExtensionMenu menu;
        EXPECT_EQ (stub->extendBrowserNodeMenu (folder, menu, nullptr), c.expected);
        // Each call through the stub reaches the script with three arguments.
        EXPECT_EQ (script->arguments, 3);
    }

    // asking a script extension makes the script hosts clean up once the menu is built
    auto script = makeAuto<ScriptObject> (Variant (int64 (0)));
    void* object = nullptr;
    ASSERT_EQ (GetPlugInManager ()->createStub (IBrowserExtension::iid, script->asUnknown (), nullptr, &object),
               kResultOk);
    browser->addExtension (new NotingExtension ("plain", log));
    // With only a plain extension, building a menu leaves the cleanup count unchanged.
    const int32 before = GetScriptingManager ()->countCleanups ();
    menuOf (folder, nullptr);
    EXPECT_EQ (GetScriptingManager ()->countCleanups (), before);
    // No adopt here: the stub's reference passes straight to the browser.
    browser->addExtension (static_cast<IBrowserExtension*> (object));
    menuOf (folder, nullptr);
    // One menu build that asks a script extension adds exactly one cleanup.
    EXPECT_EQ (GetScriptingManager ()->countCleanups (), before + 1);
    // This count is taken while the stub exists, so it includes the stub's hold on the script.
    const uint32 scriptReferences = countOf (script->asUnknown ());
    browser->terminate (); // the stub goes, and with it its hold on the script
    EXPECT_EQ (countOf (script->asUnknown ()), scriptReferences - 1);
}

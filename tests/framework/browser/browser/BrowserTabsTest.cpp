// The browser's tabs: the tab list after start, the "Browser" commands, renaming, applying a tab to the views,
// the context menu, and the tabs kept in the settings file.

#include "browser/browser/Browser.h"
#include "browser/browser/BrowserListModel.h"
#include "browser/browser/BrowserState.h"
#include "browser/nodes/RootNode.h"
#include "framework/browser/browser/ShownBrowserTest.h"

#include "core/attributes/Attributes.h"
#include "core/attributes/Storage.h"
#include "core/kernel/Kernel.h"
#include "core/settings/Settings.h"
#include "core/settings/XmlSettings.h"
#include "support/OutsideTool.h"
#include "support/SettingsFile.h"
#include "tyx/app/commands/CommandMsg.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/base/Variant.h"
#include "tyx/gui/IFormControl.h"
#include "tyx/gui/IGUI.h"
#include "tyx/gui/IItemTree.h"
#include "tyx/gui/IMenu.h"
#include "tyx/gui/IScrollView.h"
#include "tyx/gui/ITreeItem.h"
#include "tyx/gui/ITreeView.h"
#include "tyx/gui/IView.h"
#include "tyx/gui/IWindow.h"
#include "tyx/gui/IWindowEvents.h"
#include "tyx/system/ISignalHandler.h"
#include "support/RecordingMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

// Tests the browser's tabs through the Browser's own calls and through commands of the "Browser"
// category, dispatched by run with an optional check-only flag. The "browserStates" parameter
// holds the current tab index, and tab names are compared as UTF-8 std::strings. Each test gets a
// fresh browser over the letter tree. Tests that need the views call showBrowser, because a tab is
// applied to the tree when the tree view is attached. TabRenamer answers the rename dialog through
// the dialog hook, TabMenu records the context menu, and NotingBrowser records the tab name and
// the GUI's restore flag at each focus. The settings tests read the written file with xmllint and
// python3 and are skipped when either is missing.
std::string textOf (const String& text)
{
    // Converting through UTF-8 keeps names with multi-byte characters comparable with the byte
    // strings the tests expect.
    return MutableCString (text, Encoding::kUTF8).str ();
}

/// A context menu that keeps its entries ("title=name", "-" for a separator) and its context name.
class TabMenu : public RecordingMenu
{
public:
    // Each entry is "title=command", so a "Up" entry for the "Ascend Root" command is recorded as
    // "Up=Ascend Root".
    TabMenu () : RecordingMenu ([] (const Addition& added) { return added.separator ? std::string ("-") : added.title + "=" + added.name; }) {}
};

/// The user of the rename form: types a text into "Name" as the dialog opens.
struct TabRenamer : IDialogHook
{
    // The text written into "Name" at each open; an empty string empties the control.
    std::string typed;
    std::string shown; ///< what "Name" held as the dialog opened

    // Only direct children of the dialog's view are searched, and only a form control whose
    // parameter name is "Name" is used. Its old value is kept in shown before it is overwritten,
    // so a test can check that the dialog opened with the current tab name.
    void onDialogOpen (IView* view, const DialogRecord&) override
    {
        // With a null view the loop does not run, and shown keeps its previous value.
        for (int32 i = 0; view && i < view->getChildren ().count (); i++)
        {
            UnknownPtr<IFormControl> control (view->getChildren ().getAt (i));
            String name;
            if (control)
                control->getParameterName (name);
            if (!control || name != String ("Name"))
                continue;
            String text;
            control->getParameter ()->toString (text);
            shown = textOf (text);
            String entry;
            entry.appendCString (Encoding::kUTF8, typed.c_str ());
            control->getParameter ()->setValue (Variant (entry), true);
        }
    }
};

/// A browser that notes the current tab's name whenever a node gets the focus.
class NotingBrowser : public Browser
{
public:
    // Named "Library" so that its first tab gets the same name as the fixture's browser.
    NotingBrowser () : Browser (String ("Library")) {}
    // Both values are recorded before Browser::onNodeFocused runs, so they are the ones in force
    // at the moment the focus arrives.
    void onNodeFocused (BrowserNode* node) override
    {
        // Before any tab exists there is no name to record, but the restore flag is still pushed,
        // so the two vectors can differ in length.
        if (BrowserState* current = getCurrentState ())
            namesAtFocus.push_back (textOf (current->getName ()));
        restoringAtFocus.push_back (GetGUI ()->isRestoring ());
        Browser::onNodeFocused (node);
    }
    std::vector<std::string> namesAtFocus;
    std::vector<bool> restoringAtFocus;     ///< the GUI's restore flag at each focus
};

class BrowserTabsTest : public ShownBrowserTest
{
protected:
    void SetUp () override
    {
        ShownBrowserTest::SetUp ();
        nameSettings (String ("Tabs Test"));
        // Named "Library", so after initialize the first tab is "Library".
        browser = makeBrowser ("Library");
    }

    void TearDown () override
    {
        // The hook points at a TabRenamer on the test's stack, so it is cleared before that object
        // is gone.
        dialogs->setDialogHook (nullptr);
        ShownBrowserTest::TearDown ();
    }

    /// A browser over root/A/B/C, root/A/f (a file) and root/X.
    AutoPtr<Browser> makeBrowser (const char* name, int32 options = Browser::kShowList)
    {
        // The default kShowList gives no files and no root navigation; tests that need either pass
        // the extra options.
        auto made = makeAuto<Browser> (String (name));
        made->setOptions (options);
        addLetterTree (*made);
        return made;
    }

    // Returns what dispatchCommand reports. The tests use the check-only form to ask whether a
    // command applies without running it: with one tab, "Close Tab" gives false.
    bool run (const char* name, bool checkOnly = false)
    {
        CommandMsg message;
        message.category = CString ("Browser");
        message.name = CString (name);
        if (checkOnly)
            message.flags = CommandMsg::kCheckOnly;
        return browser->dispatchCommand (message);
    }

    // Names in tab order, so the vector's index matches selectTab's index.
    std::vector<std::string> tabNames ()
    {
        std::vector<std::string> names;
        for (int32 i = 0; i < browser->countStates (); i++)
            names.push_back (textOf (browser->getState (i)->getName ()));
        return names;
    }

    // The "browserStates" parameter's integer is the current tab's index. The tab bar sets the
    // same parameter.
    int32 currentIndex () { return int32 (browser->findParameter (CString ("browserStates"))->getValue ().getInt ()); }

    // The path of the XML file that Settings writes, so that xmllint and python3 can read it.
    std::string settingsFile ()
    {
        auto* xml = unknownCast<XmlSettings> (Settings::instance ().asUnknown ());
        char path[4096] = {};
        xml->getFileLocation ().toPOSIXPath (path, sizeof (path));
        return path;
    }
};

} // namespace

TEST_F (BrowserTabsTest, AfterInitializeThereIsOneTabNamedAfterTheBrowser)
{
    // No tab exists before initialize.
    EXPECT_EQ (browser->countStates (), 0);
    browser->initialize (nullptr);
    EXPECT_EQ (tabNames (), (std::vector<std::string> {"Library"}));
    EXPECT_EQ (browser->getCurrentState (), browser->getState (0));
    EXPECT_TRUE (browser->isRestoredFromSettings ());

    // an unnamed tab is named with the number of tabs
    browser->addState (new BrowserState);
    EXPECT_EQ (tabNames (), (std::vector<std::string> {"Library", "2"}));
    // With two tabs the valid indexes are 0 and 1, so 2 and -1 are refused and the index stays 0.
    EXPECT_FALSE (browser->selectTab (2));
    EXPECT_FALSE (browser->selectTab (-1));
    EXPECT_EQ (currentIndex (), 0);
}

TEST_F (BrowserTabsTest, NewRootTabsAreNamedAfterTheRootAndCloseTabKeepsTheLastOne)
{
    browser->initialize (nullptr);
    EXPECT_FALSE (run ("Close Tab", true)); // one tab: not to be closed
    EXPECT_FALSE (run ("Close Tab"));
    EXPECT_EQ (browser->countStates (), 1);

    // Each new root tab is named after the root, which gives "Library" again, and each becomes
    // current: after two, the index is 2.
    EXPECT_TRUE (run ("New Root Tab"));
    EXPECT_TRUE (run ("New Root Tab"));
    EXPECT_EQ (tabNames (), (std::vector<std::string> {"Library", "Library", "Library"}));
    EXPECT_EQ (browser->getCurrentState (), browser->getState (2));
    EXPECT_EQ (currentIndex (), 2);

    // closing the current last tab of three selects the new last one
    BrowserState* middle = browser->getState (1);
    // Three tabs with index 2 current: closing it leaves two tabs and moves the index to 1, the
    // middle tab.
    EXPECT_TRUE (run ("Close Tab", true));
    EXPECT_TRUE (run ("Close Tab"));
    EXPECT_EQ (browser->countStates (), 2);
    EXPECT_EQ (browser->getCurrentState (), middle);
    EXPECT_EQ (currentIndex (), 1);

    // closing a tab before the current one moves the index along
    browser->removeState (browser->getState (0));
    EXPECT_EQ (browser->getCurrentState (), middle);
    EXPECT_EQ (currentIndex (), 0);
    // One tab is left again, so closing is refused, and an unknown command name is not handled.
    EXPECT_FALSE (run ("Close Tab", true));
    EXPECT_FALSE (run ("Unknown"));
}

TEST_F (BrowserTabsTest, ANewRootTabIsNumberedWhileItIsAppliedAndNamedAfterTheRootThen)
{
    auto noting = makeAuto<NotingBrowser> ();
    browser = noting;
    browser->addTopLevelNode (new FolderNode (String ("A")));
    browser->initialize (nullptr);
    showBrowser ();     // the attached tree asks for the tab, which is applied with the GUI's restore flag set
    // The flag is set only while that one apply runs and is clear again afterwards.
    EXPECT_EQ (noting->restoringAtFocus, std::vector<bool> {true});
    EXPECT_FALSE (GetGUI ()->isRestoring ());
    noting->namesAtFocus.clear ();
    EXPECT_TRUE (run ("New Root Tab"));
    EXPECT_TRUE (run ("New Root Tab"));
    // While a new tab is being applied it still carries its number ("2", then "3"); only
    // afterwards is it renamed after the root.
    EXPECT_EQ (noting->namesAtFocus, (std::vector<std::string> {"2", "3"}));
    EXPECT_EQ (tabNames (), (std::vector<std::string> {"Library", "Library", "Library"}));
}

TEST_F (BrowserTabsTest, RenameTabIgnoresTheSameNameInOtherLetterCase)
{
    // Defines the rename form, with the "Name" textbox that TabRenamer fills in.
    useTheme ("<Forms><Form name=\"RenameBrowserTabDialog\" width=\"200\" height=\"60\">"
              "<Control class=\"textbox\" name=\"Name\"/></Form></Forms>");
    TabRenamer user;
    dialogs->setDialogHook (&user);
    // Before initialize there is no tab, so "Rename Tab" does not apply.
    EXPECT_FALSE (run ("Rename Tab", true)); // no tab yet
    browser->initialize (nullptr);
    EXPECT_TRUE (run ("Rename Tab", true));

    struct Case
    {
        const char* typed;
        int32 answer;
        const char* name;
    };
    // Each row gives the typed text, the dialog's answer (0 is not an accept) and the expected
    // single name. For example, "library" accepted leaves "Library", because only the letter case
    // differs.
    const Case cases[] = {
        {"library", kDialogAccepted, "Library"}, // the same name in other case
        {"Scenes", 0, "Library"},                // cancelled
        {"Scenes", kDialogAccepted, "Scenes"},
        {"", kDialogAccepted, ""}, // an empty name is a name too
    };
    // The dialog shows the name left by the previous row, starting from the initial "Library".
    std::string before = "Library";
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.typed);
        user.typed = c.typed;
        // The answer is queued before the command, so the dialog closes with it at once.
        dialogs->queueAnswer (c.answer, String ());
        EXPECT_TRUE (run ("Rename Tab"));
        EXPECT_EQ (user.shown, before);
        EXPECT_EQ (tabNames (), (std::vector<std::string> {c.name}));
        before = c.name;
    }
    ASSERT_GE (dialogs->countDialogs (), 1);
    DialogRecord record;
    ASSERT_TRUE (dialogs->getDialog (0, record));
    EXPECT_EQ (record.title, String ("Rename Tab"));
}

TEST_F (BrowserTabsTest, NewTabNeedsAFolderInTheListAndStartsAtIt)
{
    browser = makeBrowser ("Library", Browser::kShowList | Browser::kShowFiles | Browser::kRootNavigation);
    browser->initialize (nullptr);
    // Right after initialize nothing is focused in the list, so there is no folder to start a tab
    // at.
    EXPECT_FALSE (run ("New Tab", true)); // the list shows nothing
    // A file gives no new tab, whether checked or run.
    browser->setFocusNode (node ("root/A/f"), true);
    EXPECT_FALSE (run ("New Tab", true)); // a file
    EXPECT_FALSE (run ("New Tab"));
    browser->setFocusNode (node ("root/A"), true);
    // A check does not run the command, so there is still one tab.
    EXPECT_TRUE (run ("New Tab", true));
    EXPECT_EQ (browser->countStates (), 1);

    showBrowser ();
    browser->setFocusNode (node ("root/A"), true);
    EXPECT_TRUE (run ("New Tab"));
    EXPECT_EQ (tabNames (), (std::vector<std::string> {"Library", "A"}));
    // The new tab is rooted at the focused folder, is named "A" and becomes current.
    EXPECT_EQ (browser->getRootNode (), node ("root/A"));
    EXPECT_EQ (currentIndex (), 1);

    // the first tab comes back with its own root; "Up" and "Reset Root" follow the root
    EXPECT_TRUE (browser->selectTab (0));
    EXPECT_EQ (browser->getRootNode (), browser->getTreeRoot ());
    EXPECT_FALSE (run ("Ascend Root", true));
    EXPECT_FALSE (run ("Reset Root", true));
    EXPECT_TRUE (browser->selectTab (1));
    EXPECT_EQ (browser->getRootNode (), node ("root/A"));
    // Ascending from A reaches the tree root, and the tab takes the root's name.
    EXPECT_TRUE (run ("Ascend Root"));
    EXPECT_EQ (browser->getRootNode (), browser->getTreeRoot ());
    EXPECT_EQ (tabNames (), (std::vector<std::string> {"Library", "Library"})); // renamed after the root
}

TEST_F (BrowserTabsTest, ATabAppliesItsRootFocusAndExpansion)
{
    browser = makeBrowser ("Library", Browser::kShowList | Browser::kRootNavigation | Browser::kShowFiles);
    browser->initialize (nullptr);
    showBrowser ();

    struct Case
    {
        const char* name;
        const char* root;
        const char* focus;
        const char* expectedRoot;
        const char* expectedFocus;
    };
    // Each row is applied through restoreState. Row two: the file root/A/f gives its folder root/A
    // and no focus. Row three: the missing root/A/Gone falls back to "root" and its focus is
    // dropped. Row four: an empty root gives "root" while the focus root/X is kept.
    const Case cases[] = {
        {"a folder", "root/A", "root/A/B", "root/A", "root/A/B"},
        {"a file stands for its folder", "root/A/f", "", "root/A", ""},
        {"a vanished root: the default root", "root/A/Gone", "root/A/Gone/C", "root", ""},
        {"no root path: the default root", "", "root/X", "root", "root/X"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The root is reset to root/X before each row, so a row that failed to apply cannot pass
        // on the previous row's root.
        browser->setRootNode (node ("root/X"), false, false);
        BrowserState state;
        state.setRootPath (CString (c.root));
        state.setFocusPath (CString (c.focus));
        browser->restoreState (&state);
        // makePath gives the slash-separated path from the tree root, the same form the rows use.
        EXPECT_EQ (std::string (browser->makePath (browser->getRootNode ()).str ()), c.expectedRoot);
        BrowserNode* focus = browser->getFocusNode ();
        EXPECT_EQ (std::string (focus ? browser->makePath (focus).str () : ""), c.expectedFocus);
    }
}

TEST_F (BrowserTabsTest, SwitchingTabsKeepsEachTabsExpansion)
{
    browser->initialize (nullptr);
    showBrowser ();
    // Expands the whole tree on the first tab only.
    browser->expandAll (true, false);
    EXPECT_TRUE (browser->isNodeExpanded (node ("root/A/B")));

    // a tab without a kept expand state shows the first level only
    EXPECT_TRUE (run ("New Root Tab"));
    UnknownPtr<ITreeView> treeView (browser->getTreeView ());
    ASSERT_TRUE (treeView);
    // The new tab's root item is expanded, but nothing below it.
    EXPECT_TRUE (treeView->getRootItem ()->getState () & ITreeItem::kExpanded);
    EXPECT_FALSE (browser->isNodeExpanded (node ("root/A")));
    EXPECT_EQ (treeView->countRows (), 3); // root, A, X

    // Switching back brings back tab 0's full expansion, and tab 1 stays collapsed.
    EXPECT_TRUE (browser->selectTab (0));
    EXPECT_TRUE (browser->isNodeExpanded (node ("root/A/B")));
    EXPECT_TRUE (browser->selectTab (1));
    EXPECT_FALSE (browser->isNodeExpanded (node ("root/A")));

    // the tab bar's parameter selects too
    browser->findParameter (CString ("browserStates"))->setValue (Variant (int32 (0)), true);
    EXPECT_EQ (browser->getCurrentState (), browser->getState (0));
    EXPECT_TRUE (browser->isNodeExpanded (node ("root/A/B")));
}

TEST_F (BrowserTabsTest, TheContextMenuFollowsTheOptions)
{
    browser->initialize (nullptr);
    // A second tab makes index 1 current and gives the tab contexts something to address.
    run ("New Root Tab");
    struct Case
    {
        int32 options;
        const char* context;
        std::vector<std::string> entries;
        int32 selected;
    };
    // A context of "TabView:browserStates:N" names the tab that was clicked. With kTabMenu that
    // tab becomes current: row three moves the index to 0 and row four moves it back to 1. The
    // other contexts leave the index at 1, and unknown tabs ("7", "x") still add a separator.
    const Case cases[] = {
        {0, "", {"Refresh=Refresh"}, 1},
        {Browser::kRootNavigation, "", {"Up=Ascend Root", "Reset Root=Reset Root", "Refresh=Refresh"}, 1},
        {Browser::kTabMenu,
         "TabView:browserStates:0",
         {"-", "-", "New Root Tab=New Root Tab", "Close Tab=Close Tab", "Rename Tab=Rename Tab", "Refresh=Refresh"},
         0},
        {Browser::kTabMenu | Browser::kRootNavigation,
         "TabView:browserStates:1",
         {"Set as Root", "-", "Up=Ascend Root", "Reset Root=Reset Root", "-", "New Tab From Here=New Tab",
          "New Root Tab=New Root Tab", "Close Tab=Close Tab", "Rename Tab=Rename Tab", "Refresh=Refresh"},
         1},
        {0, "TabView:browserStates:7", {"-", "Refresh=Refresh"}, 1}, // no such tab
        {0, "TabView:browserStates:x", {"-", "Refresh=Refresh"}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.context);
        browser->setOptions (c.options);
        TabMenu menu;
        menu.contextName = String (c.context);
        // Every row, with or without a tab context, reports kResultOk.
        EXPECT_EQ (browser->appendContextMenu (menu), kResultOk);
        // the root's menu holds nothing of a plain root but "Set as Root" is not offered for it either
        std::vector<std::string> expected;
        for (const std::string& entry : c.entries)
            if (entry != "Set as Root")
                expected.push_back (entry);
        EXPECT_EQ (menu.entries, expected);
        EXPECT_EQ (currentIndex (), c.selected);
    }
}

TEST_F (BrowserTabsTest, TheTabsGoIntoTheSettingsFileAndComeBack)
{
    if (!isInstalled ("xmllint") || !isInstalled ("python3"))
        GTEST_SKIP () << "xmllint or python3 missing";
    // kSaveTabs makes the browser write its tabs into the settings.
    browser = makeBrowser ("Library", Browser::kShowList | Browser::kSaveTabs | Browser::kRootNavigation);
    browser->initialize (nullptr);
    run ("New Root Tab");
    run ("New Root Tab");
    browser->selectTab (1);
    browser->setCurrentTabName (String ("Scenes"));
    browser->selectTab (2);
    browser->setRootNode (node ("root/A"), false, false);
    browser->setFocusNode (node ("root/A/B"), true);
    // Writes the current tab's root and focus into its state, so tab 2 stores root/A and root/A/B.
    browser->saveCurrentState (nullptr);
    // Writes the settings file, which the checks below read from disk.
    ASSERT_TRUE (Settings::instance ().flush ());
    browser->terminate ();
    browser = nullptr;

    const std::string file = settingsFile ();
    std::string output;
    // xmllint must accept the file as well-formed XML.
    EXPECT_EQ (runCommand ("xmllint --noout '" + file + "'", output), 0) << output;
    // Finds the section whose path is "Browser.Library" and prints its number of BrowserState
    // elements and its first stateIndex, then one line per state with its name, root and focus.
    const std::string script = R"PY(
import sys, xml.etree.ElementTree as ET
tree = ET.parse(sys.argv[1])
for section in tree.getroot().iter():
    if section.get('path') != 'Browser.Library':
        continue
    states = [e for e in section.iter() if e.get('x:class') == 'BrowserState' or e.tag == 'BrowserState']
    index = [e.get('stateIndex') for e in section.iter() if e.get('stateIndex') is not None]
    print(len(states), index[0] if index else None)
    for s in states:
        print(s.get('name'), s.get('root'), s.get('focus'))
)PY";
    // The quoted 'EOF' here-document hands the script to python3 without any shell expansion.
    EXPECT_EQ (runCommand ("python3 -c \"$(cat <<'EOF'\n" + script + "\nEOF\n)\" '" + file + "'", output), 0) << output;
    // Three tabs with index 2 current. The first two tabs print empty root and focus, which leaves
    // two spaces after their names.
    EXPECT_EQ (output, "3 2\nLibrary  \nScenes  \nLibrary root/A root/A/B\n") << output;

    // a new browser of the same name comes back with the three tabs
    browser = makeBrowser ("Library", Browser::kShowList | Browser::kSaveTabs | Browser::kRootNavigation);
    browser->initialize (nullptr);
    EXPECT_EQ (tabNames (), (std::vector<std::string> {"Library", "Scenes", "Library"}));
    EXPECT_EQ (currentIndex (), 2);
    EXPECT_EQ (std::string (browser->getCurrentState ()->getRootPath ().str ()), "root/A");
    EXPECT_EQ (std::string (browser->getCurrentState ()->getFocusPath ().str ()), "root/A/B");
    browser->terminate ();
    browser = nullptr;

    // the file is the user's to edit: any stored index selects a tab, and a "state" that is no attribute set
    // is ignored
    std::ifstream in (file);
    std::stringstream written;
    written << in.rdbuf ();
    in.close ();
    struct Case
    {
        const char* index;
        int32 selected;
    };
    for (const Case& c : {Case {"7", 2}, Case {"-3", 0}})
    {
        SCOPED_TRACE (c.index);
        // Replaces the stored index 2. The expectations trace 7 to the last tab (2) and -3 to the
        // first (0).
        std::string edited = std::regex_replace (written.str (), std::regex ("stateIndex=\"2\""),
                                                 std::string ("stateIndex=\"") + c.index + "\"");
        // Adds a "state" attribute that holds a plain string; the test expects tab 1 to have no
        // stored expand state afterwards.
        edited = std::regex_replace (edited, std::regex ("name=\"Scenes\""), "name=\"Scenes\" state=\"junk\"");
        // Fails if the regexes matched nothing, so each case really reads an edited file.
        ASSERT_NE (edited, written.str ());
        std::ofstream (file, std::ios::trunc) << edited;
        // Drops the loaded sections and rereads the edited file from disk.
        Settings::instance ().removeSections ();
        ASSERT_TRUE (Settings::instance ().restore ());
        browser = makeBrowser ("Library", Browser::kShowList | Browser::kSaveTabs);
        browser->initialize (nullptr);
        EXPECT_EQ (tabNames (), (std::vector<std::string> {"Library", "Scenes", "Library"}));
        EXPECT_EQ (currentIndex (), c.selected);
        EXPECT_EQ (browser->getCurrentState (), browser->getState (c.selected));
        EXPECT_FALSE (browser->getState (1)->hasStoredExpandState ());
        browser->terminate ();
        browser = nullptr;
    }
}

TEST_F (BrowserTabsTest, ASavedBrowserComesBackWithItsExpansionOnceItsTreeIsShown)
{
    browser->initialize (nullptr);
    showBrowser ();
    browser->expandAll (true, false);
    browser->setFocusNode (node ("root/A/B"), true);
    Attributes saved;
    // Saving keeps the expansion in the tab in stored form, as the next check shows.
    EXPECT_TRUE (browser->save (Storage (saved)));
    EXPECT_TRUE (browser->getCurrentState ()->hasStoredExpandState ());
    // The window and views are released so the next browser is attached to a new tree view.
    window->close ();
    window = nullptr;
    view = nullptr;
    browser->terminate ();

    browser = makeBrowser ("Other");
    EXPECT_TRUE (browser->load (Storage (saved)));
    // The loaded tab keeps its saved name "Library" even though the browser is named "Other".
    EXPECT_EQ (tabNames (), (std::vector<std::string> {"Library"}));
    showBrowser (); // the attached tree view asks for the tab to be applied
    EXPECT_TRUE (browser->isNodeExpanded (node ("root/A/B")));
    EXPECT_EQ (browser->getFocusNode (), node ("root/A/B"));

    // a copy of a tab carries the kept expansion in stored form
    BrowserState copy (*browser->getCurrentState ());
    EXPECT_EQ (textOf (copy.getName ()), "Library");
    EXPECT_TRUE (copy.hasStoredExpandState ());
    EXPECT_EQ (std::string (copy.getFocusPath ().str ()), "root/A/B");
}

TEST_F (BrowserTabsTest, TheSevenCommandsAreRegisteredAndTheStateIsCreatableByName)
{
    // node kinds register commands of the category too: the browser's seven come in a row, in table order
    std::vector<std::string> names;
    // Walks the registry's linked list and keeps only the names in the "Browser" category.
    for (auto* entry = CommandRegistry::getEntries ().getHead (); entry; entry = entry->next)
        if (std::string (entry->item.category) == "Browser")
            names.push_back (entry->item.name);
    const std::vector<std::string> table = {"Ascend Root", "Reset Root", "New Tab", "New Root Tab",
                                            "Close Tab",   "Rename Tab", "Refresh"};
    // std::search demands the seven as one contiguous run in this order, not just that each is
    // present.
    EXPECT_NE (std::search (names.begin (), names.end (), table.begin (), table.end ()), names.end ());
    MetaClassRegistry& classes = Kernel::instance ().getClassRegistry ();
    // BrowserState can be created by its class name, while Browser is not found by name.
    EXPECT_EQ (classes.findType ("BrowserState"), &BrowserState::metaClass);
    EXPECT_EQ (classes.findType ("Browser"), nullptr); // hidden
}

TEST_F (BrowserTabsTest, ATabKeepsTheScrollPositionsAroundTheTree)
{
    browser->initialize (nullptr);
    void* object = nullptr;
    // A 200 by 100 scroll view around a 400 by 1000 tree leaves room on both axes for the offsets
    // 150 and 300.
    ASSERT_EQ (GetPlugInManager ()->createInstance (kScrollViewClass, IView::iid, &object), kResultOk);
    view = adopt (static_cast<IView*> (object));
    view->setSize (Rect (0, 0, 200, 100), 0);
    AutoPtr<IView> tree = adopt (browser->createView (CString ("TreeView"), Variant (), Rect (0, 0, 400, 1000)));
    ASSERT_TRUE (tree);
    view->getChildren ().add (tree);
    // Lets the signals pending from attaching the tree run before the scroll values are set.
    GetSignalHandler ()->dispatchPending ();
    UnknownPtr<IScrollView> scroll (view.get ());
    ASSERT_TRUE (scroll->setScrollValue (0, 150, false));
    ASSERT_TRUE (scroll->setScrollValue (1, 300, false));

    BrowserState* first = browser->getCurrentState ();
    // Leaving a tab stores the current scroll offsets in it, and the new tab starts at 0.
    EXPECT_TRUE (run ("New Root Tab"));
    EXPECT_EQ (first->getScrollFirst (), 150);
    EXPECT_EQ (first->getScrollSecond (), 300);
    EXPECT_EQ (scroll->getScrollValue (1), 0); // the new tab's
    // Selecting tab 0 again puts both of its offsets back.
    EXPECT_TRUE (browser->selectTab (0));
    EXPECT_EQ (scroll->getScrollValue (0), 150);
    EXPECT_EQ (scroll->getScrollValue (1), 300);
    // The tree is detached before the fixture releases the scroll view.
    view->getChildren ().removeAll ();
}

TEST_F (BrowserTabsTest, TabPathsAreUTF8AndSurviveTheStoredForm)
{
    // Plain ASCII, two multi-byte UTF-8 paths (one with a space) and an empty path, each used as
    // both root and focus.
    const char* paths[] = {"root/A/B", "root/\xc3\xa9", "root/\xe6\x97\xa5\xe6\x9c\xac/x y", ""};
    for (const char* path : paths)
    {
        SCOPED_TRACE (path);
        BrowserState state;
        state.setRootPath (CString (path));
        state.setFocusPath (CString (path));
        Attributes stored;
        // A round trip through Attributes must return the exact bytes.
        state.save (Storage (stored));
        BrowserState loaded;
        loaded.load (Storage (stored));
        EXPECT_EQ (std::string (loaded.getRootPath ().str ()), path);
        EXPECT_EQ (std::string (loaded.getFocusPath ().str ()), path);
    }

    // a folder named in UTF-8 is a tab's root and comes back as one
    browser = makeBrowser ("Library", Browser::kShowList | Browser::kRootNavigation);
    auto* accented = new FolderNode (String ());
    String title;
    // The title is set from UTF-8 bytes after construction.
    title.appendCString (Encoding::kUTF8, "\xc3\xa9t\xc3\xa9");
    accented->setTitle (title);
    accented->addSubNode (new FolderNode (String ("Inside")));
    browser->addTopLevelNode (accented);
    browser->initialize (nullptr);
    // Appends a tab rooted at the accented folder. After selecting it and showing the views, its
    // stored root path holds the title's UTF-8 bytes.
    browser->addTabForNode (accented);
    EXPECT_TRUE (browser->selectTab (1));
    showBrowser ();
    EXPECT_EQ (browser->getRootNode (), accented);
    EXPECT_EQ (std::string (browser->getCurrentState ()->getRootPath ().str ()), "root/\xc3\xa9t\xc3\xa9");
}

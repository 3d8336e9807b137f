/*
 * Tests the GUI services a program builds its menus, commands, options and progress with, each run
 * without a user. The menu bar reads an XML menu file, translates titles through a translation
 * table and lets an IMenuExtension add items, and the command editor model groups the command
 * table by category. The command editor, options dialog and folder selector answer from queues the
 * test fills through their recorder interfaces, and cancel when a queue is empty. The progress
 * dialog, made by name through the plug-in manager, records its texts, values, begins, ends and
 * cancel queries, and passes cancellation on to its sub-progresses.
 */
#include "platform/gui/GuiTestSupport.h"
#include "platform/gui/TestViews.h"
#include "platform/system/files/TestUrl.h"
#include "support/FileTestFolder.h"
#include "support/Printers.h"
#include "support/TestOptionPage.h"
#include "tyx/TextLib.h"
#include "tyx/app/options/IUserOption.h"
#include "tyx/app/params/IMenuExtension.h"
#include "tyx/core/objects/IObject.h"
#include "tyx/gui/CommandDescription.h"
#include "tyx/gui/DialogStyles.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/ICommandEditor.h"
#include "tyx/gui/ICommandTable.h"
#include "tyx/gui/IDialogService.h"
#include "tyx/gui/IFolderSelector.h"
#include "tyx/gui/IMenu.h"
#include "tyx/gui/IProgressDialog.h"
#include "tyx/gui/IProgressRecorder.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/IProgressNotify.h"
#include "tyx/system/SystemModule.h"
#include "tyx/translation/ITranslationTable.h"

#include <string>
#include <vector>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

// Converts a String to std::string through its UTF-8 units, so EXPECT_EQ can compare it with
// literals and print it.
std::string text (const String& value)
{
    return utf8 (units (value));
}

/// The program's menu extension: appends one item to the menu named "Help".
class Extension : public Unknown, public IMenuExtension
{
public:
    // Answers IMenuExtension itself and leaves other interfaces to Unknown; retain and release
    // forward to Unknown's count.
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IMenuExtension> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // Called by loadMenus for each menu it reads, with the menu as IUnknown; records the menu's
    // context name and, only for "Help", adds an item with category "Debug" and name "Save
    // Settings" after the menu's own items.
    void extendMenu (IUnknown* unknown) override
    {
        UnknownPtr<IMenu> menu (unknown);
        String name;
        menu->getContextName (name);
        names.push_back (text (name));
        if (name == "Help")
            menu->addCommandItem (String ("Debug"), CString ("Debug"), CString ("Save Settings"));
    }
    // Context names in call order; the test expects {"File", "Help"}, the menus' order in the
    // file.
    std::vector<std::string> names;
};

class MenuBarTest : public FileTestFolder
{
protected:
    // Each test starts with a fresh file folder and with the GUI module's main called with 1,
    // which must return 1.
    void SetUp () override
    {
        FileTestFolder::SetUp ();
        ASSERT_EQ (callGuiModuleMain (1), 1);
    }
};

TEST_F (MenuBarTest, ReadsTheMenusTranslatesTitlesAndLetsTheProgramExtendThem)
{
    // The File menu has no title but its Quit item does; the Help menu's About item has none, and
    // a separator stands between About and Website.
    writeFile (root + "/res/menubar.xml",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<MenuBar>\n"
               "  <Menu name=\"File\">\n"
               "    <Item category=\"File\" name=\"Quit\" title=\"Quit\"/>\n"
               "  </Menu>\n"
               "  <Menu name=\"Help\" title=\"Help\">\n"
               "    <Item category=\"Help\" name=\"About\"/>\n"
               "    <Separator/>\n"
               "    <Item category=\"Help\" name=\"Website\" title=\"Website\"/>\n"
               "  </Menu>\n"
               "</MenuBar>\n");
    AutoPtr<IMenuBar> bar = makeByClass<IMenuBar> (kMenuBarClass);
    ASSERT_TRUE (bar);
    // The table translates key "Quit" in context "Menu" to "Beenden"; only the File menu's Quit
    // item uses it below.
    AutoPtr<ITranslationTable> table = adopt (CreateTranslationTable ());
    table->addString (CString ("Menu"), CString ("Quit"), String ("Beenden"));
    auto extension = makeAuto<Extension> ();
    // loadMenus takes the file by resource URL, the extension and the translation table; the
    // broken-file test passes null for the last two.
    ASSERT_EQ (bar->loadMenus (TestUrl ("resource", String ("menubar.xml")), static_cast<IMenuExtension*> (extension.get ()),
                               table.get ()),
               kResultOk);

    ASSERT_EQ (bar->countMenus (), 2);
    EXPECT_EQ (extension->names, (std::vector<std::string> {"File", "Help"}));
    UnknownPtr<IMenuInspector> help (bar->getMenu (1));
    ASSERT_TRUE (help);
    // Help has four items: About, the separator, Website and the extension's item at index 3.
    ASSERT_EQ (bar->getMenu (1)->countItems (), 4);
    String title, category, name;
    ASSERT_TRUE (help->getItem (0, title, category, name));
    // About has no title in the file, so its title reads as its name: "About Help/About".
    EXPECT_EQ (text (title) + " " + text (category) + "/" + text (name), "About Help/About");
    ASSERT_TRUE (help->getItem (1, title, category, name));
    EXPECT_TRUE (category.isEmpty ());      // the separator
    ASSERT_TRUE (help->getItem (3, title, category, name));
    EXPECT_EQ (text (category) + "/" + text (name), "Debug/Save Settings");
    UnknownPtr<IMenuInspector> file (bar->getMenu (0));
    ASSERT_TRUE (file->getItem (0, title, category, name));
    // Quit's title "Quit" comes back translated as "Beenden".
    EXPECT_EQ (text (title), "Beenden");
    // An index past the two menus gives null.
    EXPECT_EQ (bar->getMenu (2), nullptr);
}

TEST_F (MenuBarTest, ABrokenFileLeavesTheBarEmpty)
{
    // Each file breaks one thing a load needs: a root other than MenuBar, a Menu without a name,
    // an Item without a category, an Item nested in an Item, and XML cut off before its end.
    const char* files[] = {
        "<Menus/>",
        "<MenuBar><Menu><Item category=\"File\" name=\"Quit\"/></Menu></MenuBar>",
        "<MenuBar><Menu name=\"File\"><Item name=\"Quit\"/></Menu></MenuBar>",
        "<MenuBar><Menu name=\"File\"><Item category=\"File\" name=\"Quit\"><Item/></Item></Menu></MenuBar>",
        "<MenuBar><Menu name=\"File\">",
    };
    for (const char* content : files)
    {
        SCOPED_TRACE (content);
        writeFile (root + "/res/menubar.xml", content);
        AutoPtr<IMenuBar> bar = makeByClass<IMenuBar> (kMenuBarClass);
        // A failed load returns kResultFailed and keeps no menu from the part already read.
        EXPECT_EQ (bar->loadMenus (TestUrl ("resource", String ("menubar.xml")), nullptr, nullptr), kResultFailed);
        EXPECT_EQ (bar->countMenus (), 0);
    }
    AutoPtr<IMenuBar> bar = makeByClass<IMenuBar> (kMenuBarClass);
    // A file that does not exist fails the same way.
    EXPECT_EQ (bar->loadMenus (TestUrl ("resource", String ("missing.xml")), nullptr, nullptr), kResultFailed);
}

class ApplicationServicesTest : public GuiTest
{
};

// Registers three commands in two categories plus two key bindings on File/Quit, then walks the
// model's categories and commands and builds one "title:name:keys" string per command.
TEST_F (ApplicationServicesTest, TheCommandModelGroupsTheTableByCategory)
{
    ICommandTable* table = GetCommandTable ();
    // The category title is set with each command; Help's is "Hilfe", and the model shows that as
    // the category's title.
    auto add = [table] (const char* category, const char* name, const char* categoryTitle) {
        CommandDescription description;
        description.category = category;
        description.name = name;
        description.categoryTitle = String (categoryTitle);
        description.nameTitle = String (name);
        table->registerCommand (description);
    };
    add ("File", "Quit", "File");
    add ("Help", "About", "Hilfe");
    add ("File", "Open", "File");
    // Both bindings use the command modifier; Q and then W are bound to File/Quit, so it ends with
    // two.
    KeyEvent key;
    key.character = 'Q';
    key.modifiers = kCommand;
    table->addKeyBinding (CString ("File"), CString ("Quit"), key);
    key.character = 'W';
    table->addKeyBinding (CString ("File"), CString ("Quit"), key);

    AutoPtr<ICommandEditorModel> model = makeByClass<ICommandEditorModel> (kCommandEditorModelClass);
    ASSERT_TRUE (model);
    AutoPtr<IUnknownIterator> categories = adopt (model->newCategoryIterator ());
    std::vector<std::string> seen;
    // Categories come out in the order they were first registered, File before Help, and their
    // commands in registration order.
    while (!categories->done ())
    {
        UnknownPtr<ICommandCategory> category (categories->nextUnknown ());
        ASSERT_TRUE (category);
        String title;
        category->getTitle (title);
        AutoPtr<IUnknownIterator> commands = adopt (category->newCommandIterator ());
        while (IUnknown* each = commands->nextUnknown ())
        {
            UnknownPtr<ICommandItem> command (each);
            CommandDescription description;
            command->getDescription (description);
            AutoPtr<IUnknownIterator> bindings = adopt (command->newBindingIterator ());
            int32 keys = 0;
            while (IUnknown* binding = bindings->nextUnknown ())
            {
                KeyEvent bound;
                UnknownPtr<IKeyBinding> (binding)->getKey (bound);
                // Only bindings with a nonzero character count as keys.
                keys += bound.character != 0 ? 1 : 0;
            }
            seen.push_back (text (title) + ":" + description.name.str () + ":" + std::to_string (keys));
        }
    }
    // Open sits in File next to Quit, although About was registered between them.
    EXPECT_EQ (seen, (std::vector<std::string> {"File:Quit:2", "File:Open:0", "Hilfe:About:0"}));
}

TEST_F (ApplicationServicesTest, TheCommandEditorAnswersFromItsQueueElseCancels)
{
    AutoPtr<ICommandEditor> editor = makeByClass<ICommandEditor> (kCommandEditorClass);
    UnknownPtr<ICommandEditorRecorder> recorder (editor.get ());
    ASSERT_TRUE (recorder);
    // One answer is queued: the first run returns it, 0, and the second finds the queue empty and
    // returns 1; both runs are counted.
    recorder->queueAnswer (0);
    EXPECT_EQ (editor->run (), 0);
    EXPECT_EQ (editor->run (), 1);
    EXPECT_EQ (recorder->countRuns (), 2);
}

/// A list of option pages whose pages count applies and reverts.
class PageList : public Unknown, public IUserOptionList
{
public:
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IUserOptionList> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }
    const String& getName () override { return name; }
    const String& getTitle () override { return name; }
    int32 countOptions () override { return static_cast<int32> (pages.size ()); }
    // A negative index, or one at or past the page count, gives null.
    IUserOption* getOption (int32 index) override
    {
        return index >= 0 && index < countOptions () ? pages[static_cast<size_t> (index)].get () : nullptr;
    }
    const String& getLastSelected () override { return last; }
    void setLastSelected (const String& value) override { last = value; }

    String name {"UserOptions"};
    // Starts as "Audio", which the dialog reports as its selected page.
    String last {"Audio"};
    std::vector<AutoPtr<TestOptionPage>> pages;
};

TEST_F (ApplicationServicesTest, TheOptionsDialogAppliesOrRevertsTheShownList)
{
    AutoPtr<IOptionsDialog> dialog = makeByClass<IOptionsDialog> (kOptionsDialogClass);
    UnknownPtr<IOptionsDialogRecorder> recorder (dialog.get ());
    ASSERT_TRUE (recorder);
    auto list = makeAuto<PageList> ();
    list->pages.push_back (makeAuto<TestOptionPage> ("Audio"));
    list->pages.push_back (makeAuto<TestOptionPage> ("Midi"));
    // Only the Audio page is modified; the Midi page is not.
    list->pages[1]->modified = false;
    IUnknown* lists[] = {static_cast<IUserOptionList*> (list.get ())};

    // One answer is queued: the first run is accepted, and the second finds the queue empty and is
    // cancelled.
    recorder->queueAnswer (kDialogAccepted);
    EXPECT_EQ (dialog->run (lists, 1, 0), kDialogAccepted);
    EXPECT_EQ (dialog->run (lists, 1, 0), kDialogCanceled);
    // The accepted run applies the modified Audio page and the cancelled run reverts it, once
    // each; the unmodified Midi page is neither applied nor reverted, yet it is closed after each
    // of the two runs.
    EXPECT_EQ (list->pages[0]->applied, 1);
    EXPECT_EQ (list->pages[0]->reverted, 1);
    EXPECT_EQ (list->pages[1]->applied + list->pages[1]->reverted, 0);
    EXPECT_EQ (list->pages[1]->closed, 2);
    ASSERT_EQ (recorder->countRuns (), 2);
    OptionsDialogRecord run;
    ASSERT_TRUE (recorder->getRun (0, run));
    EXPECT_EQ (run.pageCount, 2);
    // The first run recorded both pages and took its selected page, "Audio", from getLastSelected.
    EXPECT_EQ (text (run.selectedPage), "Audio");
    EXPECT_EQ (dialog->run (lists, 1, 5), kDialogCanceled);      // an index outside shows no list
    ASSERT_TRUE (recorder->getRun (2, run));
    // The third run is still recorded, with an empty list name.
    EXPECT_TRUE (run.listName.isEmpty ());
}

TEST_F (ApplicationServicesTest, TheProgressDialogIsMadeByNameAndKeepsWhatItWasTold)
{
    void* object = nullptr;
    ASSERT_EQ (GetPlugInManager ()->createInstanceByName (kProgressDialogName, IProgressNotify::iid, &object), kResultOk);
    // createInstanceByName hands back a reference the test owns, so adopt takes it without another
    // retain.
    AutoPtr<IProgressNotify> dialog = adopt (static_cast<IProgressNotify*> (object));
    UnknownPtr<IProgressRecorder> record (dialog.get ());
    ASSERT_TRUE (record);
    dialog->setTitle (String ("Copying"));
    dialog->beginProgress ();
    dialog->setProgressText (String ("Step 1 of 2"));
    ProgressState state;
    state.value = 0.5;
    dialog->updateProgress (state);
    // With kNoValue set, the second update's 0.9 is not kept: getValue stays 0.5 while both
    // updates are counted.
    state.flags = ProgressState::kNoValue;
    state.value = 0.9;
    dialog->updateProgress (state);
    AutoPtr<IProgressNotify> sub = adopt (dialog->createSubProgress ());
    ASSERT_TRUE (sub);
    EXPECT_FALSE (sub->isCanceled ());
    record->setCanceled (true);
    EXPECT_TRUE (sub->isCanceled ());       // cancelling the dialog cancels its parts
    dialog->endProgress ();

    String value;
    record->getText (value);
    EXPECT_EQ (text (value), "Step 1 of 2");
    EXPECT_DOUBLE_EQ (record->getValue (), 0.5);
    EXPECT_EQ (record->countUpdates (), 2);
    EXPECT_EQ (record->countBegins (), 1);
    EXPECT_EQ (record->countEnds (), 1);
    EXPECT_EQ (record->countSubProgresses (), 1);
}

TEST_F (ApplicationServicesTest, TheProgressDialogKeepsItsModeEveryTextAndCancelsFromAGivenQuery)
{
    void* object = nullptr;
    ASSERT_EQ (GetPlugInManager ()->createInstanceByName (kProgressDialogName, IProgressNotify::iid, &object), kResultOk);
    AutoPtr<IProgressNotify> dialog = adopt (static_cast<IProgressNotify*> (object));
    UnknownPtr<IProgressRecorder> record (dialog.get ());
    UnknownPtr<IProgressDialog> modes (dialog.get ());
    ASSERT_TRUE (record && modes);
    EXPECT_EQ (record->getMode (), 0);
    modes->setMode (2, 2);
    EXPECT_EQ (record->getMode (), 2);

    AutoPtr<IProgressNotify> sub = adopt (dialog->createSubProgress ());
    dialog->setProgressText (String ("File 1 of 2"));
    sub->setProgressText (String ("Copying a"));
    // Texts set on the dialog and on its sub-progress go into one list in call order: index 0
    // holds "File 1 of 2" and index 1 "Copying a".
    ASSERT_EQ (record->countTexts (), 2);
    String shown;
    record->getTextAt (1, shown);
    EXPECT_EQ (text (shown), "Copying a");          // a part's text shows in the outer dialog
    // Index 2 is past the two texts and leaves the String empty.
    record->getTextAt (2, shown);
    EXPECT_TRUE (shown.isEmpty ());

    // The cancel answer turns true from the third query on, and queries from the dialog and its
    // sub-progress count together: the dialog's query 1 is false, the sub's 2 false, the sub's 3
    // true and the dialog's 4 true, four in all.
    record->setCanceledFromQuery (3);
    EXPECT_FALSE (dialog->isCanceled ());
    EXPECT_FALSE (sub->isCanceled ());              // the part's query counts in the outer dialog
    EXPECT_TRUE (sub->isCanceled ());
    EXPECT_TRUE (dialog->isCanceled ());
    EXPECT_EQ (record->countCancelQueries (), 4);
}

TEST_F (ApplicationServicesTest, TheFolderSelectorAnswersFromItsQueueElseCancels)
{
    AutoPtr<IFolderSelector> selector = makeByClass<IFolderSelector> (kFolderSelectorClass);
    ASSERT_TRUE (selector);
    UnknownPtr<IFolderSelectorRecorder> recorder (selector.get ());
    ASSERT_TRUE (recorder);
    // Clearing first makes countRuns and the run indexes count only this test's runs.
    recorder->clearRuns ();
    // No folder is set before setFolder or a run.
    EXPECT_EQ (selector->getFolder (), nullptr);
    selector->setFolder (Testing::TestUrl::file ("/start", IUrl::kFolder));
    const Testing::TestUrl chosen = Testing::TestUrl::file ("/chosen", IUrl::kFolder);
    // One answer is queued: the first run returns true and takes the chosen folder.
    recorder->queueAnswer (&chosen);
    EXPECT_TRUE (selector->run (String ("Pick"), 0));
    ASSERT_TRUE (selector->getFolder ());
    EXPECT_TRUE (selector->getFolder ()->isEqualUrl (chosen, false));
    EXPECT_FALSE (selector->run (String (), 0));            // nothing queued: cancelled
    // A cancelled run leaves the folder chosen by the run before it.
    EXPECT_TRUE (selector->getFolder ()->isEqualUrl (chosen, false));
    ASSERT_EQ (recorder->countRuns (), 2);
    FolderSelectorRecord run;
    ASSERT_TRUE (recorder->getRun (0, run));
    EXPECT_EQ (text (run.title), "Pick");
    // The start folder set before the first run is recorded as its URL text.
    EXPECT_EQ (text (run.startFolder), "file:///start");
    EXPECT_TRUE (run.chosen);
    ASSERT_TRUE (recorder->getRun (1, run));
    EXPECT_FALSE (run.chosen);
    recorder->clearRuns ();
}

} // namespace

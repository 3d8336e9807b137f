/*
 * Tests for option pages, the lists that hold them and the manager that runs the options dialog.
 * An integer element stands in for a real control, so a page's modified mark, apply and revert can
 * be traced through one parameter, and a change counter counts the page's "changed" messages. The
 * manager tests start the GUI module and fetch the registered options dialog as a recorder that
 * logs each run. Settings live in a temporary folder, so the saved file can be checked and read
 * back. Before and after each manager test the recorder and the settings sections are cleared.
 */
#include "app/options/UserOption.h"
#include "app/options/UserOptionList.h"
#include "app/options/UserOptionManager.h"

#include "app/params/IntParam.h"
#include "core/objects/Message.h"
#include "core/settings/Settings.h"
#include "support/FileTestFolder.h"
#include "support/Printers.h"
#include "support/SettingsFile.h"
#include "support/TestOptionPage.h"
#include "tyx/gui/DialogStyles.h"
#include "platform/gui/GuiTestSupport.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IDialogService.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/ISignalHandler.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

namespace Tyx {
namespace {

/// An element over an integer parameter: modified while the parameter differs from the applied value.
class IntElement : public UserOptionElement
{
public:
    // The range is 0 to 10 and the value starts at 0, equal to applied, so a new element is not
    // modified.
    explicit IntElement (const char* name) : parameter (makeAuto<IntParam> (0, 10, CString (name))) {}

    // Puts the last applied value back into the parameter, which makes isModified false again.
    void revert () override { parameter->setValue (Variant (applied), false); }
    bool isModified () override { return parameter->getValue ().getInt () != applied; }
    bool apply () override
    {
        // Copies the parameter's current value as the applied one; apply always reports success.
        applied = parameter->getValue ().getInt ();
        return true;
    }
    IParameter* getParameter () override { return parameter.get (); }

    AutoPtr<IntParam> parameter;
    int64 applied = 0;
};

/// Counts the "changed" messages of a subject.
class ChangeCounter : public Object
{
public:
    ~ChangeCounter () override { detachSignals (); }
    void notify (ISubject*, IMessage& message) override
    {
        // Only "changed" messages count; any other message is ignored.
        if (isMessage (message, "changed"))
            changes++;
    }
    int32 changes = 0;
};

// Child pages come first and extra pages after them. Two children plus one extra gives 3, index 2
// is the extra page, and 3 and -1 answer null.
TEST (UserOptionList, CountsChildPagesThenExtraPages)
{
    auto list = makeAuto<UserOptionList> ();
    EXPECT_EQ (list->getName (), String ("UserOptions"));
    list->addOption (new UserOption (String ("AudioOption"), String ("Audio")));
    list->addOption (new UserOption (String ("MidiOption")));
    // A page that is no child of the list.
    Testing::TestOptionPage extra ("ExtraOption");
    extra.modified = false;
    list->addExtraOption (&extra);

    EXPECT_EQ (list->countOptions (), 3);
    EXPECT_EQ (list->getOption (0)->getName (), String ("AudioOption"));
    EXPECT_EQ (list->getOption (1)->getTitle (), String ());      // no fall-back to the name
    EXPECT_EQ (list->getOption (2), static_cast<IUserOption*> (&extra));
    EXPECT_EQ (list->getOption (3), nullptr);
    EXPECT_EQ (list->getOption (-1), nullptr);

    EXPECT_EQ (list->findOption (String ("MidiOption")), list->getOption (1));
    EXPECT_EQ (list->findOption (String ("ExtraOption")), list->getOption (2));
    // Lookup by name is case-sensitive.
    EXPECT_EQ (list->findOption (String ("midioption")), nullptr);

    // A child that is no page still raises the count to 4 and pushes the extra page to index 3.
    list->addChild (new Component (String ("NotAPage")));
    EXPECT_EQ (list->countOptions (), 4);
    EXPECT_EQ (list->getOption (2), nullptr);   // a child that is no page
}

// Setting level to 4 marks the page modified, and apply stores 4 in the element. With 7 pending
// and the mark set by hand, revert restores 4 and clears both.
TEST (UserOption, ElementsDecideModifiedAndApplyOrRevertClearTheMark)
{
    auto page = makeAuto<UserOption> (String ("GeneralOption"));
    auto counter = makeAuto<ChangeCounter> ();
    page->addObserver (counter);

    auto* element = new IntElement ("level");
    IntParam* level = element->parameter.get ();
    page->addElement (element);
    EXPECT_EQ (page->findParameter (CString ("level")), static_cast<IParameter*> (level));
    EXPECT_FALSE (page->isModified ());

    level->setValue (Variant (int64 (4)), false);
    EXPECT_EQ (counter->changes, 1);      // the parameter's change is the page's change
    EXPECT_TRUE (page->isModified ());
    page->apply ();
    EXPECT_FALSE (page->isModified ());
    EXPECT_EQ (element->applied, 4);

    level->setValue (Variant (int64 (7)), false);
    // The page's own mark is set as well, so revert has to clear both the element's difference and
    // this mark.
    page->setModified (true);
    page->revert ();
    EXPECT_FALSE (page->isModified ());
    EXPECT_EQ (level->getValue ().getInt (), 4);

    // A mark set by hand, with no element differing, still counts as modified until apply.
    page->setModified (true);
    EXPECT_TRUE (page->isModified ());
    page->apply ();
    EXPECT_FALSE (page->isModified ());
    page->removeObserver (counter);
}

// With no theme, a page that has a form name still makes no view and has no icon.
TEST (UserOption, NoViewOrIconWithoutTheme)
{
    auto page = makeAuto<UserOption> (String ("GeneralOption"));
    page->setFormName (CString ("GeneralOptionForm"));
    EXPECT_EQ (page->createView (CString ("Options"), Variant (), Rect ()), nullptr);
    EXPECT_EQ (page->getIcon (), nullptr);
}

/// The GUI module's classes registered, the option dialog's record empty, settings in a temporary tree.
class UserOptionManagerTest : public Testing::FileTestFolder
{
protected:
    AutoPtr<IOptionsDialogRecorder> recorder;

    void SetUp () override
    {
        FileTestFolder::SetUp ();
        // callGuiModuleMain (1) must answer 1 for the GUI classes to be registered; the options
        // dialog is then made by class through the plug-in manager.
        ASSERT_EQ (Testing::callGuiModuleMain (1), 1);
        void* object = nullptr;
        ASSERT_EQ (GetPlugInManager ()->createInstance (kOptionsDialogClass, IOptionsDialogRecorder::iid, &object),
                   kResultOk);
        // adopt takes over the reference that createInstance returned.
        recorder = adopt (static_cast<IOptionsDialogRecorder*> (object));
        // Cleared so that countRuns and the getRun indices start at 0 for this test.
        recorder->clearRuns ();
        Settings::instance ().removeSections ();
        Testing::nameSettings (String ("Options Test"));
    }
    void TearDown () override
    {
        recorder->clearRuns ();
        Settings::instance ().removeSections ();
        FileTestFolder::TearDown ();
    }

    // The file that the settings named in SetUp are written to under the temporary root; its
    // presence shows whether anything was saved.
    std::string settingsFile () const { return root + "/config/Veltaron/OXcontrolpanel/Options Test.settings"; }
};

// With no pages the dialog is not run and nothing is saved, yet the default list still answers its
// name and title.
TEST_F (UserOptionManagerTest, RunDialogWithoutPagesShowsNothingAndSavesNothing)
{
    auto manager = makeAuto<UserOptionManager> ();
    EXPECT_EQ (manager->getOptionList ().getName (), String ("UserOptions"));
    EXPECT_EQ (manager->getOptionList ().getTitle (), String ("Options"));
    manager->runDialog (nullptr, nullptr);
    EXPECT_EQ (recorder->countRuns (), 0);
    EXPECT_FALSE (present (settingsFile ()));
}

TEST_F (UserOptionManagerTest, RunDialogSelectsThePageAndTheChoiceOutlivesARestart)
{
    {
        auto manager = makeAuto<UserOptionManager> ();
        auto* other = new UserOptionList (String ("DeviceOptions"));
        other->addOption (new UserOption (String ("ClockOption")));
        other->addOption (new UserOption (String ("CommandEditorOption")));
        // The test releases its reference right after addList but uses the list below, so the
        // manager must keep a reference of its own.
        manager->addList (other);
        other->release ();
        UserOptionList* holder = nullptr;
        // The search covers every managed list and reports the list holding the page through the
        // out parameter.
        IUserOption* page = manager->findOption (String ("CommandEditorOption"), &holder);
        ASSERT_NE (page, nullptr);
        EXPECT_EQ (holder, other);
        EXPECT_EQ (manager->findOption (String ("commandeditoroption")), nullptr);

        manager->getOptionList ().addOption (new UserOption (String ("GeneralOption")));
        // One answer is queued, so the first run is accepted and the second run, with none left,
        // is recorded as canceled.
        recorder->queueAnswer (kDialogAccepted);
        // A null list means the default list: index 0, two lists, and three pages in all (1 + 2).
        manager->runDialog (nullptr, manager->getOptionList ().getOption (0));
        manager->runDialog (holder, page);
        ASSERT_EQ (recorder->countRuns (), 2);
        OptionsDialogRecord run;
        ASSERT_TRUE (recorder->getRun (0, run));
        EXPECT_EQ (run.listCount, 2);
        EXPECT_EQ (run.pageCount, 3);
        EXPECT_EQ (run.index, 0);
        EXPECT_EQ (run.selectedPage, String ("GeneralOption"));
        EXPECT_EQ (run.result, kDialogAccepted);
        ASSERT_TRUE (recorder->getRun (1, run));
        EXPECT_EQ (run.index, 1);
        EXPECT_EQ (run.listName, String ("DeviceOptions"));
        EXPECT_EQ (run.selectedPage, String ("CommandEditorOption"));
        EXPECT_EQ (run.result, kDialogCanceled);
        EXPECT_TRUE (present (settingsFile ()));     // the dialog asked every settings object to save

        // A list that is not managed yet counts as the target and is shown after the others.
        auto* loose = new UserOptionList (String ("Loose"));
        loose->addOption (new UserOption (String ("LooseOption")));
        // The loose list makes the count 3 and sits at index 2.
        manager->runDialog (loose, nullptr);
        ASSERT_TRUE (recorder->getRun (2, run));
        EXPECT_EQ (run.listCount, 3);
        EXPECT_EQ (run.index, 2);
        loose->release ();

        manager->saveState ();      // what the terminator does before the tree ends
        ASSERT_TRUE (Settings::instance ().flush ());
    }
    // The next run reads the settings file back before the manager is made.
    Settings::instance ().removeSections ();
    // The sections are removed first, so only what restore reads from the file can bring
    // lastSelected back. It is GeneralOption from the accepted run, not the page chosen in the
    // canceled ones.
    ASSERT_TRUE (Settings::instance ().restore ());
    auto again = makeAuto<UserOptionManager> ();
    EXPECT_EQ (again->getOptionList ().getLastSelected (), String ("GeneralOption"));
    EXPECT_NE (readFile (settingsFile ()).find ("lastSelected=\"GeneralOption\""), std::string::npos);
}

TEST_F (UserOptionManagerTest, AMissingDialogClassLeavesTheCallWithoutEffect)
{
    auto manager = makeAuto<UserOptionManager> ();
    manager->getOptionList ().addOption (new UserOption (String ("GeneralOption")));
    // With the dialog class unregistered, runDialog records no run, remembers no page and writes
    // no settings file.
    ASSERT_EQ (GetPlugInManager ()->unregisterClass (kOptionsDialogClass), kResultOk);
    manager->runDialog (nullptr, manager->getOptionList ().getOption (0));
    EXPECT_EQ (recorder->countRuns (), 0);
    EXPECT_EQ (manager->getOptionList ().getLastSelected (), String ());
    EXPECT_FALSE (present (settingsFile ()));
    // Ending and restarting the GUI module registers its classes again, the dialog among them.
    Testing::callGuiModuleMain (2);
    Testing::callGuiModuleMain (1);
}

} // namespace
} // namespace Tyx

/*
 * Drives DialogBox against a recording dialog service that the fixture creates through the plug-in
 * manager. Each test starts the module, queues answers where needed, runs forms, string questions
 * or views, and then reads back the `DialogRecord` of each run by index. The runs show what
 * answers do when queued and when missing. A second test loads a theme from a temporary folder and
 * checks that the theme and string table current at each run reach the service. A last test calls
 * `TyxModuleMain` with 2, after which the box reports itself unavailable and records nothing.
 */
#include "app/components/CurrentTheme.h"
#include "app/gui/DialogBox.h"
#include "app/params/ParamContainer.h"
#include "core/url/Url.h"
#include "support/TempFolder.h"
#include "tyx/TextLib.h"
#include "tyx/gui/ITheme.h"
#include "tyx/gui/IThemeManager.h"
#include "tyx/translation/ITranslationTable.h"
#include "tyx/translation/TranslatedString.h"
#include "tyx/gui/DialogStyles.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Tyx {
namespace {

/// The module's classes registered; the dialog record reached through a service object of its own.
class DialogBoxTest : public ::testing::Test
{
protected:
    // Holds the reference handed back by `createInstance` and releases it when the fixture ends.
    AutoPtr<IDialogRecorder> recorder;

    void SetUp () override
    {
        // Each test begins by starting the module and expects 1 in return.
        ASSERT_EQ (TyxModuleMain (nullptr, 1), 1);
        void* object = nullptr;
        ASSERT_EQ (GetPlugInManager ()->createInstance (kDialogServiceClass, IDialogRecorder::iid, &object), kResultOk);
        // `adopt` takes over the reference `createInstance` returned instead of adding another.
        recorder = adopt (static_cast<IDialogRecorder*> (object));
        // Emptying the record first makes dialog indices in each test count from 0.
        recorder->clearDialogs ();
    }
    void TearDown () override
    {
        if (recorder)
            recorder->clearDialogs ();
    }

    // Uses EXPECT rather than ASSERT, so a missing index yields a default record and the test goes
    // on to report the field mismatches.
    DialogRecord dialog (int32 index)
    {
        DialogRecord record;
        EXPECT_TRUE (recorder->getDialog (index, record));
        return record;
    }
};

TEST_F (DialogBoxTest, FormsAndQuestionsTakeQueuedAnswersElseAreCancelled)
{
    // Answers are used in the order queued: the form takes the first, and the string question
    // takes the second along with its text.
    recorder->queueAnswer (kDialogAccepted, String ());
    recorder->queueAnswer (kDialogAccepted, String ("New Folder 2"));

    EXPECT_EQ (DialogBox ().runWithForm (CString ("RenameDialog"), nullptr, String ("Rename"), 0x42, 0x30000),
               kDialogAccepted);
    String text ("New Folder");
    EXPECT_TRUE (DialogBox ().askString (text, CString ("Name"), String ("New Folder"), CString ("NewFolder")));
    // The string that came with the accepted answer replaces the caller's text.
    EXPECT_EQ (text, String ("New Folder 2"));

    // Nothing queued: cancelled, and the text stays as it was.
    EXPECT_EQ (DialogBox ().runWithForm (CString ("RenameDialog"), nullptr, String ("Rename"), 0x42, 0x30000), 0);
    EXPECT_FALSE (DialogBox ().askString (text, CString ("Name"), String ("New Folder"), CString ("NewFolder")));
    EXPECT_EQ (text, String ("New Folder 2"));
    DialogBox ().runWithView (nullptr, 0x42, 0x40000);

    // Cancelled runs are recorded too, so the five entries are form, question, form, question and
    // view, and index 4 is the view.
    ASSERT_EQ (recorder->countDialogs (), 5);
    const DialogRecord form = dialog (0);
    EXPECT_EQ (form.kind, DialogRecord::kForm);
    EXPECT_EQ (form.name, "RenameDialog");
    EXPECT_EQ (form.style, 0x42);
    EXPECT_EQ (form.flags, 0x30000);
    const DialogRecord question = dialog (1);
    EXPECT_EQ (question.kind, DialogRecord::kString);
    EXPECT_EQ (question.name, "NewFolder");
    EXPECT_EQ (question.parameter, "Name");
    // The recorded text is the default passed to `askString`, not the answer that replaced it.
    EXPECT_EQ (question.text, String ("New Folder"));
    EXPECT_EQ (dialog (4).kind, DialogRecord::kView);
    EXPECT_EQ (dialog (4).flags, 0x40000);
}

// The service is handed the current theme and string table; a form is built from the theme, bound to the
// controller, and an unknown one is reported by the theme.
TEST_F (DialogBoxTest, FormsAreBuiltFromTheCurrentThemeWithTheCurrentStringTable)
{
    // Builds a theme folder whose theme.xml has a single form, RenameDialog, containing a textbox
    // named Name.
    Testing::TempFolder folder ("tyx-dialogs");
    std::filesystem::create_directory (folder.path ("Test.tyxtheme"));
    folder.write ("Test.tyxtheme/theme.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Theme name=\"Test\"><Forms>"
                  "<Form name=\"RenameDialog\" width=\"200\" height=\"80\">"
                  "<Control class=\"textbox\" name=\"Name\"/></Form></Forms></Theme>\n");
    Url location;
    location.fromPOSIXPath (folder.path ("Test.tyxtheme").c_str (), IUrl::kFolder);
    ITheme* loaded = nullptr;
    // `loadTheme` hands back a reference through `loaded`, and the next line adopts it.
    ASSERT_EQ (GetThemeManager ()->loadTheme (loaded, location, CString ("Test"), nullptr, nullptr), kResultOk);
    AutoPtr<ITheme> theme = adopt (loaded);
    AutoPtr<ITranslationTable> table = adopt (CreateTranslationTable ());
    // Set before the first two runs, so records 0 and 1 were made with a theme and a string table.
    setCurrentTheme (theme);
    setTranslationTable (table);

    ParamContainer controller;
    controller.addString (CString ("Name"), 1);
    DialogBox ().runWithForm (CString ("RenameDialog"), controller.asUnknown (), String ("Rename"), 0x42, 0x30000);
    // A form the theme does not have gives `formFound` false and one report on the theme.
    DialogBox ().runWithForm (CString ("NoSuchForm"), controller.asUnknown (), String (), 0x42, 0x30000);
    // Both are cleared before the third run, so record 2 has neither, and without a theme its form
    // is not found.
    setCurrentTheme (nullptr);
    clearTranslationTable ();
    DialogBox ().runWithForm (CString ("RenameDialog"), controller.asUnknown (), String (), 0x42, 0x30000);

    ASSERT_EQ (recorder->countDialogs (), 3);
    EXPECT_TRUE (dialog (0).hadTheme);
    EXPECT_TRUE (dialog (0).hadStringTable);
    EXPECT_TRUE (dialog (0).formFound);
    EXPECT_FALSE (dialog (1).formFound);
    // The controller has a string parameter named Name, so the form's textbox binds without a
    // report. The single report is the unknown form.
    EXPECT_EQ (theme->countReports (), 1);              // the unknown form; "Name" was bound
    EXPECT_FALSE (dialog (2).hadTheme);
    EXPECT_FALSE (dialog (2).hadStringTable);
    EXPECT_FALSE (dialog (2).formFound);
}

TEST_F (DialogBoxTest, WithoutTheServiceNothingIsShownAndEverythingIsCancelled)
{
    ASSERT_EQ (TyxModuleMain (nullptr, 2), 1);
    {
        DialogBox box;
        EXPECT_FALSE (box.isAvailable ());
        EXPECT_EQ (box.runWithForm (CString ("RenameDialog"), nullptr, String (), 0x42, 0x30000), 0);
        String text ("kept");
        EXPECT_FALSE (box.askString (text, CString ("Name"), String (), CString ("NewFolder")));
        EXPECT_EQ (text, String ("kept"));
        box.runWithView (nullptr, 0x42, 0);
    }
    // Restarts the module with 1 so TearDown and later tests have the service. The count of 0
    // shows nothing was recorded while it was unavailable.
    ASSERT_EQ (TyxModuleMain (nullptr, 1), 1);
    EXPECT_EQ (recorder->countDialogs (), 0);
}

} // namespace
} // namespace Tyx

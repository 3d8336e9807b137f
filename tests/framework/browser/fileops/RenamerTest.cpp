/*
 * Drives FileRenamer through its rename dialog with a scripted user and checks the files left on
 * disk, the alerts raised and the names the dialog showed. Each test queues one dialog answer per
 * scripted action through rename. RenameUser is installed as the dialog hook in SetUp; as each
 * dialog opens it reads the "Name" field and then runs the next action on the form. The theme
 * supplies a form named "RenameDialog" with a "Name" text box and a "Show Extension" check box,
 * and the actions find both by parameter name. Every test starts from a folder holding an "Album"
 * subfolder and a "Song.WAV" file.
 */
#include "framework/browser/BrowserTestSupport.h"
#include "browser/fileops/FileRenamer.h"

#include "tyx/app/params/IParameter.h"
#include "tyx/gui/IFormControl.h"
#include "tyx/gui/IView.h"
#include "tyx/gui/ViewAttributes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

/// The user in the rename form: each opening of the dialog runs the next action on the form's controls.
struct RenameUser : IDialogHook
{
    // One entry per dialog opening, run in order. Once the entries run out, further openings only
    // record the shown name.
    std::vector<std::function<void (IView*)>> actions;
    std::vector<std::string> shownNames;            ///< what the "Name" field held as the dialog opened
    // Index of the next action to run. rename resets it to zero so that each run starts from the
    // first action.
    size_t next = 0;

    void onDialogOpen (IView* view, const DialogRecord&) override
    {
        String shown;
        // The field is read before the action runs, so shownNames records what the renamer put
        // there, not what the action typed.
        if (IParameter* name = control (view, "Name"))
            name->toString (shown);
        shownNames.push_back (MutableCString (shown).str ());
        if (next < actions.size ())
            actions[next++] (view);
    }

    /// The parameter the form bound to the control of that name, or null.
    static IParameter* control (IView* view, const char* name)
    {
        if (!view)
            return nullptr;
        // Only direct children are searched, and the first form control whose parameter name
        // matches exactly wins.
        for (int32 i = 0; i < view->getChildren ().count (); i++)
        {
            IView* child = view->getChildren ().getAt (i);
            UnknownPtr<IFormControl> formControl (child);
            String controlName;
            if (formControl)
                formControl->getParameterName (controlName);
            if (formControl && controlName == String (name))
                return formControl->getParameter ();
        }
        return nullptr;
    }

    /// An action that types the text into "Name".
    static std::function<void (IView*)> type (const char* text)
    {
        // The lambda keeps the pointer, not a copy of the text, so the text must outlive the
        // action; the tests pass string literals.
        return [text] (IView* view) {
            String entry;
            entry.appendCString (Encoding::kUTF8, text);
            // If the form has no "Name" control, the action does nothing.
            if (IParameter* name = control (view, "Name"))
                name->setValue (Variant (entry), true);
        };
    }
};

class RenamerTest : public BrowserTest
{
protected:
    void SetUp () override
    {
        BrowserTest::SetUp ();
        // The renamer's dialog is built from this form, so the control names must match those the
        // actions look up.
        useTheme ("<Forms><Form name=\"RenameDialog\" width=\"200\" height=\"80\">"
                  "<Control class=\"textbox\" name=\"Name\"/><Control class=\"checkbox\" name=\"Show Extension\"/>"
                  "</Form></Forms>");
        std::filesystem::create_directories (work ("folder/Album"));
        writeFile (work ("folder/Song.WAV"), "song");
        // TearDown removes the hook before the base tear down, so the dialog service keeps no
        // pointer to user.
        dialogs->setDialogHook (&user);
    }
    void TearDown () override
    {
        dialogs->setDialogHook (nullptr);
        BrowserTest::TearDown ();
    }

    /// Runs the renamer with the user's actions, each dialog accepted unless cancel is set for the last.
    bool rename (FileRenamer& renamer, std::vector<std::function<void (IView*)>> actions, bool cancelLast = false)
    {
        for (size_t i = 0; i < actions.size (); i++)
            dialogs->queueAnswer (cancelLast && i + 1 == actions.size () ? 0 : kDialogAccepted, String ());
        user.actions = std::move (actions);
        user.next = 0;
        // The result is the renamer's own answer; the tests expect false both for a cancel and for
        // a name left unchanged.
        return renamer.runDialog (String ("Rename File"));
    }

    RenameUser user;
};

TEST_F (RenamerTest, NewNamesStayInTheFolderAndKeepTheExtensionWhenHidden)
{
    struct Case
    {
        const char* name;
        const char* typed;
        bool switchOn;
        const char* listing;
    };
    // Each row types a name into the field for "Song.WAV" and gives the folder listing expected
    // afterwards, with names separated by a space.
    const Case cases[] = {
        {"the old extension in lower case", "Take 2", false, "Album Take 2.wav"},
        {"not doubled", "Take 2.wav", false, "Album Take 2.wav"},
        {"blanks trimmed", "  Take 3  ", false, "Album Take 3.wav"},
        {"a slash is no folder", "a/b", false, "Album a_b.wav"},
        {"the switch shows the extension", "Song.aif", true, "Album Song.aif"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The folder is rebuilt for each row, so one row's rename does not change the next row's
        // starting file.
        std::filesystem::remove_all (work ("folder"));
        std::filesystem::create_directories (work ("folder/Album"));
        writeFile (work ("folder/Song.WAV"), "song");
        FileRenamer renamer (fileUrl (work ("folder/Song.WAV")), true);
        auto act = RenameUser::type (c.typed);
        std::function<void (IView*)> action = act;
        // For the switch row, the switch is turned on first and the name typed after, so the typed
        // text replaces whatever the switch put into the field.
        if (c.switchOn)
            action = [act] (IView* view) {
                RenameUser::control (view, "Show Extension")->setValue (Variant (int64 (1)), true);
                act (view);
            };
        EXPECT_TRUE (rename (renamer, {action}));
        EXPECT_EQ (listing (work ("folder")), c.listing);
        EXPECT_EQ (listing (work ("")), "folder");      // nothing appears outside the folder
        // With the switch off, the field shows the name without its extension, as "Song" for
        // "Song.WAV".
        EXPECT_EQ (user.shownNames.front (), "Song");
        // Cleared so that front() reads the dialog of the next row; user lives on across the loop.
        user.shownNames.clear ();
    }
}

TEST_F (RenamerTest, TheSwitchEditsTheFieldAndAnUnchangedNameCancels)
{
    writeFile (work ("folder/Mix.wav"), "mix");
    String shownOn;
    // Turns the switch on and records the field right after, so the test sees what the switch did
    // to the name without any typing.
    auto switchOnOnly = [&] (IView* view) {
        RenameUser::control (view, "Show Extension")->setValue (Variant (int64 (1)), true);
        RenameUser::control (view, "Name")->toString (shownOn);
    };
    FileRenamer unchanged (fileUrl (work ("folder/Mix.wav")), true);
    EXPECT_FALSE (rename (unchanged, {switchOnOnly}));      // "Mix.wav" left as shown: the old name now
    EXPECT_EQ (shownOn, String ("Mix.wav"));

    // The switch shows an extension in lower case: confirming it unchanged renames to that case.
    FileRenamer upper (fileUrl (work ("folder/Song.WAV")), true);
    EXPECT_TRUE (rename (upper, {switchOnOnly}));
    EXPECT_EQ (shownOn, String ("Song.wav"));
    // Mix.wav is untouched, and Song.WAV has become Song.wav, a name differing only in case.
    EXPECT_EQ (listing (work ("folder")), "Album Mix.wav Song.wav");
    // Two dialogs: one per rename call, since each call queued a single action.
    EXPECT_EQ (dialogs->countDialogs (), 2);
}

TEST_F (RenamerTest, ATakenNameWarnsAndAsksAgain)
{
    writeFile (work ("folder/Taken.wav"), "other");
    FileRenamer renamer (fileUrl (work ("folder/Song.WAV")), false);
    // The first entry names a taken file and is warned, so the dialog opens again. The second
    // opening types only blanks and is cancelled, so runDialog answers false.
    EXPECT_FALSE (rename (renamer, {RenameUser::type ("Taken"), RenameUser::type ("   ")}, true));
    ASSERT_EQ (GetAlertService ()->countAlerts (), 1);
    EXPECT_EQ (alert (0).text, String ("A file with this name already exists."));
    EXPECT_EQ (alert (0).kind, kAlertWarning);
    ASSERT_EQ (user.shownNames.size (), 2u);
    EXPECT_EQ (user.shownNames[1], "Taken");             // shown again with the entered name
    // Neither file moved, and the taken file still holds its own content.
    EXPECT_EQ (listing (work ("folder")), "Album Song.WAV Taken.wav");
    EXPECT_EQ (readFile (work ("folder/Taken.wav")), "other");
}

TEST_F (RenamerTest, FoldersHaveTheirOwnTextsAndDotsStayInside)
{
    writeFile (work ("folder/Other"), "x");
    FileRenamer renamer (fileUrl (work ("folder/Album"), IUrl::kFolder), false);
    // The first entry names a file that exists, which counts as taken for a folder as well, so the
    // dialog opens again. The second entry is accepted.
    EXPECT_TRUE (rename (renamer, {RenameUser::type ("Other"), RenameUser::type ("..")}));
    EXPECT_EQ (alert (0).text, String ("A folder with this name already exists."));
    // Only "folder" at the top and no "Album" inside it: the renamed folder did not move up out of
    // "folder".
    EXPECT_EQ (listing (work ("")), "folder");
    EXPECT_TRUE (std::filesystem::is_directory (work ("folder")));
    EXPECT_EQ (listing (work ("folder")).find ("Album"), std::string::npos);

    // A name taken after the question: the rename fails, nothing is replaced.
    struct TakesTheName : FileRenamer
    {
        using FileRenamer::FileRenamer;
        // Answering false skips the check made before the rename, so the rename itself meets the
        // existing "Song.wav".
        bool nameExists (const String&) override { return false; }
    };
    writeFile (work ("folder/Song.wav"), "taken");
    TakesTheName late (fileUrl (work ("folder/Song.WAV")), false);
    GetAlertService ()->clearAlerts ();
    EXPECT_FALSE (rename (late, {RenameUser::type ("Song.wav")}));
    EXPECT_EQ (readFile (work ("folder/Song.wav")), "taken");
    EXPECT_EQ (readFile (work ("folder/Song.WAV")), "song");
    ASSERT_EQ (GetAlertService ()->countAlerts (), 1);
    // The alert text must start with this sentence; anything after it is not checked.
    EXPECT_EQ (alert (0).text.index (String ("Could not rename this file.")), 0);
    // The test expects two release announcements and no file creation from the failed rename.
    EXPECT_EQ (announcements->count ("ReleaseFile"), 2);
    EXPECT_EQ (announcements->count ("FileCreated"), 0);
}

} // namespace

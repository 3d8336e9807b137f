#include "tests/controlpanel/app/library/LibraryFixture.h"

#include "controlpanel/app/library/CMFileRenamer.h"

#include "tyx/app/params/IParameter.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/DialogStyles.h"
#include "tyx/gui/IAlertService.h"
#include "tyx/gui/IDialogService.h"
#include "tyx/gui/IFormControl.h"
#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace Veltaron::Testing {

class LibraryFilesTest : public LibraryFixture
{
protected:
    void SetUp () override
    {
        LibraryFixture::SetUp ();
        if (HasFatalFailure ())
            return;
        folder = work ("Scene");
        std::filesystem::create_directories (folder);
        files = Tyx::makeAuto<FolderList> ();
        Tyx::Url url;
        url.fromPOSIXPath (folder.c_str (), Tyx::IUrl::kFolder);
        files->focusFolder (url, true);
    }

    Tyx::Url fileUrl (const std::string& name) const
    {
        Tyx::Url url;
        url.fromPOSIXPath ((folder + "/" + name).c_str (), Tyx::IUrl::kFile);
        return url;
    }

    std::string folder;
    Tyx::AutoPtr<FolderList> files;
};

TEST_F (LibraryFilesTest, ARenamedPresetsDocumentTakesItsNewNameAndNothingElseChanges)
{
    // Only the root's "name" changes: the user's comments, element texts and layout stay byte for byte.
    const std::string scene = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- mine -->\n<document name=\"scene\">\n"
                              "  <note>keep this text</note>\n  <PGROUPPARENT name=\"XParamGroupContainer\"/>\n</document>\n";
    const std::string factory = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<document\tid='7' name = 'old'>\r\n"
                                "\t<PGROUP name=\"keshpreset\"/>\r\n</document>\r\n";
    const std::string untitled = "<document><!-- c --><x>t</x></document>";
    const std::string latin = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><document name=\"latin\"/>";
    const std::string settings = "<?xml version=\"1.0\"?>\r\n<settings name=\"keep\"/>\r\n";
    writeFile (folder + "/scene.xml", scene);
    writeFile (folder + "/factory.xml", factory);
    writeFile (folder + "/untitled.xml", untitled);
    writeFile (folder + "/latin.xml", latin);
    writeFile (folder + "/other.xml", settings);
    writeFile (folder + "/broken.xml", "<document name=\"broken\">");
    writeFile (folder + "/long.xml", scene);
    writeFile (folder + "/odd.xml", untitled);
    writeFile (folder + "/oddlatin.xml", latin);
    // 236 bytes before ".xml": the temporary name of the title's atomic replace would pass NAME_MAX.
    const std::string longName = std::string (230, 'L') + "\xE2\x82\xAC" "end";
    const std::string longFile = longName + ".xml";

    struct Case
    {
        const char* from;
        const char* typed;
        const char* to;
        std::string expected;       ///< empty: the file's bytes stay as they were
    };
    const Case cases[] = {
        {"scene.xml", "Live", "Live.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- mine -->\n<document name=\"Live\">\n"
         "  <note>keep this text</note>\n  <PGROUPPARENT name=\"XParamGroupContainer\"/>\n</document>\n"},
        {"factory.xml", "Tom & Jerry's", "Tom & Jerry's.xml",
         "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<document\tid='7' name = 'Tom &amp; Jerry&apos;s'>\r\n"
         "\t<PGROUP name=\"keshpreset\"/>\r\n</document>\r\n"},
        {"untitled.xml", "Gr\xC3\xBC\xC3\x9F" "e", "Gr\xC3\xBC\xC3\x9F" "e.xml",
         "<document name=\"Gr\xC3\xBC\xC3\x9F" "e\"><!-- c --><x>t</x></document>"},
        // In another encoding the title goes in as character references, which mean the same there.
        {"latin.xml", "Gr\xC3\xBC\xC3\x9F" "e2", "Gr\xC3\xBC\xC3\x9F" "e2.xml",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><document name=\"Gr&#252;&#223;e2\"/>"},
        {"other.xml", "Other", "Other.xml", ""},
        {"broken.xml", "Fixed", "Fixed.xml", ""},
        {"long.xml", longName.c_str (), longFile.c_str (),
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- mine -->\n<document name=\"" + longName + "\">\n"
         "  <note>keep this text</note>\n  <PGROUPPARENT name=\"XParamGroupContainer\"/>\n</document>\n"},
        // The noncharacters are no XML characters, raw or as references: the title takes U+FFFD for them.
        {"odd.xml", "a\xEF\xBF\xBE" "b\xEF\xBF\xBF", "a\xEF\xBF\xBE" "b\xEF\xBF\xBF.xml",
         "<document name=\"a\xEF\xBF\xBD" "b\xEF\xBF\xBD\"><!-- c --><x>t</x></document>"},
        {"oddlatin.xml", "c\xEF\xBF\xBE", "c\xEF\xBF\xBE.xml",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><document name=\"c&#65533;\"/>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.from);
        const std::string before = readFile (folder + "/" + c.from);
        const int refreshes = files->refreshes;
        CMFileRenamer renamer (fileUrl (c.from), files);
        Tyx::String typed;
        typed.appendCString (Tyx::Encoding::kUTF8, c.typed);
        EXPECT_TRUE (renamer.performRename (typed));
        EXPECT_FALSE (present (folder + "/" + c.from));
        ASSERT_TRUE (present (folder + "/" + c.to));
        if (!c.expected.empty ())
        {
            EXPECT_EQ (readFile (folder + "/" + c.to), c.expected);
            EXPECT_EQ (files->refreshes, refreshes + 1);
            EXPECT_TRUE (readRoot (folder + "/" + c.to)) << "the retitled document no longer reads";
        }
        else
        {
            EXPECT_EQ (readFile (folder + "/" + c.to), before);
            EXPECT_EQ (files->refreshes, refreshes);
        }
    }
}

TEST_F (LibraryFilesTest, ATitleThatCannotBeWrittenIsSaidAndTheDocumentStaysWhole)
{
    const std::string scene = "<document name=\"scene\">" + std::string (4000, ' ') + "</document>";
    writeFile (folder + "/scene.xml", scene);
    ::GetAlertService ()->clearAlerts ();
    const int refreshes = files->refreshes;
    CMFileRenamer renamer (fileUrl ("scene.xml"), files);
    {
        // A file size limit makes the write fail the way a full disk does; the rename itself writes nothing.
        Tyx::Testing::FileSizeLimit limit (1024);
        ASSERT_TRUE (limit.isSet ());
        EXPECT_TRUE (renamer.performRename (Tyx::String ("Live")));
        limit.lift ();
    }
    EXPECT_EQ (readFile (folder + "/Live.xml"), scene);
    EXPECT_EQ (filesIn (folder), std::vector<std::string> {"Live.xml"});       // no temporary file left
    EXPECT_EQ (files->refreshes, refreshes);
    const auto shown = alerts ();
    ASSERT_EQ (shown.size (), 1u);
    EXPECT_EQ (shown[0].second.rfind (CMFileRenamer::kTitleNotWritten, 0), 0u) << shown[0].second;
}

TEST_F (LibraryFilesTest, ALinkedPresetIsRenamedAndItsTargetOutsideTheLibraryStaysUntouched)
{
    const std::string outside = work ("outside.xml");
    const std::string shared = "<document name=\"shared\"><!-- theirs --></document>";
    writeFile (outside, shared);
    std::filesystem::create_symlink (outside, folder + "/shared.xml");

    CMFileRenamer renamer (fileUrl ("shared.xml"), files);
    EXPECT_TRUE (renamer.performRename (Tyx::String ("Mine")));
    EXPECT_TRUE (std::filesystem::is_symlink (folder + "/Mine.xml"));
    EXPECT_FALSE (std::filesystem::exists (std::filesystem::symlink_status (folder + "/shared.xml")));
    EXPECT_EQ (readFile (outside), shared);
}

TEST_F (LibraryFilesTest, AFileWithoutExtensionKeepsNoneAndATakenNameIsRefused)
{
    writeFile (folder + "/notes", "<document name=\"notes\"/>");
    writeFile (folder + "/Taken.xml", "<document name=\"Taken\"/>");
    writeFile (folder + "/mine.xml", "<document name=\"mine\"/>");
    CMFileRenamer plain (fileUrl ("notes"), files);
    EXPECT_TRUE (plain.performRename (Tyx::String ("Memo")));
    ASSERT_TRUE (present (folder + "/Memo"));
    EXPECT_EQ (readRoot (folder + "/Memo")->getAttributeCString ("name").str (), std::string ("Memo"));

    // A name taken meanwhile: nothing is replaced, the document keeps its title.
    CMFileRenamer taken (fileUrl ("mine.xml"), files);
    EXPECT_FALSE (taken.performRename (Tyx::String ("Taken")));
    EXPECT_EQ (readFile (folder + "/Taken.xml"), "<document name=\"Taken\"/>");
    EXPECT_EQ (readFile (folder + "/mine.xml"), "<document name=\"mine\"/>");
}

TEST_F (LibraryFilesTest, TheProductsRenameDialogRunsTheRename)
{
    writeFile (folder + "/scene.xml", "<document name=\"scene\"/>");
    RenameTyping user;
    user.text = "Live";
    Tyx::AutoPtr<Tyx::IDialogRecorder> dialogs = acceptTyping (user);
    ASSERT_TRUE (dialogs);
    CMFileRenamer renamer (fileUrl ("scene.xml"), files);
    EXPECT_TRUE (renamer.runDialog (Tyx::String ("Rename")));
    dialogs->clearDialogs ();
    EXPECT_TRUE (user.typed);
    EXPECT_EQ (readRoot (folder + "/Live.xml")->getAttributeCString ("name").str (), std::string ("Live"));
}

TEST_F (LibraryFilesTest, DeletionAsksRemovesInOrderAndStopsAtTheFirstFailure)
{
    for (const char* name : {"a.xml", "b.xml", "c.xml"})
        writeFile (folder + "/" + name, name);
    files->refreshList ();
    std::vector<Tyx::Url> selected {fileUrl ("a.xml"), fileUrl ("b.xml"), fileUrl ("c.xml")};

    ::GetAlertService ()->queueAnswer (Tyx::kAnswerNo);
    EXPECT_EQ (LibraryFileRemover::removeFiles (selected, files), LibraryFileRemover::kDeclined);
    EXPECT_EQ (filesIn (folder), (std::vector<std::string> {"a.xml", "b.xml", "c.xml"}));

    // The second went meanwhile: the first is removed, the third stays, the list is left as it was.
    std::filesystem::remove (folder + "/b.xml");
    const int refreshes = files->refreshes;
    ::GetAlertService ()->queueAnswer (Tyx::kAnswerYes);
    EXPECT_EQ (LibraryFileRemover::removeFiles (selected, files), LibraryFileRemover::kFailed);
    EXPECT_EQ (filesIn (folder), std::vector<std::string> {"c.xml"});
    EXPECT_EQ (files->refreshes, refreshes);
    const auto shown = alerts ();
    ASSERT_EQ (shown.size (), 3u);
    EXPECT_EQ (shown[0].second, LibraryFileRemover::kDeleteQuestion);
    EXPECT_EQ (shown[2].second, LibraryFileRemover::kDeleteFailed);

    ::GetAlertService ()->queueAnswer (Tyx::kAnswerYes);
    EXPECT_EQ (LibraryFileRemover::removeFiles ({fileUrl ("c.xml")}, files), LibraryFileRemover::kRemoved);
    EXPECT_TRUE (filesIn (folder).empty ());
    EXPECT_EQ (files->refreshes, refreshes + 1);
}

TEST_F (LibraryFilesTest, ThePanelsDeleteButtonHandsTheCommandToTheList)
{
    ASSERT_NE (makeLibraryMixer (), nullptr);
    std::filesystem::remove_all (folderOf ("Scene"));
    std::filesystem::create_directories (folderOf ("Scene"));
    writeFile (folderOf ("Scene") + "/one.xml", "1");
    writeFile (folderOf ("Scene") + "/two.xml", "2");
    list->refreshList ();
    ASSERT_TRUE (list->select ({"two.xml"}));
    ::GetAlertService ()->queueAnswer (Tyx::kAnswerYes);
    press ("localdelete");
    EXPECT_EQ (list->commands, std::vector<std::string> {"Edit/Delete"});
    EXPECT_EQ (filesIn (folderOf ("Scene")), std::vector<std::string> {"one.xml"});
    // A second press is a new command.
    list->refreshList ();
    ASSERT_TRUE (list->select ({"one.xml"}));
    ::GetAlertService ()->queueAnswer (Tyx::kAnswerNo);
    press ("localdelete");
    EXPECT_EQ (list->commands.size (), 2u);
    EXPECT_EQ (filesIn (folderOf ("Scene")), std::vector<std::string> {"one.xml"});
}

} // namespace Veltaron::Testing

/*
 * Tests the program's own file browser behind the library panel. SetUp clears the browser creator
 * before building the mixer, then reaches the browser's list model and its item view. The helpers
 * read row titles through the model and change the selection through the view. Tests cover titles
 * without extensions, how the view's selection drives overwriting and deleting, which drags are
 * accepted, which items get a renamer, and a list that keeps its place when a folder above it is
 * rebuilt after a file-system signal.
 */
#include "tests/controlpanel/app/library/LibraryFixture.h"

#include "controlpanel/app/library/CMFileBrowserModel.h"
#include "controlpanel/app/library/CMFileRenamer.h"
#include "controlpanel/app/library/YVMFileBrowser.h"

#include "app/dragdrop/NullDragHandler.h"
#include "browser/filenodes/FileNode.h"
#include "core/containers/UnknownList.h"
#include "core/messages/SignalSource.h"
#include "core/objects/Message.h"
#include "tyx/gui/DialogStyles.h"
#include "tests/support/DraggedFiles.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IAlertService.h"
#include "tyx/gui/IItemView.h"

#include <gtest/gtest.h>

namespace Veltaron::Testing {

/// The panel with the program's own file list.
class YVMFileBrowserTest : public LibraryFixture
{
protected:
    void SetUp () override
    {
        LibraryFixture::SetUp ();
        // Stops when the fixture's own setup already failed, so the steps below never run on a
        // half-built fixture.
        if (HasFatalFailure ())
            return;
        // Cleared before the mixer is made, so the browser the panel builds is expected to be a
        // YVMFileBrowser, which the dynamic_cast checks.
        YVMBrowserComponent::setBrowserCreator (nullptr);      // the program's own
        mixer = makeLibraryMixer ();
        ASSERT_NE (mixer, nullptr);
        files = dynamic_cast<YVMFileBrowser*> (library->getBrowser ());
        ASSERT_NE (files, nullptr);
        model = files->getFileListModel ();
        ASSERT_NE (model, nullptr);
        view = model->getItemView ();
        ASSERT_NE (view, nullptr);
    }

    std::vector<std::string> titles ()
    {
        std::vector<std::string> result;
        // Reads the title of column 0 in every row, in the model's row order.
        for (Tyx::int32 i = 0; i < model->countItems (); i++)
        {
            Tyx::String title;
            model->getItemTitle (title, Tyx::ItemIndex {0, i});
            result.push_back (Tyx::MutableCString (title).str ());
        }
        return result;
    }

    Tyx::int32 rowOf (const char* title)
    {
        const std::vector<std::string> listed = titles ();
        // Gives countItems () when the title is missing, so tests check presence by comparing
        // against countItems.
        return Tyx::int32 (std::find (listed.begin (), listed.end (), title) - listed.begin ());
    }

    void selectOnly (const std::vector<const char*>& listed)
    {
        // Every row is deselected first so that only the listed titles end up selected; a missing
        // title would name row countItems.
        for (Tyx::int32 i = 0; i < model->countItems (); i++)
            view->selectItem (Tyx::ItemIndex {0, i}, false);
        for (const char* title : listed)
            view->selectItem (Tyx::ItemIndex {0, rowOf (title)}, true);
    }

    OrvantixComponent* mixer = nullptr;
    YVMFileBrowser* files = nullptr;
    CMFileBrowserModel* model = nullptr;
    Tyx::IItemView* view = nullptr;
};

TEST_F (YVMFileBrowserTest, TheListShowsTheTabsFolderWithTitlesWithoutExtensions)
{
    EXPECT_EQ (titles (), std::vector<std::string> {"ResetScene"});
    press ("localadd");
    EXPECT_EQ (titles (), (std::vector<std::string> {"ResetScene", "scene"}));
    showTab (2);
    // The FX tab lists the 30 factory presets, REV_Arena among them.
    EXPECT_EQ (model->countItems (), 30);
    EXPECT_NE (rowOf ("REV_Arena"), model->countItems ());
    // The columns the list view took.
    ASSERT_NE (view, nullptr);
}

TEST_F (YVMFileBrowserTest, TheViewsSelectionDecidesTheOverwriteAndTheDeletion)
{
    press ("localadd");
    ASSERT_NE (rowOf ("scene"), model->countItems ());
    selectOnly ({"scene"});
    Tyx::IParameter* level = mixer->getChannel (0)->findParameter ("level");
    level->setValue (Tyx::Variant (0.25), true);
    ::GetAlertService ()->queueAnswer (Tyx::kAnswerYes);
    // With one file selected, Yes overwrites it, so no third title appears.
    press ("localadd");
    EXPECT_EQ (titles (), (std::vector<std::string> {"ResetScene", "scene"}));

    selectOnly ({"scene", "ResetScene"});
    ::GetAlertService ()->queueAnswer (Tyx::kAnswerYes);
    // Both selected files are deleted after Yes, leaving the list and the scene folder empty.
    press ("localdelete");
    EXPECT_TRUE (titles ().empty ());
    EXPECT_TRUE (filesIn (folderOf ("Scene")).empty ());
}

TEST_F (YVMFileBrowserTest, ADragFromTheListIsRefusedAndAFileFromElsewhereIsCopiedIn)
{
    std::filesystem::create_directories (work ("drop"));
    writeFile (work ("drop/Live.xml"), "<document name=\"Live\"/>");
    // What the file drag handlers do not take: from the list itself it is refused, from elsewhere it comes in.
    Tyx::AutoPtr<Tyx::IDragOperation> own = Tyx::Testing::dragOfFiles ({});
    auto item = Tyx::makeAuto<Tyx::Object> ();
    own->addItem (item->asUnknown ());
    // A drag whose source is the list's own view is refused and given a NullDragHandler; the same
    // item from elsewhere is accepted with no handler set.
    own->setSource (view);
    EXPECT_FALSE (files->canInsertData (nullptr, own, own, nullptr));
    EXPECT_NE (Tyx::unknownCast<Tyx::NullDragHandler> (own->getDragHandler ()), nullptr);
    Tyx::AutoPtr<Tyx::IDragOperation> foreign = Tyx::Testing::dragOfFiles ({});
    foreign->addItem (item->asUnknown ());
    EXPECT_TRUE (files->canInsertData (nullptr, foreign, foreign, nullptr));
    EXPECT_EQ (foreign->getDragHandler (), nullptr);

    Tyx::AutoPtr<Tyx::IDragOperation> other = Tyx::Testing::dragOfFiles ({work ("drop/Live.xml")});
    EXPECT_TRUE (files->canInsertData (nullptr, other, other, nullptr));
    // A drag of a real file copies it into the focused scene folder, and the list then shows it.
    files->insertData (nullptr, other, other);
    EXPECT_EQ (readFile (folderOf ("Scene") + "/Live.xml"), "<document name=\"Live\"/>");
    EXPECT_NE (rowOf ("Live"), model->countItems ());
}

TEST_F (YVMFileBrowserTest, FilesGetTheLibraryRenamerAndFoldersNone)
{
    std::filesystem::create_directories (folderOf ("Scene") + "/Sets");
    library->refreshList ();
    Tyx::BrowserNode* folder = model->getItem (rowOf ("Sets"));
    Tyx::BrowserNode* file = model->getItem (rowOf ("ResetScene"));
    ASSERT_NE (folder, nullptr);
    ASSERT_NE (file, nullptr);
    // A folder row gets no renamer; a file row gets one whose rename also sets the document's name
    // attribute.
    Tyx::AutoPtr<Tyx::FileRenamer> none = Tyx::adopt (files->createRenamer (folder));
    EXPECT_EQ (none, nullptr);
    Tyx::AutoPtr<Tyx::FileRenamer> renamer = Tyx::adopt (files->createRenamer (file));
    ASSERT_NE (renamer, nullptr);
    EXPECT_TRUE (renamer->performRename (Tyx::String ("Reset")));
    EXPECT_EQ (readRoot (folderOf ("Scene") + "/Reset.xml")->getAttributeCString ("name").str (), std::string ("Reset"));
    EXPECT_NE (rowOf ("Reset"), model->countItems ());
}

// The list keeps a folder two levels below a library folder. A file created in the library folder rebuilds that
// folder, and with it the folder in between: the list then shows the rebuilt folder, and "Rename File" on one of
// its rows reaches the library's renamer (which keeps the document's name) through the rebuilt folders.
TEST_F (YVMFileBrowserTest, AListWhoseFolderWasRebuiltAboveShowsTheRebuiltOne)
{
    const std::string nested = folderOf ("Scene") + "/Sets/Live";
    std::filesystem::create_directories (nested);
    writeFile (nested + "/song.xml", "<document name=\"song\"/>");
    // Lists the scene folder once so there is a node tree to descend into.
    files->refreshList ();      // the scene folder, listed before its sub folders were made
    Tyx::Url nestedUrl;
    nestedUrl.fromPOSIXPath (nested.c_str (), Tyx::IUrl::kFolder);
    // Focuses the nested folder, and the next refresh lists only song.
    files->focusFolder (nestedUrl, true);
    files->refreshList ();
    ASSERT_EQ (titles (), std::vector<std::string> {"song"});

    writeFile (folderOf ("Scene") + "/new.xml", "<document name=\"new\"/>");
    Tyx::AutoPtr<Tyx::Url> created = Tyx::makeAuto<Tyx::Url> ();
    created->fromPOSIXPath ((folderOf ("Scene") + "/new.xml").c_str (), Tyx::IUrl::kFile);
    Tyx::AutoPtr<Tyx::ISubject> fileSystem = Tyx::adopt (Tyx::lookupChannel ("Tyx.FileSystem"));
    ASSERT_TRUE (fileSystem);
    // The message carries the created file's Url as its argument and is posted on the file-system
    // channel, which leads the browser to rebuild the scene folder.
    Tyx::Message message (Tyx::CString ("FileCreated"), Tyx::Variant (created->asUnknown ()));
    fileSystem->signal (message);

    ASSERT_NE (model->getFolder (), nullptr);
    // Following the listed folder's hosts upward ends at the browser itself, so the rebuilt chain
    // is attached all the way to the top.
    EXPECT_EQ (model->getFolder ()->getHost (), static_cast<Tyx::INodeHost*> (files));  // reaches the top
    ASSERT_EQ (titles (), std::vector<std::string> {"song"});
    // The browser's focus is the listed folder too: the list read again (as after a save) stays on it.
    EXPECT_EQ (files->getFocusNode (), model->getFolder ());
    files->refreshList ();
    ASSERT_EQ (titles (), std::vector<std::string> {"song"});

    // Supplies "tune" to the rename dialog when it opens, and records that typing happened.
    RenameTyping user;
    user.text = "tune";
    Tyx::AutoPtr<Tyx::IDialogRecorder> dialogs = acceptTyping (user);
    ASSERT_TRUE (dialogs);
    Tyx::CommandMsg rename;
    rename.category = Tyx::CString ("Browser");
    rename.name = Tyx::CString ("Rename File");
    auto selection = Tyx::makeAuto<Tyx::UnknownList> ();
    selection->add (model->getItem (0)->asUnknown (), true);
    // Row 0 is the only row (song), passed both as the item and as the selection.
    EXPECT_TRUE (model->interpretItemCommand (rename, Tyx::ItemIndex {0, 0}, selection));
    dialogs->clearDialogs ();
    EXPECT_TRUE (user.typed);
    ASSERT_TRUE (std::filesystem::exists (nested + "/tune.xml"));
    EXPECT_EQ (readRoot (nested + "/tune.xml")->getAttributeCString ("name").str (), std::string ("tune"));
}

} // namespace Veltaron::Testing

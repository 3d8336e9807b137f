#include "tests/controlpanel/app/library/LibraryFixture.h"

#include "controlpanel/app/library/CMFileBrowserModel.h"

#include "browser/browser/Browser.h"
#include "browser/filenodes/DirectoryNode.h"
#include "browser/nodes/RootNode.h"
#include "core/containers/UnknownList.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IAlertService.h"
#include "tyx/gui/IItemView.h"

#include <gtest/gtest.h>

#include <set>

namespace Veltaron::Testing {

/// The library list's model over a plain browser whose one top-level node is a folder of presets.
class CMFileBrowserModelTest : public LibraryFixture
{
protected:
    void SetUp () override
    {
        LibraryFixture::SetUp ();
        if (HasFatalFailure ())
            return;
        folder = work ("Scene");
        std::filesystem::create_directories (folder + "/Sets");
        for (const char* name : {"scene.xml", "Live.xml", "notes"})
            writeFile (folder + "/" + name, name);
        browser = Tyx::makeAuto<Tyx::Browser> (Tyx::String ("files"));
        Tyx::AutoPtr<Tyx::Url> url = Tyx::makeAuto<Tyx::Url> ();
        url->fromPOSIXPath (folder.c_str (), Tyx::IUrl::kFolder);
        directory = new Tyx::Browsable::DirectoryNode (url, nullptr, nullptr);
        browser->addTopLevelNode (directory);
        model = Tyx::makeAuto<CMFileBrowserModel> (browser, true);
        model->setFolder (directory);
    }

    void TearDown () override
    {
        model = nullptr;
        browser = nullptr;
        LibraryFixture::TearDown ();
    }

    std::vector<std::string> titles ()
    {
        std::vector<std::string> result;
        for (Tyx::int32 i = 0; i < model->countItems (); i++)
        {
            Tyx::String title;
            result.push_back (model->getItemTitle (title, Tyx::ItemIndex {0, i}) ? Tyx::MutableCString (title).str ()
                                                                                  : "?");
        }
        return result;
    }

    /// A selection of the listed nodes at the positions, in that order.
    Tyx::AutoPtr<Tyx::UnknownList> selectionOf (const std::vector<Tyx::int32>& positions)
    {
        auto selection = Tyx::makeAuto<Tyx::UnknownList> ();
        for (Tyx::int32 at : positions)
            selection->add (model->getItem (at)->asUnknown (), true);
        return selection;
    }

    Tyx::int32 positionOf (const char* title)
    {
        const std::vector<std::string> listed = titles ();
        return Tyx::int32 (std::find (listed.begin (), listed.end (), title) - listed.begin ());
    }

    std::string folder;
    Tyx::AutoPtr<Tyx::Browser> browser;
    Tyx::Browsable::DirectoryNode* directory = nullptr;     ///< owned by the browser's root
    Tyx::AutoPtr<CMFileBrowserModel> model;
};

TEST_F (CMFileBrowserModelTest, TheListShowsTheFolderWithTitlesWithoutExtensions)
{
    // Folders first, then the files, as the folder node lists them.
    const std::vector<std::string> listed = titles ();
    ASSERT_EQ (listed.size (), 4u);
    EXPECT_EQ (listed[0], "Sets");
    EXPECT_EQ (std::set<std::string> (listed.begin () + 1, listed.end ()), (std::set<std::string> {"scene", "Live", "notes"}));
    Tyx::String title;
    EXPECT_FALSE (model->getItemTitle (title, Tyx::ItemIndex {0, 4}));
    EXPECT_FALSE (model->getItemTitle (title, Tyx::ItemIndex {0, -1}));
    EXPECT_EQ (model->getItem (4), nullptr);
    EXPECT_TRUE (model->canRemoveItem (Tyx::ItemIndex {0, 0}));
    EXPECT_FALSE (Tyx::makeAuto<CMFileBrowserModel> (browser, false)->canRemoveItem (Tyx::ItemIndex {0, 0}));

    // A file focused in the list is the browser's; a folder is not taken.
    EXPECT_FALSE (model->onItemFocused (Tyx::ItemIndex {0, 0}));
    EXPECT_TRUE (model->onItemFocused (Tyx::ItemIndex {0, positionOf ("scene")}));
    // A file whose folder left the tree is no longer the browser's to focus.
    ASSERT_TRUE (browser->getTreeRoot ()->detachSubNode (directory));
    Tyx::AutoPtr<Tyx::BrowserNode> away (directory); // the root handed over its reference
    EXPECT_FALSE (model->onItemFocused (Tyx::ItemIndex {0, positionOf ("scene")}));
    browser->addTopLevelNode (away.detach ());
    EXPECT_TRUE (model->onItemFocused (Tyx::ItemIndex {0, positionOf ("scene")}));

    // Setting the same folder reads nothing again; null and the folder again read the disk.
    writeFile (folder + "/more.xml", "more");
    model->setFolder (directory);
    EXPECT_EQ (model->countItems (), 4);
    model->setFolder (nullptr);
    EXPECT_EQ (model->countItems (), 0);
    model->setFolder (directory);
    EXPECT_EQ (model->countItems (), 5);
}

TEST_F (CMFileBrowserModelTest, DeleteAsksRemovesTheSelectedFilesInOrderAndStopsAtAFailure)
{
    const Tyx::int32 scene = positionOf ("scene");
    const Tyx::int32 live = positionOf ("Live");
    const Tyx::int32 notes = positionOf ("notes");
    Tyx::CommandMsg command;
    command.category = Tyx::CString ("Edit");
    command.name = Tyx::CString ("Delete");

    // Only asked: whether there is a file to delete.
    Tyx::CommandMsg asked = command;
    asked.flags = Tyx::CommandMsg::kCheckOnly;
    EXPECT_TRUE (model->interpretItemCommand (asked, Tyx::ItemIndex {0, scene}, selectionOf ({scene})));
    EXPECT_FALSE (model->interpretItemCommand (asked, Tyx::ItemIndex {0, 0}, selectionOf ({0})));
    EXPECT_TRUE (alerts ().empty ());

    ::GetAlertService ()->queueAnswer (Tyx::kAnswerNo);
    EXPECT_FALSE (model->interpretItemCommand (command, Tyx::ItemIndex {0, scene}, selectionOf ({scene, live})));
    EXPECT_TRUE (present (folder + "/scene.xml"));

    // The second went meanwhile: the first is removed, the third stays.
    std::filesystem::remove (folder + "/Live.xml");
    ::GetAlertService ()->queueAnswer (Tyx::kAnswerYes);
    EXPECT_TRUE (model->interpretItemCommand (command, Tyx::ItemIndex {0, scene}, selectionOf ({scene, live, notes})));
    EXPECT_FALSE (present (folder + "/scene.xml"));
    EXPECT_TRUE (present (folder + "/notes"));
    const auto shown = alerts ();
    ASSERT_EQ (shown.size (), 3u);
    EXPECT_EQ (shown[1].second, LibraryFileRemover::kDeleteQuestion);
    EXPECT_EQ (shown[2].second, LibraryFileRemover::kDeleteFailed);

    // A selected folder is no preset: only the file goes.
    ::GetAlertService ()->queueAnswer (Tyx::kAnswerYes);
    EXPECT_TRUE (model->interpretItemCommand (command, Tyx::ItemIndex {0, notes}, selectionOf ({0, notes})));
    EXPECT_FALSE (present (folder + "/notes"));
    EXPECT_TRUE (std::filesystem::is_directory (folder + "/Sets"));
}

} // namespace Veltaron::Testing

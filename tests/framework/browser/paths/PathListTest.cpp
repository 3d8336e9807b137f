/*
 * Tests the list of folder paths, the component and item model that show and edit it, and the path
 * selector that keeps a history of chosen folders. SetUp makes the folders one, two and three
 * under the work folder, with the file two/file.txt, and takes the folder-selector recorder made
 * by class. A test queues a folder with queueFolder and then presses a button, so that the next
 * run of the folder selector returns that folder. Alerts are answered the same way, through
 * answers queued on the alert service before the action that raises them.
 */
#include "framework/browser/BrowserTestSupport.h"
#include "browser/files/UrlKind.h"
#include "browser/paths/PathList.h"
#include "browser/paths/PathSelector.h"
#include "support/DraggedFiles.h"

#include "app/params/ListParam.h"
#include "core/objects/Message.h"
#include "tyx/app/commands/CommandMsg.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/gui/IFolderSelector.h"
#include "tyx/gui/IItemView.h"
#include "tyx/gui/IMenu.h"
#include "tyx/system/IFileSystem.h"
#include "support/RecordingMenu.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

/// A menu that keeps its items as text: "-" for a separator, else "title category/name".
class TextMenu : public RecordingMenu
{
public:
    // Each addition becomes one string, so a test compares a whole menu as a vector: a command
    // item titled "one" with category "x" and name "y" is stored as "one x/y".
    TextMenu () : RecordingMenu ([] (const Addition& added) { return added.separator ? std::string ("-") : added.title + " " + added.category + "/" + added.name; }) {}
};

/// Counts the "changed" of a subject.
class ChangeCounter : public Object
{
public:
    // The comparison adds 1 only for messages whose ID is "changed" and 0 for any other, so the
    // field counts change notices only.
    void notify (ISubject*, IMessage& message) override { changes += message.getID () == "changed"; }
    int changes = 0;
};

// The fixture for path lists, the list component and the path selector, which all share the
// recorded folder selector.
class PathLists : public BrowserTest
{
protected:
    void SetUp () override
    {
        BrowserTest::SetUp ();
        // The runs are cleared here and again in TearDown, so countRuns inside a test counts only
        // the runs of that test.
        folders = makeByClass<IFolderSelectorRecorder> (kFolderSelectorClass);
        ASSERT_TRUE (folders);
        folders->clearRuns ();
        // The folder two also gets a file, so a test can drop a file and expect its folder to be
        // added.
        for (const char* name : {"one", "two", "three"})
            std::filesystem::create_directories (work (name));
        writeFile (work ("two/file.txt"), "x");
    }
    void TearDown () override
    {
        if (folders)
            folders->clearRuns ();
        BrowserTest::TearDown ();
    }

    // The queued url is the answer of the next folder-selector run; a run with nothing queued acts
    // as a cancel, as the second press in AddPathAsksForAFolderAndConfirmsAVolumeRoot shows.
    void queueFolder (const std::string& path)
    {
        const Url url = fileUrl (path, IUrl::kFolder);
        folders->queueAnswer (&url);
    }

    // Gives an empty string when the index has no url or the conversion fails, so an out-of-range
    // index compares unequal to any work path.
    static std::string pathAt (PathList& list, int32 index)
    {
        char path[4096] = {};
        return list.at (index) && list.at (index)->toPOSIXPath (path, sizeof (path)) ? path : "";
    }

    // The parameter must exist, because the result of findParameter is used without a check; the
    // value 1 is set with the second argument true, as a pressed button would be.
    static void press (Component& component, const char* name)
    {
        component.findParameter (CString (name))->setValue (Variant (int64 (1)), true);
    }

    AutoPtr<IFolderSelectorRecorder> folders;
};

// Checks that adding the same url twice fails, that out-of-range indexes are refused, and that
// only real changes send "changed".
TEST_F (PathLists, KeepsDistinctUrlsAndSaysWhenTheyChange)
{
    auto list = makeAuto<PathList> ();
    auto counter = makeAuto<ChangeCounter> ();
    list->addObserver (counter);
    // The second add of the same folder returns false and sends no notice, so the count stays at
    // two adds.
    EXPECT_TRUE (list->add (fileUrl (work ("one"), IUrl::kFolder)));
    EXPECT_FALSE (list->add (fileUrl (work ("one"), IUrl::kFolder)));
    EXPECT_TRUE (list->add (fileUrl (work ("two"), IUrl::kFolder)));
    EXPECT_EQ (list->count (), 2);
    EXPECT_EQ (counter->changes, 2);
    // Index 2 equals the count of 2, so it is past the end, just as -1 is before the start.
    EXPECT_FALSE (list->remove (2));
    EXPECT_FALSE (list->remove (-1));
    EXPECT_EQ (list->at (2), nullptr);
    // The clone is taken before the removals and still has 2 entries at the end, so it does not
    // follow later changes to the list.
    AutoPtr<PathList> copy = adopt (static_cast<PathList*> (list->clone ()));
    EXPECT_TRUE (list->remove (0));
    EXPECT_EQ (pathAt (*list, 0), work ("two"));
    // The count of 4 comes from 2 adds, the remove at index 0 and the first removeAll.
    list->removeAll ();
    list->removeAll ();
    EXPECT_EQ (counter->changes, 4);                // the second removeAll found nothing
    EXPECT_EQ (copy->count (), 2);
    list->removeObserver (counter);
}

// Checks the model on a real list view: dropping files and folders, the confirmation for a volume
// root, and removing the focused row.
TEST_F (PathLists, TheModelShowsPathsInAListViewAndTakesDroppedFolders)
{
    auto list = makeAuto<PathList> ();
    auto component = makeAuto<PathListComponent> ();
    EXPECT_EQ (component->getName (), String ("PathList"));
    component->setPathList (list);
    PathListModel* model = component->getModel ();
    // The component hands out its model under the name "pathList" as an IItemModel, the same
    // object that the view is given below.
    EXPECT_EQ (component->getObject (CString ("pathList")), static_cast<IItemModel*> (model));

    AutoPtr<IItemView> view = makeByClass<IItemView> (kListViewClass);
    ASSERT_TRUE (view);
    view->setItemModel (component->getObject (CString ("pathList")));
    EXPECT_EQ (view->getItemModel (), component->getObject (CString ("pathList")));

    // A dropped file adds its folder; a dropped folder itself.
    AutoPtr<IDragOperation> drag = dragOfFiles ({work ("two/file.txt")});
    // The drag holds a file in two and the folder three, and it yields two rows: one for the
    // file's folder two, listed first, and one for three.
    AutoPtr<Url> folder = makeAuto<Url> (fileUrl (work ("three"), IUrl::kFolder));
    drag->addItem (folder->asUnknown ());
    UnknownPtr<IDragSession> session (drag.get ());
    ASSERT_TRUE (session);
    EXPECT_TRUE (model->canInsertData (ItemIndex (), session.get ()));
    EXPECT_TRUE (model->insertData (ItemIndex (), session.get ()));
    ASSERT_EQ (model->countItems (), 2);
    String title;
    ASSERT_TRUE (model->getItemTitle (title, ItemIndex {0, 0}));
    EXPECT_EQ (title, String (work ("two").c_str ()));
    // Column 2 has no title, so getItemTitle fails there.
    EXPECT_FALSE (model->getItemTitle (title, ItemIndex {0, 2}));

    // The root folder of a volume asks first; any answer but yes adds nothing.
    AutoPtr<IDragOperation> root = dragOfFiles ({});
    AutoPtr<Url> slash = makeAuto<Url> (fileUrl ("/", IUrl::kFolder));
    root->addItem (slash->asUnknown ());
    // The drop of "/" is refused when the confirmation is answered with no, so insertData returns
    // false and the model keeps its 2 rows.
    GetAlertService ()->queueAnswer (kAnswerNo);
    EXPECT_FALSE (model->insertData (ItemIndex (), UnknownPtr<IDragSession> (root.get ()).get ()));
    EXPECT_EQ (model->countItems (), 2);
    ASSERT_EQ (GetAlertService ()->countAlerts (), 1);
    EXPECT_EQ (alert (0).text, String ("Searching the root folder of a volume might be very slow.\n\nDo you really want to add /?"));

    // "removePath" removes the focused row once.
    press (*component, "removePath");
    // With no row focused, removePath removes nothing.
    EXPECT_EQ (model->countItems (), 2);
    // Row 1 is three. After two presses only one row is gone, so the second press finds no focused
    // row to remove.
    model->onItemFocused (ItemIndex {0, 1});
    press (*component, "removePath");
    press (*component, "removePath");
    ASSERT_EQ (model->countItems (), 1);
    EXPECT_EQ (pathAt (*list, 0), work ("two"));
    // The model is taken off the view before the test ends.
    view->setItemModel (nullptr);
}

// Checks three presses of addPath: the first adds one, the second is cancelled, and the third adds
// "/" after a yes to the confirmation. Each press runs the folder selector once.
TEST_F (PathLists, AddPathAsksForAFolderAndConfirmsAVolumeRoot)
{
    auto list = makeAuto<PathList> ();
    auto component = makeAuto<PathListComponent> (String ("Folders"));
    component->setPathList (list);
    queueFolder (work ("one"));
    press (*component, "addPath");
    press (*component, "addPath");                  // nothing queued: cancelled
    queueFolder ("/");
    GetAlertService ()->queueAnswer (kAnswerYes);
    press (*component, "addPath");
    ASSERT_EQ (list->count (), 2);
    EXPECT_EQ (pathAt (*list, 0), work ("one"));
    EXPECT_EQ (pathAt (*list, 1), "/");
    // The cancelled press also counts as a run, which makes 3 runs for 2 added paths.
    EXPECT_EQ (folders->countRuns (), 3);
}

// Checks the selector's menu item, its history parameter, the select command and its check-only
// form.
TEST_F (PathLists, ASelectorRemembersWhatWasSelected)
{
    auto selector = makeAuto<PathSelectorWithHistory> ();
    EXPECT_EQ (selector->getName (), String ("PathSelector"));
    IParameter& history = *selector->findParameter (CString ("pathHistory"));
    TextMenu empty;
    // The "extendMenu" message carries the menu in a Variant. On an empty menu, notify appends
    // only the Select item, with no separator.
    auto extend = makeAuto<Message> (CString ("extendMenu"), Variant (static_cast<IMenu*> (&empty)));
    selector->notify (nullptr, *extend);
    EXPECT_EQ (empty.entries, (std::vector<std::string> {"Select... Path/Select"}));

    selector->setPath (fileUrl (work ("one"), IUrl::kFolder));
    // The first path set becomes history entry 0.
    EXPECT_EQ (history.getValue ().getInt (), 0);
    String shown;
    selector->findParameter (CString ("pathString"))->toString (shown);
    EXPECT_EQ (shown, String (work ("one").c_str ()));

    queueFolder (work ("two"));
    // Pressing selectPath takes the queued folder two, which becomes a new history entry at index
    // 1 and the current selection.
    press (*selector, "selectPath");
    EXPECT_EQ (history.getValue ().getInt (), 1);
    queueFolder (work ("one"));
    CommandMsg select;
    select.category = "Path";
    select.name = "Select";
    // The command Path/Select does what the button does. Choosing one again selects its existing
    // entry 0 and adds none, so the history keeps 2 items.
    EXPECT_TRUE (selector->interpretCommand (select));
    EXPECT_EQ (history.getValue ().getInt (), 0);          // already there: no new entry
    EXPECT_EQ (dynamic_cast<ListParam&> (history).countItems (), 2);
    FolderSelectorRecord run;
    ASSERT_TRUE (folders->getRun (1, run));
    // Run 1 is the second run. The path of two without its first character must occur in that
    // run's start folder, so the selector opened where the selection then stood.
    EXPECT_EQ (run.startFolder.index (String (work ("two").substr (1).c_str ())) >= 0, true);   // opened at the selection

    // With kCheckOnly the command still answers true but opens no folder selector, so the run
    // count stays at 2.
    select.flags = CommandMsg::kCheckOnly;
    EXPECT_TRUE (selector->interpretCommand (select));
    EXPECT_EQ (folders->countRuns (), 2);                   // a check opens nothing

    // Setting the history parameter to 1 makes two the current path again.
    history.setValue (Variant (int64 (1)), true);
    EXPECT_TRUE (selector->getPath ().isEqualUrl (fileUrl (work ("two"), IUrl::kFolder), true));

    TextMenu full;
    full.addCommandItem (String ("one"), CString ("x"), CString ("y"));
    auto extendFull = makeAuto<Message> (CString ("extendMenu"), Variant (static_cast<IMenu*> (&full)));
    selector->notify (nullptr, *extendFull);
    // A menu that already has items gets a separator before the Select item.
    EXPECT_EQ (full.entries, (std::vector<std::string> {"one x/y", "-", "Select... Path/Select"}));
}

// Compares addVolumes with the local volumes listed through the file system, counting them and
// keeping the title of the first.
TEST_F (PathLists, VolumesJoinTheHistoryByTypeMask)
{
    Url list;
    list.setUrl (String ("file:///"), IUrl::kFolder);
    AutoPtr<IFileIterator> volumes = adopt (GetFileSystem ()->newIterator (list, 0));
    ASSERT_TRUE (volumes);
    int local = 0;
    String firstTitle;
    while (const IUrl* volume = volumes->next ())
    {
        VolumeInfo info;
        if (GetFileSystem ()->getVolumeInfo (info, *volume) && (info.type == VolumeInfo::kLocal || info.type == VolumeInfo::kOtherLocal))
        {
            if (local++ == 0)
                firstTitle = getVolumeTitle (*volume, info);
        }
    }
    auto none = makeAuto<PathSelectorWithHistory> ();
    // The mask has one bit per volume type. With only the kRemote bit set, the test expects no
    // volume to be added on the machine it runs on.
    EXPECT_EQ (none->addVolumes (1 << VolumeInfo::kRemote), 0);
    auto selector = makeAuto<PathSelectorWithHistory> ();
    // addVolumes returns how many volumes it added, which here is expected to equal the number of
    // local and other-local volumes counted above.
    EXPECT_EQ (selector->addVolumes ((1 << VolumeInfo::kLocal) | (1 << VolumeInfo::kOtherLocal)), local);
    if (local > 0)
    {
        ListParam& history = dynamic_cast<ListParam&> (*selector->findParameter (CString ("pathHistory")));
        auto* first = dynamic_cast<UrlWithTitle*> (history.getItemAt (0));
        ASSERT_NE (first, nullptr);
        EXPECT_EQ (first->getTitle (), firstTitle);
        // The history item is a UrlWithTitle whose title is the volume title, and adding volumes
        // also selects the first one.
        EXPECT_TRUE (selector->getPath ().isEqualUrl (*first, true));     // the first volume became the selection
    }
}

} // namespace

// Files dragged over a browser of directory nodes on a temporary tree: which folder takes the drop, whether it
// copies or moves (same volume against another, modifier keys, a write-protected item), the key help, and the
// one batch the drop runs.

#include "framework/browser/BrowserTestSupport.h"
#include "framework/browser/dragdrop/DragTestSupport.h"
#include "browser/dragdrop/FileDraghandler.h"
#include "browser/dragdrop/FileExportDraghandler.h"
#include "support/DraggedFiles.h"
#include "support/OutsideTool.h"

#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IHelpManager.h"
#include "tyx/system/IPackageHandler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Tyx;
using namespace Tyx::Browsable;
using namespace Tyx::Testing;

namespace {

// Run by hashes() with the folders as arguments. Only regular files are listed, so subfolders such
// as "dir" leave no line. Names are sorted by code point, so "b c.txt" comes before "é a.txt".
const char* const kHashes = R"PY(
import hashlib, os, sys
for index, folder in enumerate (sys.argv[1:]):
    if index:
        print ('--')
    for name in sorted (os.listdir (folder)):
        path = os.path.join (folder, name)
        if os.path.isfile (path):
            print (name + ' ' + hashlib.sha256 (open (path, 'rb').read ()).hexdigest ())
)PY";

class FileDrags : public DragTest
{
protected:
    void SetUp () override
    {
        DragTest::SetUp ();
        // "a/b" beside "a/bc" gives a sibling whose name starts with a dragged folder's name, for
        // the prefix case of the target test.
        for (const char* folder : {"tree/src/dir/deep", "tree/dest", "tree/a/b", "tree/a/bc"})
            std::filesystem::create_directories (work (folder));
        // A name with an accent and a blank checks that non-ASCII names and spaces survive the
        // path, shell and listing round trips.
        writeFile (work ("tree/src/é a.txt"), "accent and blank");
        writeFile (work ("tree/src/b c.txt"), "blank");
        writeFile (work ("tree/src/dir/inner.txt"), "inner");
        // The browser is made only after the files exist, with its one directory node over "tree"
        // as the top-level node that the tests list below.
        showTree (work ("tree"));
    }

    /// The hashes of the files of the folders, "name hash" per line, the folders apart by a line "--".
    std::string hashes (const std::vector<std::string>& folders)
    {
        // The script is written into the temporary tree for each call, so no file outside the tree
        // is needed.
        const std::string script = root + "/tmp/hashes.py";
        writeFile (script, kHashes);
        std::string arguments;
        for (const std::string& folder : folders)
            arguments += " " + shellQuoted (folder);
        std::string output;
        // A failing script is reported with its output, and the output is still returned, so the
        // comparison that follows fails too.
        EXPECT_EQ (runCommand ("python3 " + shellQuoted (script) + arguments, output), 0) << output;
        return output;
    }

    /// A folder on another volume than the temporary tree, when the machine has one ("" when not).
    std::string otherVolume ()
    {
        // /dev/shm is the only second volume tried; a missing or read-only /dev/shm means the
        // volume tests are skipped or narrowed.
        if (!std::filesystem::is_directory ("/dev/shm") || access ("/dev/shm", W_OK) != 0)
            return "";
        // mkdtemp replaces the X's in place, so the buffer must be a writable array, not a
        // literal.
        char pattern[] = "/dev/shm/drag-XXXXXX";
        if (!mkdtemp (pattern))
            return "";
        // shm is set before the device check, so TearDown removes the folder even when the method
        // then answers "" for the same device.
        shm = pattern;
        std::string first;
        std::string second;
        // stat -c %d prints the device number; the same number for both paths means the same file
        // system, so no second volume. Both outputs end alike, so comparing them whole is enough.
        runCommand ("stat -c %d " + shellQuoted (work ("tree")), first);
        runCommand ("stat -c %d " + shellQuoted (shm), second);
        if (first == second)
            return "";
        return shm;
    }

    void TearDown () override
    {
        // The /dev/shm folder lies outside the temporary tree, so it is removed here.
        if (!shm.empty ())
            std::filesystem::remove_all (shm);
        DragTest::TearDown ();
    }

    std::string shm;
};

} // namespace

TEST_F (FileDrags, TheFolderUnderThePointerTakesTheDropUnlessItHoldsOrIsADraggedItem)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> dragged;   ///< below the tree
        const char* listed;                 ///< the folder the list shows
        const char* over;                   ///< the row under the pointer
        bool accepted;
    };
    // Each row gives the dragged paths, the listed folder and the row under the pointer. A refused
    // row must leave no target, result 0 and an empty header. The two "a/b" rows show that "bc" is
    // accepted while "b" is refused, so refusal is not a plain string prefix test.
    const Case cases[] = {
        {"the folder holding the dragged file", {"src/é a.txt"}, "", "src", false},
        {"another folder", {"src/é a.txt"}, "", "dest", true},
        {"a folder beside the file", {"src/é a.txt"}, "src", "dir", true},
        {"a file", {"src/é a.txt"}, "src", "b c.txt", false},
        {"the dragged folder", {"src/dir"}, "src", "dir", false},
        {"a folder inside the dragged folder", {"src"}, "src/dir", "deep", false},
        {"a name that only starts like the dragged folder", {"a/b"}, "a", "bc", true},
        {"the dragged folder beside it", {"a/b"}, "a", "b", false},
    };
    // Each case makes a new drag and refocuses the list, so no case sees the handler or the
    // listing of the one before.
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<std::string> paths;
        for (const std::string& path : c.dragged)
            paths.push_back (work ("tree/" + path));
        AutoPtr<IDragOperation> drag = dragOfFiles (paths);
        listFolder (c.listed);
        // canInsertData on the top directory node puts the handler on the drag; the next line
        // takes it from there.
        ASSERT_TRUE (treeNode->canInsertData (drag, drag, list));
        auto* handler = unknownCast<FileDraghandler> (drag->getDragHandler ());
        ASSERT_TRUE (handler);
        // dragEnter comes before dragOver, as in a real drag, and both get the same point.
        handler->dragEnter (at (drag, rowOf (c.over), 0));
        handler->dragOver (at (drag, rowOf (c.over), 0));
        EXPECT_EQ (handler->getTargetNode () != nullptr, c.accepted);
        // 4 is the result the tests pair with "Move to" (same volume, no keys); 0 comes with no
        // target.
        EXPECT_EQ (drag->getResult (), c.accepted ? 4 : 0);
        // A row target is reported at position 0, unlike empty space, which uses 4 (see the next
        // test).
        EXPECT_EQ (shownTarget (*handler), c.accepted ? std::string (c.over) + " 0" : "none");
        if (c.accepted)
            EXPECT_EQ (headerText (*handler), "Move to \"" + std::string (c.over) + "\"");
        else
            EXPECT_EQ (headerText (*handler), "");
        // dragLeave ends the case's drag before the next case builds its own.
        handler->dragLeave (at (drag, rowOf (c.over), 0));
    }
}

TEST_F (FileDrags, EmptySpaceTargetsTheRootFolderAtPositionFour)
{
    // With the top directory node as root, empty space in the list targets that root ("tree"), not
    // the listed folder "src".
    browser->setRootNode (treeNode, false, false);
    listFolder ("src");
    AutoPtr<IDragOperation> drag = dragOfFiles ({work ("tree/src/dir/inner.txt")});
    ASSERT_TRUE (treeNode->canInsertData (drag, drag, list));
    auto* handler = unknownCast<FileDraghandler> (drag->getDragHandler ());
    ASSERT_TRUE (handler);
    // (10, 390) lies below every row, so findItem finds nothing there.
    handler->dragOver (at (drag, Point (10, 390), 0));
    EXPECT_EQ (handler->getTargetNode (), treeNode);
    EXPECT_EQ (shownTarget (*handler), "- 4");
    EXPECT_EQ (headerText (*handler), "Move to \"tree\"");

    // A root that is no folder node takes nothing.
    browser->setRootNode (nullptr, false, false);
    // The same handler is asked again after the root changes, so it must look up the root at each
    // dragOver.
    handler->dragOver (at (drag, Point (10, 390), 0));
    EXPECT_EQ (handler->getTargetNode (), nullptr);
    EXPECT_EQ (drag->getResult (), 0);
}

TEST_F (FileDrags, AWriteProtectedFolderIsNoTarget)
{
    // The superuser ignores the missing write bit, so the folder would still take the drop.
    if (geteuid () == 0)
        GTEST_SKIP () << "the superuser writes everywhere";
    std::filesystem::create_directories (work ("tree/locked"));
    // Read and execute only: the folder is listed but cannot be written.
    std::filesystem::permissions (work ("tree/locked"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    listFolder ("");
    AutoPtr<IDragOperation> drag = dragOfFiles ({work ("tree/src/b c.txt")});
    ASSERT_TRUE (treeNode->canInsertData (drag, drag, list));
    auto* handler = unknownCast<FileDraghandler> (drag->getDragHandler ());
    handler->dragOver (at (drag, rowOf ("locked"), 0));
    EXPECT_EQ (handler->getTargetNode (), nullptr);
    EXPECT_EQ (drag->getResult (), 0);
    // Write permission is given back at the end; a failing EXPECT above does not stop the test
    // before this line.
    std::filesystem::permissions (work ("tree/locked"), std::filesystem::perms::owner_all);
}

TEST_F (FileDrags, SameVolumeMovesAnotherCopiesTheModifiersReverseAndAProtectedItemIsCopied)
{
    // The second volume's folder becomes another top-level directory node, shown when the list
    // shows "/".
    const std::string other = otherVolume ();
    if (!other.empty ())
        addFolder (other);
    // A file inside a mounted package is write-protected; dragged along, it forces copying.
    const std::string package = mountPackage ("dragged", {"inside.txt"});
    ASSERT_FALSE (package.empty ());

    struct Target
    {
        const char* name;
        std::string listed;
        std::string over;
        bool otherVolume;
    };
    // The other-volume target lists the browser's top level and points at the row titled with the
    // folder's last path component.
    std::vector<Target> targets = {{"same volume", "", "dest", false}};
    if (!other.empty ())
        targets.push_back ({"another volume", "/", std::filesystem::path (other).filename ().string (), true});
    else
        std::cout << "[ NOTE     ] no second volume at /dev/shm: only the same volume is tried\n";

    // Every combination of protected item, volume and keys is tried, with a fresh drag each time.
    for (bool protectedItem : {false, true})
        for (const Target& target : targets)
            for (int32 keys : {0, 0x10, 0x20})
            {
                SCOPED_TRACE (std::string (target.name) + (protectedItem ? ", a protected item" : "") + ", keys " + std::to_string (keys));
                AutoPtr<IDragOperation> drag = dragOfFiles ({work ("tree/src/é a.txt")});
                if (protectedItem)
                    drag->addItem (urlOf (package + "inside.txt", IUrl::kFile)->asUnknown ());
                listFolder (target.listed);
                ASSERT_TRUE (treeNode->canInsertData (drag, drag, list));
                auto* handler = unknownCast<FileDraghandler> (drag->getDragHandler ());
                ASSERT_TRUE (handler);
                // canMoveItems answers false as soon as one dragged item is write-protected.
                EXPECT_EQ (handler->canMoveItems (), !protectedItem);
                handler->dragEnter (at (drag, rowOf (target.over), keys));
                handler->dragOver (at (drag, rowOf (target.over), keys));
                // Copy when a protected item is dragged, or when exactly one of "a key is held"
                // and "other volume" holds. Worked: same volume, keys 0 gives false != false, so
                // move (4); keys 0x20 gives true != false, so copy (2); other volume, keys 0x10
                // gives true != true, so move.
                const bool copy = protectedItem || ((keys != 0) != target.otherVolume);
                EXPECT_EQ (drag->getResult (), copy ? 2 : 4);
                EXPECT_EQ (headerText (*handler), (copy ? "Copy to \"" : "Move to \"") + target.over + "\"");
            }
}

TEST_F (FileDrags, TheKeyHelpSaysWhatEachKeyDoesAndFollowsTheVolume)
{
    const std::string other = otherVolume ();
    if (other.empty ())
        GTEST_SKIP () << "no second volume at /dev/shm";
    addFolder (other);
    // The key help is shown only while it is active; TearDown switches it off again.
    GetHelpManager ()->setKeyHelpActive (true);

    AutoPtr<IDragOperation> drag = dragOfFiles ({work ("tree/src/é a.txt")});
    listFolder ("/");
    ASSERT_TRUE (treeNode->canInsertData (drag, drag, list));
    auto* handler = unknownCast<FileDraghandler> (drag->getDragHandler ());
    ASSERT_TRUE (handler);
    handler->dragEnter (at (drag, rowOf ("tree"), 0));
    handler->dragOver (at (drag, rowOf ("tree"), 0));
    // Each part reads "modifiers text": with no key on the same volume the drop moves, and each
    // modifier copies.
    EXPECT_EQ (shownHelp (), "0 Move, 32 Copy, 16 Copy");
    // The count of help infos shown is taken here, so that a key change over the same target can
    // be seen not to show the help anew.
    const int32 shown = GetHelpManager ()->countHelpInfosShown ();
    handler->dragOver (at (drag, rowOf ("tree"), 0x20));
    EXPECT_EQ (GetHelpManager ()->countHelpInfosShown (), shown);      // same volume: not again
    // Over the other volume the help is swapped: plain copies, and the modifiers move.
    handler->dragOver (at (drag, rowOf (std::filesystem::path (other).filename ().string ()), 0));
    EXPECT_EQ (shownHelp (), "0 Copy, 32 Move, 16 Move");
    handler->dragOver (at (drag, rowOf ("tree"), 0));
    EXPECT_EQ (shownHelp (), "0 Move, 32 Copy, 16 Copy");
    handler->dragLeave (at (drag, rowOf ("tree"), 0));
    // dragLeave takes the shown help away.
    EXPECT_EQ (GetHelpManager ()->getShownHelpInfo (), nullptr);

    // Only copying is possible for a write-protected item.
    const std::string package = mountPackage ("help", {"inside.txt"});
    // An empty file drag gets only the package file, so it holds one write-protected item and
    // nothing else.
    AutoPtr<IDragOperation> protectedDrag = dragOfFiles ({});
    protectedDrag->addItem (urlOf (package + "inside.txt", IUrl::kFile)->asUnknown ());
    ASSERT_TRUE (treeNode->canInsertData (protectedDrag, protectedDrag, list));
    protectedDrag->getDragHandler ()->dragEnter (at (protectedDrag, rowOf ("tree"), 0));
    protectedDrag->getDragHandler ()->dragOver (at (protectedDrag, rowOf ("tree"), 0));
    // With only copying possible, the help has a single line for no key.
    EXPECT_EQ (shownHelp (), "0 Copy");
    GetHelpManager ()->setKeyHelpActive (false);
}

TEST_F (FileDrags, TheDropMovesOrCopiesInOneBatchKeepingTheContent)
{
    // The hashes taken before any drop are compared at the end with both folders, so the contents
    // must survive a move and a copy back.
    const std::string before = hashes ({work ("tree/src")});
    ASSERT_NE (before.find ("é a.txt"), std::string::npos);

    // Same volume: moved.
    AutoPtr<IDragOperation> move = dragOfFiles ({work ("tree/src/é a.txt"), work ("tree/src/b c.txt")});
    listFolder ("");
    ASSERT_TRUE (treeNode->canInsertData (move, move, list));
    // The drop asks a question first; the queued answer is given to it, and alert (0) is that
    // question.
    GetAlertService ()->queueAnswer (kAnswerYes);
    move->setDropTarget (list, rowOf ("dest"), 0);
    // run returns the result of the drop: 4 for the move on the same volume with no keys.
    EXPECT_EQ (move->run (list), 4);
    // Only the subfolder stays, so both files left src.
    EXPECT_EQ (listing (work ("tree/src")), "dir");
    EXPECT_EQ (listing (work ("tree/dest")), "b c.txt é a.txt");
    EXPECT_EQ (alert (0).text.index (String ("Do you want to move these files to \"dest\"?")), 0);
    EXPECT_EQ (GetAlertService ()->countAlerts (), 1);      // one question, no failure
    // Two files moved: one FileCreated and one FileRemoved for each.
    EXPECT_EQ (announcements->count ("FileCreated"), 2);
    EXPECT_EQ (announcements->count ("FileRemoved"), 2);

    // With the modifier: copied back, the moved files stay.
    AutoPtr<IDragOperation> copy = dragOfFiles ({work ("tree/dest/é a.txt"), work ("tree/dest/b c.txt")});
    ASSERT_TRUE (treeNode->canInsertData (copy, copy, list));
    GetAlertService ()->clearAlerts ();
    GetAlertService ()->queueAnswer (kAnswerYes);
    // The modifier 0x20 turns the same-volume drop into a copy (result 2), so src gets the files
    // back while dest keeps them.
    copy->setDropTarget (list, rowOf ("src"), 0x20);
    EXPECT_EQ (copy->run (list), 2);
    EXPECT_EQ (alert (0).text.index (String ("Do you want to copy these files to \"src\"?")), 0);

    // A declined question changes nothing.
    AutoPtr<IDragOperation> declined = dragOfFiles ({work ("tree/dest/é a.txt")});
    ASSERT_TRUE (treeNode->canInsertData (declined, declined, list));
    GetAlertService ()->clearAlerts ();
    // Answered with no, the drop to "a" must leave "a" as it was set up.
    GetAlertService ()->queueAnswer (kAnswerNo);
    declined->setDropTarget (list, rowOf ("a"), 0);
    declined->run (list);
    EXPECT_EQ (listing (work ("tree/a")), "b bc");

    // Worked: before is "b c.txt <hash>\né a.txt <hash>\n". src holds the copies plus "dir", which
    // the script skips; dest holds the moved files. So both folders print before, joined by "--".
    EXPECT_EQ (hashes ({work ("tree/src"), work ("tree/dest")}), before + "--\n" + before);
}

TEST_F (FileDrags, ACopyToAnotherVolumeKeepsTheOriginals)
{
    const std::string other = otherVolume ();
    if (other.empty ())
        GTEST_SKIP () << "no second volume at /dev/shm";
    addFolder (other);
    const std::string before = hashes ({work ("tree/src")});
    AutoPtr<IDragOperation> drag = dragOfFiles ({work ("tree/src/é a.txt"), work ("tree/src/b c.txt")});
    listFolder ("/");
    ASSERT_TRUE (treeNode->canInsertData (drag, drag, list));
    GetAlertService ()->queueAnswer (kAnswerYes);
    // No keys, yet the drop copies (result 2), because the target is on another volume.
    drag->setDropTarget (list, rowOf (std::filesystem::path (other).filename ().string ()), 0);
    EXPECT_EQ (drag->run (list), 2);
    // The other-volume folder holds only the copies, so its hashes match before line for line, and
    // src still has the originals.
    EXPECT_EQ (hashes ({other, work ("tree/src")}), before + "--\n" + before);
}

TEST_F (FileDrags, AFolderDroppedIntoALinkThatPointsInsideItIsRefusedAndNothingIsLost)
{
    // dest/into points at src/dir, so dropping src into it means putting src inside itself.
    std::filesystem::create_directory_symlink (work ("tree/src/dir"), work ("tree/dest/into"));
    const std::string listingBefore = treeListing (work ("tree"));
    for (int32 keys : {0, 0x20})
    {
        SCOPED_TRACE (keys ? "copy" : "move");
        AutoPtr<IDragOperation> drag = dragOfFiles ({work ("tree/src")});
        listFolder ("dest");
        ASSERT_TRUE (treeNode->canInsertData (drag, drag, list));
        GetAlertService ()->clearAlerts ();
        GetAlertService ()->queueAnswer (kAnswerYes);
        drag->setDropTarget (list, rowOf ("into"), keys);
        // The result still names the operation chosen (4 move, 2 copy), although the operation
        // fails.
        EXPECT_EQ (drag->run (list), keys ? 2 : 4);
        ASSERT_EQ (GetAlertService ()->countAlerts (), 2);      // the question, then the failure
        EXPECT_EQ (alert (1).text.index (String (keys ? "Some files could not be copied." : "Some files could not be moved.")), 0);
        // treeListing shows links with their targets and files with their contents, so an equal
        // listing means nothing was moved, copied or lost.
        EXPECT_EQ (treeListing (work ("tree")), listingBefore);
    }
}

TEST_F (FileDrags, ObjectsThatAreNoFilesGoToTheExportHandlerAndNothingAtAllIsRefused)
{
    listFolder ("");
    AutoPtr<IDragOperation> drag = dragOfFiles ({});
    // A file promise is not a file; a folder node hands it to the export handler instead of the
    // file handler.
    auto promise = makeAuto<TestPromise> ("Scene", "preset", "content");
    drag->addItem (static_cast<IFilePromise*> (promise));
    ASSERT_TRUE (treeNode->canInsertData (drag, drag, list));
    EXPECT_TRUE (unknownCast<FileExportDraghandler> (drag->getDragHandler ()));

    AutoPtr<IDragOperation> nothing = dragOfFiles ({});
    // canInsertData refuses this drag, so it sets no handler at all.
    nothing->addItem (makeAuto<Url> ()->asUnknown ());      // a url that is neither native nor in a package
    EXPECT_FALSE (treeNode->canInsertData (nothing, nothing, list));
    EXPECT_EQ (nothing->getDragHandler (), nullptr);
}

TEST_F (FileDrags, TheTargetNodeIsKeptWhileTheBrowserRebuildsItsTree)
{
    listFolder ("");
    AutoPtr<IDragOperation> drag = dragOfFiles ({work ("tree/src/b c.txt")});
    ASSERT_TRUE (treeNode->canInsertData (drag, drag, list));
    auto* handler = unknownCast<FileDraghandler> (drag->getDragHandler ());
    handler->dragOver (at (drag, rowOf ("dest"), 0));
    BrowserNode* target = handler->getTargetNode ();
    ASSERT_TRUE (target);
    // The retain count is read while both the browser and the handler hold the target.
    const uint32 held = target->getRetainCount ();
    browser->refreshNode (treeNode, false);     // the listed nodes are made anew
    EXPECT_EQ (target->getRetainCount (), held - 1);    // the browser let go; the handler has not
    // The handler still knows the target's folder by its url after the nodes are rebuilt.
    EXPECT_EQ (handler->getTargetUrl ().getPath (), fileUrl (work ("tree/dest"), IUrl::kFolder).getPath ());
}

TEST_F (FileDrags, AFolderWithoutUrlOrWriteProtectedTakesNoDrop)
{
    const std::string package = mountPackage ("readonly", {"sub/inside.txt"});
    ASSERT_FALSE (package.empty ());
    listFolder ("");
    AutoPtr<IDragOperation> drag = dragOfFiles ({work ("tree/src/b c.txt")});

    // A directory node without a url has no folder to write to, so it refuses.
    auto noUrl = makeAuto<DirectoryNode> ();
    EXPECT_FALSE (noUrl->canInsertData (drag, drag, list));
    AutoPtr<Url> packed = urlOf (package + "sub", IUrl::kFolder);
    // The package folder must be write-protected for the refusal below to test protection.
    ASSERT_TRUE (GetFileSystem ()->isWriteProtected (*packed));
    auto packedFolder = makeAuto<DirectoryNode> (packed);
    EXPECT_FALSE (packedFolder->canInsertData (drag, drag, list));
    // Neither refusal leaves a handler on the drag.
    EXPECT_EQ (drag->getDragHandler (), nullptr);
}

TEST_F (FileDrags, TheFirstDraggedItemDecidesWhetherTheTargetIsOnAnotherVolume)
{
    const std::string other = otherVolume ();
    if (other.empty ())
        GTEST_SKIP () << "no second volume at /dev/shm";
    // A file on the other volume, dragged together with one on the tree's volume.
    writeFile (other + "/far.txt", "far");
    listFolder ("");
    for (bool farFirst : {true, false})
    {
        SCOPED_TRACE (farFirst ? "the far file first" : "the near file first");
        AutoPtr<IDragOperation> drag = farFirst ? dragOfFiles ({other + "/far.txt", work ("tree/src/b c.txt")})
                                                : dragOfFiles ({work ("tree/src/b c.txt"), other + "/far.txt"});
        ASSERT_TRUE (treeNode->canInsertData (drag, drag, list));
        auto* handler = unknownCast<FileDraghandler> (drag->getDragHandler ());
        handler->dragOver (at (drag, rowOf ("dest"), 0));
        // Only the first item counts: far first gives a copy (2) and cross-volume; near first
        // gives a move (4), although the far file is also dragged.
        EXPECT_EQ (drag->getResult (), farFirst ? 2 : 4);
        EXPECT_EQ (handler->isCrossVolume (), farFirst);
    }
}

TEST_F (FileDrags, TheTreeViewTakesDropsOnItsFolderRowsToo)
{
    AutoPtr<IView> tree = adopt (browser->createView (CString ("TreeView"), Variant (), Rect (0, 0, 300, 400)));
    ASSERT_TRUE (tree);
    UnknownPtr<IItemView> treeView (tree.get ());
    // The top node is expanded so that its folders appear as rows of the tree view.
    browser->expandNode (treeNode, true);
    AutoPtr<IDragOperation> drag = dragOfFiles ({work ("tree/src/b c.txt")});
    ASSERT_TRUE (treeNode->canInsertData (drag, drag, tree));
    auto* handler = unknownCast<FileDraghandler> (drag->getDragHandler ());
    ASSERT_TRUE (handler);
    for (const char* folder : {"dest", "src"})
    {
        SCOPED_TRACE (folder);
        // rowOf and shownTarget are given the tree view, since their default is the list.
        handler->dragOver (at (drag, rowOf (folder, treeView), 0));
        // src holds the dragged file, so only dest is accepted.
        const bool accepted = std::string (folder) == "dest";
        EXPECT_EQ (shownTarget (*handler, treeView), accepted ? "dest 0" : "none");
        EXPECT_EQ (drag->getResult (), accepted ? 4 : 0);
    }
}

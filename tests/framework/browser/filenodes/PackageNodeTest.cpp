// Package nodes over a real package written by the package handler (read back by Python's zipfile): showing
// the contents mounts and lists them, "ReleaseFile" hides them, the settings remember open packages, and a
// selection of packages follows the node that handles the command.

#include "framework/browser/nodes/NodeTestSupport.h"
#include "browser/filenodes/PackageNode.h"

#include "core/files/File.h"
#include "core/kernel/Kernel.h"
#include "core/settings/Settings.h"
#include "support/SettingsFile.h"
#include "tyx/app/commands/CommandMsg.h"
#include "tyx/streams/IStream.h"
#include "tyx/gui/IMenu.h"
#include "tyx/gui/ISystemShell.h"
#include "tyx/system/IFileUtilities.h"
#include "tyx/system/IPackageHandler.h"
#include "support/RecordingMenu.h"
#include "support/CheckMarkItem.h"

#include <gtest/gtest.h>

#include <set>

using namespace Tyx;
using namespace Tyx::Browsable;
using namespace Tyx::Testing;

namespace {

/// The top level of a zip file after Python: names, folders ending in "/".
const char* const kPackageTopLevel = R"(import sys, zipfile
names = set ()
for name in zipfile.ZipFile (sys.argv[1]).namelist ():
    first, slash, rest = name.partition ('/')
    names.add (first + slash)
sys.stdout.write ('\n'.join (sorted (names)))
)";

/// A menu that records its entries with the insert position in effect for each.
class PositionMenu : public RecordingMenu
{
public:
    // Each recorded entry is the insert position in effect, a space, then "-" for a separator or
    // else the entry's name; for example, "New Folder" added while the position is -1 is recorded
    // as "-1 New Folder".
    PositionMenu ()
    : RecordingMenu ([] (const Addition& added) { return std::to_string (added.position) + " " + (added.separator ? std::string ("-") : added.name); })
    {
    }
};

// Builds the "Browser/Show Package Contents" command. With checkOnly set, the flags carry
// kCheckOnly and the handler only reports the state into the invoker, which the check-mark case
// passes as a menu item. With no flags, the command is carried out.
CommandMsg showContents (bool checkOnly = false, IUnknown* invoker = nullptr)
{
    CommandMsg message;
    message.category = CString ("Browser");
    message.name = CString ("Show Package Contents");
    message.flags = checkOnly ? CommandMsg::kCheckOnly : 0;
    message.invoker = invoker;
    return message;
}

class PackageNodeTest : public NodeBrowserTest
{
protected:
    void SetUp () override
    {
        // The function-local static makes the file type register only once per process, although
        // SetUp runs before every test.
        static const bool registered = [] {
            PackageNode::registerFileType (FileType ("Test kit", "tyxkit"));
            return true;
        }();
        (void)registered;
        // Cleared before the base SetUp, so that no package remembered as shown by an earlier test
        // makes a node here start shown.
        Settings::instance ().removeSections ();
        NodeBrowserTest::SetUp ();
        // Names the settings file whose path settingsFile() builds, ending in "Package
        // Nodes.settings".
        nameSettings (String ("Package Nodes"));
        writePackage (top + "/Kit.tyxkit");
        // The upper-case extension checks that the registered "tyxkit" type matches regardless of
        // letter case.
        writePackage (top + "/Other.TYXKIT");
    }

    void TearDown () override
    {
        NodeBrowserTest::TearDown ();
        Settings::instance ().removeSections ();
    }

    // Writes a new package with five entries, each holding its own name as content. Two entries
    // sit in "Sounds" and one in "Docs", so the top level has four items: readme.txt, b.txt,
    // Sounds/ and Docs/. A failed ASSERT returns only from this helper.
    static void writePackage (const std::string& path)
    {
        IPackageHandler* handler = GetPackageHandler ();
        ASSERT_TRUE (handler);
        Url file;
        file.fromPOSIXPath (path.c_str (), IUrl::kFile);
        AutoPtr<IPackageFile> package = adopt (handler->createPackage (file, UIDBytes ()));
        ASSERT_TRUE (package && package->beginWrite (IPackageFile::kWriteNew));
        for (const char* item : {"readme.txt", "Sounds/kick.wav", "Sounds/snare.wav", "Docs/guide.txt", "b.txt"})
        {
            Url itemUrl;
            // Entry urls use the "package" protocol, with the path taken inside the package.
            itemUrl.setProtocol (String ("package"));
            itemUrl.setPath (String (item), IUrl::kFile);
            AutoPtr<IStream> stream = adopt (package->getFileSystem ()->openStream (itemUrl, IFileSystem::kOpenCreate));
            ASSERT_TRUE (stream);
            // The write must report every byte of the name as written.
            ASSERT_EQ (stream->write (item, int32 (strlen (item))), int32 (strlen (item)));
        }
        // The package must close successfully before any node reads it back.
        ASSERT_TRUE (package->close ());
    }

    PackageNode* package (const char* name)
    {
        // Null when no node has this name, or when that node is not a PackageNode.
        return Tyx::unknownCast<PackageNode> (node (name) ? node (name)->asUnknown () : nullptr);
    }

    std::string settingsFile () const { return root + "/config/Veltaron/OXcontrolpanel/Package Nodes.settings"; }

    // Checks whether the node's url is in the list of shown paths shared by all package nodes; the
    // match is by url equality.
    static bool inPaths (PackageNode* node) { return PackageNode::getShownPaths ().indexOfEqual (*node->getUrl ()) >= 0; }
};

} // namespace

TEST_F (PackageNodeTest, ShowingTheContentsMountsAndListsTheTopLevel)
{
    PackageNode* kit = package ("Kit.tyxkit");
    ASSERT_TRUE (kit);
    ASSERT_TRUE (package ("Other.TYXKIT"));        // the extension ignoring case
    EXPECT_FALSE (kit->isContentShown ());
    EXPECT_FALSE (kit->hasSubNodes ());
    ObjectList nodes;
    nodes.setOwnsObjects (true);
    // While the contents are hidden, listing fails and the package stays unmounted.
    EXPECT_FALSE (kit->getSubNodes (nodes, 3));
    EXPECT_FALSE (kit->isMounted ());
    EXPECT_EQ (PackageNode::metaClass.getParent (), &DirectoryNode::metaClass);
    // Unlike the volume and root nodes, PackageNode cannot be created by name from the class
    // registry.
    EXPECT_EQ (Kernel::instance ().getClassRegistry ().findType ("PackageNode"), nullptr);

    ObjectList selection;
    // A plain (not check-only) command on a hidden package shows it and records its url in the
    // shown paths.
    EXPECT_TRUE (kit->handleCommand (showContents (), &selection));
    EXPECT_TRUE (kit->isContentShown ());
    EXPECT_TRUE (kit->hasSubNodes ());
    EXPECT_TRUE (inPaths (kit));
    EXPECT_EQ (kit->getIcon (), nullptr);

    // Listing the sub nodes is what mounts the package.
    EXPECT_TRUE (kit->getSubNodes (nodes, 3));
    EXPECT_TRUE (kit->isMounted ());
    std::set<std::string> listed;
    for (int32 index = 0; index < nodes.count (); ++index)
    {
        auto* sub = static_cast<BrowserNode*> (nodes.at (index));
        // Folders get a trailing "/" so that the set has the same shape as the Python script's
        // output.
        listed.insert (nodeTitle (sub) + (sub->isFolder () ? "/" : ""));
        auto* file = Tyx::unknownCast<FileNode> (sub->asUnknown ());
        ASSERT_TRUE (file && file->getUrl ());
        EXPECT_EQ (file->getUrl ()->getProtocol (), String ("package"));
    }
    // Without python3 the comparison is skipped; the checks above have already run.
    if (!isInstalled ("python3"))
        GTEST_SKIP () << "no python3";
    const std::string script = work ("toplevel.py");
    writeFile (script, kPackageTopLevel);
    std::string output;
    // The script prints the sorted top-level names one per line; its error output is discarded,
    // and a non-zero exit prints what it wrote.
    ASSERT_EQ (runCommand ("python3 '" + script + "' '" + top + "/Kit.tyxkit' 2>/dev/null", output), 0) << output;
    std::set<std::string> expected;
    for (size_t start = 0; start < output.size ();)
    {
        // On the last line find returns npos, and min clamps it to the size. For "Docs/\nb.txt"
        // (11 chars), the first pass takes "Docs/" and sets start to 6; the second takes "b.txt"
        // and sets start to 12, which ends the loop.
        const size_t end = std::min (output.find ('\n', start), output.size ());
        expected.insert (output.substr (start, end - start));
        start = end + 1;
    }
    EXPECT_EQ (listed, expected);
}

TEST_F (PackageNodeTest, ReleaseFileHidesUnmountsAndForgetsThePackage)
{
    PackageNode* kit = package ("Kit.tyxkit");
    ASSERT_TRUE (kit);
    kit->setContentShown (true);
    browser->setFocusNode (kit, true);
    EXPECT_TRUE (kit->isMounted ());
    // Four items are listed: the package's top level as written by writePackage.
    EXPECT_EQ (browser->getListModel ()->countItems (), 4);
    // The url is copied so that a fresh node can be built from it after the package is released.
    AutoPtr<Url> url = makeAuto<Url> (*kit->getUrl ());

    // The "ReleaseFile" signal for this url hides the contents, unmounts the package, drops it
    // from the shown paths and empties the focused list.
    File::signalFileSystem (CString ("ReleaseFile"), *url);
    EXPECT_FALSE (kit->isContentShown ());
    EXPECT_FALSE (kit->isMounted ());
    EXPECT_FALSE (inPaths (kit));
    EXPECT_EQ (browser->getListModel ()->countItems (), 0);

    ASSERT_TRUE (Settings::instance ().flush ());
    // The flushed settings must stay well-formed XML and no longer name the package.
    EXPECT_EQ (std::system (("xmllint --noout '" + settingsFile () + "'").c_str ()), 0) << readFile (settingsFile ());
    EXPECT_EQ (readFile (settingsFile ()).find ("Kit.tyxkit"), std::string::npos);

    // shown again: the settings file keeps it, and a node made later for it starts shown
    kit->setContentShown (true);
    ASSERT_TRUE (Settings::instance ().flush ());
    EXPECT_EQ (std::system (("xmllint --noout '" + settingsFile () + "'").c_str ()), 0);
    EXPECT_NE (readFile (settingsFile ()).find ("Kit.tyxkit"), std::string::npos);
    // Clearing the sections and then restoring reloads the settings from the file alone, so the
    // later node sees only what was written to disk.
    Settings::instance ().removeSections ();
    ASSERT_TRUE (Settings::instance ().restore ());
    auto later = makeAuto<PackageNode> (url);
    EXPECT_TRUE (later->isContentShown ());
    // A node built for a remembered package starts shown but unmounted; mounting waits until it is
    // listed.
    EXPECT_FALSE (later->isMounted ());
}

TEST_F (PackageNodeTest, ASelectionFollowsTheNodeThatHandlesTheCommand)
{
    PackageNode* p1 = package ("Kit.tyxkit");
    PackageNode* p2 = package ("Other.TYXKIT");
    ASSERT_TRUE (p1 && p2);
    const struct
    {
        bool byFirst;
        bool shown;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.byFirst ? "handled by p1" : "handled by p2");
        p1->setContentShown (true);
        p2->setContentShown (false);
        ObjectList selection;
        selection.setOwnsObjects (true);
        for (PackageNode* node : {p1, p2})
        {
            // The selection owns and releases its objects, while the nodes belong to the browser
            // tree, so each one is retained first.
            node->retain ();
            selection.add (node);
        }
        // A plain node in the selection is no package and must be left alone.
        selection.add (new BrowserNode (String ("plain")));
        PackageNode* handler = c.byFirst ? p1 : p2;
        EXPECT_TRUE (handler->handleCommand (showContents (), &selection));
        EXPECT_EQ (p1->isContentShown (), c.shown);
        EXPECT_EQ (p2->isContentShown (), c.shown);
        EXPECT_EQ (inPaths (p1), c.shown);
        EXPECT_EQ (inPaths (p2), c.shown);
    }
}

TEST_F (PackageNodeTest, CheckingSetsTheCheckMarkAndTheEntryComesFirst)
{
    PackageNode* kit = package ("Kit.tyxkit");
    ASSERT_TRUE (kit);
    for (bool shown : {false, true})
    {
        kit->setContentShown (shown);
        auto item = makeAuto<CheckMarkItem> ();
        // A check-only command writes the current state into the item's check mark and leaves the
        // state unchanged.
        EXPECT_TRUE (kit->handleCommand (showContents (true, static_cast<IMenuItem*> (item.get ())), nullptr));
        EXPECT_EQ (item->checked, shown ? 1 : 0);
        EXPECT_EQ (kit->isContentShown (), shown);
    }
    PositionMenu menu;
    kit->appendContextMenu (menu, nullptr);
    ASSERT_GE (menu.entries.size (), 3u);
    // "Show Package Contents" and its separator go in at position 0, then the position returns to
    // -1, so entries added later, such as "New Folder", are appended.
    EXPECT_EQ (menu.entries[0], "0 Show Package Contents");
    EXPECT_EQ (menu.entries[1], "0 -");
    EXPECT_EQ (menu.entries[2], "-1 New Folder");
    EXPECT_EQ (menu.insertPosition, -1);
}

TEST_F (PackageNodeTest, AFileThatIsNoPackageGivesAShownButEmptyNode)
{
    // The file has the package extension but is not a zip archive.
    writeFile (top + "/Broken.tyxkit", "not a zip");
    PackageNode* broken = package ("Broken.tyxkit");
    ASSERT_TRUE (broken);
    broken->setContentShown (true);
    ObjectList nodes;
    nodes.setOwnsObjects (true);
    // The node stays shown, yet listing fails with no nodes, no mount and no alert.
    EXPECT_FALSE (broken->getSubNodes (nodes, 3));
    EXPECT_TRUE (nodes.isEmpty ());
    EXPECT_FALSE (broken->isMounted ());
    EXPECT_TRUE (broken->isContentShown ());
    EXPECT_EQ (GetAlertService ()->countAlerts (), 0);

    // A node without a url adds nothing to the shown paths when shown.
    auto loose = makeAuto<PackageNode> ();
    const int32 before = PackageNode::getShownPaths ().count ();
    loose->setContentShown (true);
    EXPECT_EQ (PackageNode::getShownPaths ().count (), before);
    EXPECT_FALSE (loose->isMounted ());
}

TEST_F (PackageNodeTest, AnItemOfAnOpenPackageRevealsThePackageFile)
{
    PackageNode* kit = package ("Kit.tyxkit");
    ASSERT_TRUE (kit);
    kit->setContentShown (true);
    ObjectList nodes;
    nodes.setOwnsObjects (true);
    ASSERT_TRUE (kit->getSubNodes (nodes, 2));
    auto* item = Tyx::unknownCast<FileNode> (nodes.at (0)->asUnknown ());
    ASSERT_TRUE (item && item->getUrl ());
    ISystemShell* shell = GetSystemShell ();
    const int32 before = shell->countOpened ();
    // Passing true returns true but opens nothing in the shell.
    EXPECT_TRUE (FileNode::showInShell (*item->getUrl (), true));
    EXPECT_EQ (shell->countOpened (), before);
    // Passing false reveals the package file itself, not the entry inside it, using the kReveal
    // flag.
    EXPECT_TRUE (FileNode::showInShell (*item->getUrl (), false));
    ASSERT_EQ (shell->countOpened (), before + 1);
    String opened;
    int32 flags = 0;
    shell->getOpened (before, opened, flags);
    Url revealed;
    revealed.setUrl (opened, IUrl::kFile);
    EXPECT_TRUE (revealed.isEqualUrl (*kit->getUrl (), false));
    EXPECT_EQ (flags, ISystemShell::kReveal);

    // closed again: nothing to reveal
    Url kept (*item->getUrl ());
    kit->setContentShown (false);
    EXPECT_FALSE (FileNode::showInShell (kept, true));
}

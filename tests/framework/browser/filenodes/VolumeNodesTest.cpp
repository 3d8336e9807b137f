// The special top-level nodes: the volume list against the system module's list, volume titles and path
// names, the package list's rescan, the user's content folder when it moves, and system folders.

#include "framework/browser/nodes/NodeTestSupport.h"
#include "browser/files/UrlKind.h"
#include "browser/filenodes/PackageRootNode.h"
#include "browser/filenodes/SystemFolderNode.h"
#include "browser/filenodes/UserContentNode.h"
#include "browser/filenodes/VolumeListNode.h"
#include "browser/filenodes/VolumeNode.h"

#include "core/files/File.h"
#include "core/kernel/Kernel.h"
#include "core/messages/SignalSource.h"
#include "core/objects/Message.h"
#include "tyx/gui/IMenu.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/ISystem.h"
#include "tyx/translation/TranslatedString.h"
#include "support/RecordingMenu.h"

#include <gtest/gtest.h>

using namespace Tyx;
using namespace Tyx::Browsable;
using namespace Tyx::Testing;

namespace {

// The strings declared between this scope and its end belong to the "BrowserTest" translation
// scope.
const TranslationScope volumeTestScope ("BrowserTest");
const TranslatedString kDocumentsKey ("My Documents");
// The title contains "/" on purpose, to check how path names treat it.
const TranslatedString kSlashedKey ("Drums/Loops");
const TranslationScopeEnd volumeTestScopeEnd;

/// The menu entries a node offers ("Category/Name").
class VolumeMenu : public RecordingMenu
{
public:
    // Records each entry as "Category/Name" through commandSlashName.
    VolumeMenu () : RecordingMenu (commandSlashName) {}
};

std::vector<std::string> menuOf (BrowserNode& node)
{
    VolumeMenu menu;
    node.appendContextMenu (menu, nullptr);
    return menu.entries;
}

std::string pathNameOf (BrowserNode& node)
{
    MutableCString name;
    node.getPathName (name);
    return name.str ();
}

/// A package list that counts its listings.
class CountingPackageRoot : public PackageRootNode
{
public:
    // Counts every listing, then lists as the base class does.
    bool getSubNodes (Container& nodes, int32 flags) override
    {
        listings++;
        return PackageRootNode::getSubNodes (nodes, flags);
    }
    int listings = 0;
};

/// The package handler's part: a rescan announces "PackagesChanged" at once, on the same channel.
class RescanEcho : public Object
{
public:
    // Ignores all messages except "RescanPackages". For each of those it counts the request and at
    // once signals "PackagesChanged" on the same channel, so the test can tell whether one refresh
    // lists the root once or twice.
    void notify (ISubject*, IMessage& message) override
    {
        if (message.getID () != CString ("RescanPackages"))
            return;
        rescans++;
        Message changed (CString ("PackagesChanged"));
        SignalSource (CString ("Tyx.PackageHandler")).signal (changed);
    }
    int rescans = 0;
};

// Sends a message with the given id on the named signal channel.
void signalOn (const char* channel, const char* id)
{
    Message message {CString (id)};
    SignalSource (CString (channel)).signal (message);
}

} // namespace

TEST_F (NodeTreeTest, TheVolumeListShowsTheSystemsVolumes)
{
    auto volumes = makeAuto<VolumeListNode> ();
    EXPECT_EQ (nodeTitle (volumes), "Volumes");
    EXPECT_EQ (pathNameOf (*volumes), "Volumes");
    // The list has no menu commands and no item object, and it never calls a dot file hidden.
    EXPECT_EQ (getUrlKind (*volumes->getUrl ()), kFileSystemRootUrl);
    EXPECT_TRUE (menuOf (*volumes).empty ());       // no commands
    EXPECT_EQ (volumes->getItemObject (), nullptr);
    EXPECT_FALSE (volumes->isHiddenFile (fileUrl (top + "/.hidden")));

    // the system module's list, in its order
    std::vector<Url> expected;
    // The expected volumes come from iterating the folders under the list's own url, in that
    // order.
    AutoPtr<IFileIterator> iterator = adopt (File::getFileSystem ().newIterator (*volumes->getUrl (), IFileSystem::kIterateFolders));
    ASSERT_TRUE (iterator);
    while (const IUrl* entry = iterator->next ())
        expected.emplace_back (*entry);
    ASSERT_FALSE (expected.empty ());

    ObjectList nodes;
    nodes.setOwnsObjects (true);
    EXPECT_TRUE (volumes->getSubNodes (nodes, 1));
    ASSERT_EQ (nodes.count (), int32 (expected.size ()));
    for (int32 index = 0; index < nodes.count (); ++index)
    {
        auto* volume = Tyx::unknownCast<VolumeNode> (nodes.at (index)->asUnknown ());
        ASSERT_TRUE (volume);
        const Url& url = expected[size_t (index)];
        SCOPED_TRACE (std::string (MutableCString (url.getPath ()).str ()));
        EXPECT_TRUE (volume->getUrl ()->isEqualUrl (url, true));
        VolumeInfo info;
        File::getFileSystem ().getVolumeInfo (info, url);
        // The title, type and kind must agree with what the file system reports for the same url.
        EXPECT_EQ (volume->getTitle (), getVolumeTitle (url, info));
        EXPECT_EQ (volume->getVolumeType (), info.type);
        EXPECT_EQ (volume->getVolumeKind (), info.kind);
        String name;
        url.getName (name, true);
        // The path name is the url's name; when that is empty it falls back to the volume's path
        // name.
        std::string path = name.isEmpty () ? std::string (getVolumePathName (url, info).str ())
                                           : std::string (MutableCString (name, Encoding::kUTF8).str ());
        // Every "/" becomes "\", because "/" separates components in browser paths, as
        // findNodeByPath's "root/Drums\\Loops" shows.
        std::replace (path.begin (), path.end (), '/', '\\');
        EXPECT_EQ (pathNameOf (*volume), path);
        EXPECT_EQ (volume->getFlags (), 5);
        EXPECT_EQ (volume->getItemObject (), nullptr);
        EXPECT_TRUE (volume->hasSubNodes ());
    }
}

TEST_F (NodeTreeTest, VolumesCompareByTheirPathsWithLetterCase)
{
    std::filesystem::create_directories (top + "/data");
    std::filesystem::create_directories (top + "/Data");
    // Two folders differing only in letter case must be two distinct volumes.
    AutoPtr<Url> lower = adopt (newFolderUrl (top + "/data"));
    AutoPtr<Url> upper = adopt (newFolderUrl (top + "/Data"));
    auto first = makeAuto<VolumeNode> (lower);
    auto second = makeAuto<VolumeNode> (upper);
    EXPECT_NE (first->compare (*second), 0);
    // Comparison is antisymmetric, and equal urls compare as 0.
    EXPECT_EQ (first->compare (*second), -second->compare (*first));
    auto same = makeAuto<VolumeNode> (lower);
    EXPECT_EQ (first->compare (*same), 0);
    // against another kind: the node ordering (a plain folder comes first)
    auto folder = makeAuto<FolderNode> (String ("zzz"));
    EXPECT_EQ (first->compare (*folder), 1);

    // a package's root is named by its host
    Url packageRoot;
    // A package root has no path of its own, so its path name is the url's host, "Kit".
    packageRoot.setUrl (String ("package://Kit/"), IUrl::kFolder);
    auto package = makeAuto<VolumeNode> (makeAuto<Url> (packageRoot));
    EXPECT_EQ (pathNameOf (*package), "Kit");
    // A volume built without a url has an empty title and type 0.
    auto empty = makeAuto<VolumeNode> ();
    EXPECT_TRUE (empty->getTitle ().isEmpty ());
    EXPECT_EQ (empty->getVolumeType (), 0);

    // the file system tells nothing of a missing place: the type's name
    AutoPtr<Url> missing = adopt (newFolderUrl (top + "/missing"));
    auto unknown = makeAuto<VolumeNode> (missing);
    EXPECT_EQ (nodeTitle (unknown), "Unknown");
    EXPECT_EQ (unknown->getVolumeType (), 0);
    EXPECT_EQ (pathNameOf (*unknown), "missing");
}

TEST_F (NodeTreeTest, TheSpecialNodeClassesAreCreatedByName)
{
    MetaClassRegistry& classes = Kernel::instance ().getClassRegistry ();
    // Each of these four classes is registered under its name, derives from DirectoryNode and can
    // be created from the registry.
    for (const char* name : {"VolumeNode", "VolumeListNode", "PackageRootNode", "UserContentNode"})
    {
        SCOPED_TRACE (name);
        const MetaClass* type = classes.findType (name);
        ASSERT_TRUE (type);
        EXPECT_EQ (type->getParent (), &DirectoryNode::metaClass);
        AutoPtr<Object> made = adopt (classes.createObject (name));
        ASSERT_TRUE (made);
        EXPECT_TRUE (made->canCast (DirectoryNode::metaClass));
    }
    // translated folders keep the directory node's identity, and their path component keeps "/" out
    auto translated = makeAuto<TranslatedDirectoryNode> (makeAuto<Url> (fileUrl (top, IUrl::kFolder)));
    EXPECT_TRUE (translated->isClass (DirectoryNode::metaClass));
    translated->setTitleKey (kSlashedKey);
    EXPECT_EQ (nodeTitle (translated), "Drums/Loops");
    // The title keeps "/", while the path component turns it into "\".
    EXPECT_EQ (pathNameOf (*translated), "Drums\\Loops");
    EXPECT_EQ (translated->getFlags (), 7);
}

TEST_F (NodeBrowserTest, APathNameWithoutSlashFindsTheTranslatedNode)
{
    auto* translated = new TranslatedDirectoryNode (makeAuto<Url> (fileUrl (top + "/A", IUrl::kFolder)));
    translated->setTitleKey (kSlashedKey);
    browser->addTopLevelNode (translated);
    // The path component with "\" finds the translated node, and the path continues through it to
    // its child inner.txt.
    EXPECT_EQ (browser->findNodeByPath (CString ("root/Drums\\Loops"), true, false), translated);
    BrowserNode* inner = browser->findNodeByPath (CString ("root/Drums\\Loops/inner.txt"), true, false);
    ASSERT_TRUE (inner);
    EXPECT_EQ (inner->getParent (), translated);
}

TEST_F (NodeBrowserTest, ThePackageListIsRefreshedOnceByItsOwnRescan)
{
    auto* packages = new CountingPackageRoot;
    browser->addTopLevelNode (packages);
    EXPECT_EQ (nodeTitle (packages), "Packages");
    EXPECT_EQ (getUrlKind (*packages->getUrl ()), kPackageRootUrl);
    // The package root also has no item object here.
    EXPECT_EQ (packages->getFlags (), 1);
    EXPECT_EQ (packages->getItemObject (), nullptr);
    browser->setFocusNode (packages, true);

    auto echo = makeAuto<RescanEcho> ();
    AutoPtr<ISubject> handlerChannel = adopt (lookupChannel ("Tyx.PackageHandler"));
    ASSERT_TRUE (handlerChannel);
    handlerChannel->addObserver (echo);
    int before = packages->listings;
    // The refresh sends "RescanPackages", and the echo answers with "PackagesChanged". Together
    // they must list the root exactly once, not twice.
    browser->refreshNode (packages, false);
    EXPECT_EQ (echo->rescans, 1);
    EXPECT_EQ (packages->listings, before + 1);

    // the package handler's own news refreshes it, without a rescan
    before = packages->listings;
    // "PackagesChanged" arriving alone lists the root once and sends no new rescan.
    signalOn ("Tyx.PackageHandler", "PackagesChanged");
    EXPECT_EQ (packages->listings, before + 1);
    EXPECT_EQ (echo->rescans, 1);
    handlerChannel->removeObserver (echo);

    // without a browser, the news changes nothing
    auto loose = makeAuto<CountingPackageRoot> ();
    signalOn ("Tyx.PackageHandler", "PackagesChanged");
    EXPECT_EQ (loose->listings, 0);
}

TEST_F (NodeBrowserTest, TheContentNodeFollowsTheContentFolderUnderItsTitle)
{
    std::filesystem::create_directories (top + "/Docs one");
    std::filesystem::create_directories (top + "/Docs two");
    writeFile (top + "/Docs two/take.wav", "take");
    // The content folder is taken from XDG_DOCUMENTS_DIR; "Docs one" is empty, so the focused list
    // shows nothing.
    setVariable ("XDG_DOCUMENTS_DIR", top + "/Docs one");
    auto* content = new UserContentNode;
    browser->addTopLevelNode (content);
    EXPECT_EQ (nodeTitle (content), "Content");
    EXPECT_EQ (pathNameOf (*content), "Content");
    char path[4096] = {};
    content->getUrl ()->toPOSIXPath (path, sizeof (path));
    EXPECT_EQ (std::string (path), top + "/Docs one");
    EXPECT_EQ (menuOf (*content), (std::vector<std::string> {"Browser/New Folder", "Browser/Show in Explorer/Finder"}));
    browser->setFocusNode (content, true);
    EXPECT_EQ (browser->getListModel ()->countItems (), 0);

    // Moving the variable and signalling "ContentLocationChanged" moves the node's url. The node
    // keeps its title, and the focused list is refreshed to show take.wav.
    setVariable ("XDG_DOCUMENTS_DIR", top + "/Docs two");
    signalOn ("Tyx.SystemInformation", "ContentLocationChanged");
    content->getUrl ()->toPOSIXPath (path, sizeof (path));
    EXPECT_EQ (std::string (path), top + "/Docs two");
    EXPECT_EQ (nodeTitle (content), "Content");       // not the folder's name that the url set first
    EXPECT_EQ (browser->getListModel ()->countItems (), 1);  // refreshed
}

TEST_F (NodeBrowserTest, ASystemFolderIsListedUnderItsTranslatedTitle)
{
    setVariable ("XDG_DOCUMENTS_DIR", top + "/A");
    // The documents folder code together with the translated key; the folder itself is top/A, as
    // set by XDG_DOCUMENTS_DIR.
    auto* documents = new SystemFolderNode (ISystem::kDocumentsFolder, kDocumentsKey);
    browser->addTopLevelNode (documents);
    EXPECT_EQ (nodeTitle (documents), "My Documents");
    EXPECT_TRUE (documents->isClass (DirectoryNode::metaClass));
    EXPECT_EQ (documents->getFlags (), 5);
    EXPECT_EQ (documents->getItemObject (), nullptr);
    // The path runs through the translated title to inner.txt inside the folder.
    BrowserNode* inner = browser->findNodeByPath (CString ("root/My Documents/inner.txt"), true, false);
    ASSERT_TRUE (inner);
    EXPECT_EQ (nodeTitle (inner), "inner.txt");
    EXPECT_EQ (menuOf (*documents), (std::vector<std::string> {"Browser/New Folder", "Browser/Show in Explorer/Finder"}));

    // an unknown code gives a node without url that lists nothing
    auto unknown = makeAuto<SystemFolderNode> (0x3f3f3f3f, kDocumentsKey);
    EXPECT_EQ (unknown->getUrl (), nullptr);
    ObjectList nodes;
    EXPECT_FALSE (unknown->getSubNodes (nodes, 3));
}

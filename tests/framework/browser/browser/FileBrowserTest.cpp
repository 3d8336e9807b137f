// The file browser over a temporary tree with "é" and blanks in its names: its folders and roots, the tree kept
// current by the file-system channel, the one road (deleting through the item menu, a drop that copies or
// moves), finding the node of a url, the preview of nodes without a place, the tab bar's folder drops and the
// renamer a kind of file browser hands "Rename File".

#include "browser/browser/FileBrowser.h"
#include "browser/browser/BrowserListModel.h"
#include "browser/fileinfo/FilePreviewComponent.h"
#include "browser/fileops/FileRenamer.h"
#include "browser/filenodes/DirectoryNode.h"
#include "browser/nodes/FolderNode.h"
#include "browser/nodes/RootNode.h"
#include "browser/filenodes/VolumeListNode.h"
#include "core/containers/UnknownList.h"
#include "core/kernel/Kernel.h"
#include "core/objects/Message.h"
#include "core/settings/Settings.h"
#include "framework/browser/BrowserTestSupport.h"
#include "support/DraggedFiles.h"
#include "support/SettingsFile.h"
#include "support/Text.h"

#include "tyx/app/commands/CommandMsg.h"
#include "tyx/base/Variant.h"
#include "tyx/gui/IDialogService.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/gui/IFormControl.h"
#include "tyx/gui/IItemView.h"
#include "tyx/gui/IView.h"
#include "tyx/system/ISignalHandler.h"
#include "tyx/system/ISystem.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace Tyx;
using namespace Tyx::Browsable;
using namespace Tyx::Testing;

namespace {

/// How often each folder node was rebuilt, by folder path; shared by every counting folder of a test.
std::map<std::string, int> folderRebuilds;

/// A directory node that counts its folderRebuilds and whose sub folders count theirs.
class RebuildCountingFolder : public DirectoryNode
{
public:
    // The filter is passed on, so every sub folder made in createSubNode shares it.
    RebuildCountingFolder (Url* url, IUrlFilter* filter) : DirectoryNode (url, nullptr, filter) {}

    // Counts under the node's POSIX path, such as mine for the Mé folder node, then rebuilds as
    // DirectoryNode does and returns its result.
    bool refresh () override
    {
        char path[4096] = {};
        getUrl ()->toPOSIXPath (path, sizeof (path));
        ++folderRebuilds[path];
        return DirectoryNode::refresh ();
    }

    // Folders get the counting class with the same filter, so rebuilds deep in the tree are
    // counted too. Files and a null url go to the base class.
    BrowserNode* createSubNode (Url* url) override
    {
        if (url && url->getType () == IUrl::kFolder)
            return new RebuildCountingFolder (url, filter);
        return DirectoryNode::createSubNode (url);
    }
};

/// A renamer a kind of file browser hands out; counts how often it was made.
class BrowsersOwnRenamer : public FileRenamer
{
public:
    // The count is shared by all tests. The rename test resets it to 0 before counting.
    explicit BrowsersOwnRenamer (const IUrl& url) : FileRenamer (url, true) { ++made; }
    static inline int made = 0;
};

/// A file browser that renames its files with its own renamer.
class RenamingBrowser : public FileBrowser
{
public:
    using FileBrowser::FileBrowser;

    // Answers null for a node that is no FileNode or has no url.
    FileRenamer* createRenamer (BrowserNode* node) override
    {
        auto* file = Tyx::unknownCast<FileNode> (node->asUnknown ());
        return file && file->getUrl () ? new BrowsersOwnRenamer (*file->getUrl ()) : nullptr;
    }
};

CommandMsg browserCommand (const char* category, const char* name)
{
    CommandMsg message;
    message.category = CString (category);
    message.name = CString (name);
    return message;
}

/// The user in the rename form: types the name with its extension shown.
struct BrowserRenameTyping : IDialogHook
{
    std::string name;

    // Runs when the rename form opens and sets the parameters behind its controls, as typing
    // would.
    void onDialogOpen (IView* view, const DialogRecord&) override
    {
        // the switch first: it rewrites the field
        if (IParameter* showExtension = control (view, "Show Extension"))
            showExtension->setValue (Variant (int64 (1)), true);
        if (IParameter* field = control (view, "Name"))
            field->setValue (Variant (fromUTF8 (name)), true);
    }

    // Searches only the direct children of the dialog view for a form control bound to the given
    // parameter name. Answers null for a null view or no match.
    static IParameter* control (IView* view, const char* parameterName)
    {
        for (int32 i = 0; view && i < view->getChildren ().count (); i++)
        {
            UnknownPtr<IFormControl> formControl (view->getChildren ().getAt (i));
            String bound;
            if (formControl)
                formControl->getParameterName (bound);
            if (formControl && bound == String (parameterName))
                return formControl->getParameter ();
        }
        return nullptr;
    }
};

/// The tree "fb": "Mé folder" (with "a b.txt", "é.txt", "Inner/deep/" and "Inner/x.txt") and "Other" (with
/// "y.txt"); a file browser whose two top-level folders are counting folders over them, files shown in the tree.
class FileBrowserTest : public BrowserTest
{
protected:
    void SetUp () override
    {
        BrowserTest::SetUp ();
        // The map is global and outlives each test, so every test starts from empty counts.
        folderRebuilds.clear ();
        top = work ("fb");
        mine = top + "/M\xc3\xa9 folder";
        other = top + "/Other";
        std::filesystem::create_directories (mine + "/Inner/deep");
        std::filesystem::create_directories (other);
        // Each file's content is its own path.
        for (const std::string& file : {mine + "/a b.txt", mine + "/\xc3\xa9.txt", mine + "/Inner/x.txt", other + "/y.txt"})
            writeFile (file, file);
        browser = makeAuto<FileBrowser> (String ("files"), String ("Files"));
        // The options are set before the folders are added, so files show in both the tree and the
        // list from the first build.
        browser->setOptions (Browser::kShowFiles | Browser::kShowList);
        // mineNode is the first top-level node (index 0) and otherNode the second. Nodes added
        // later start at index 2.
        mineNode = addCounting (mine);
        otherNode = addCounting (other);
    }

    void TearDown () override
    {
        // The hook may point at a test's local BrowserRenameTyping, so it is cleared before that
        // object is gone.
        dialogs->setDialogHook (nullptr);
        // The views are released before terminate and before the browser's reference is dropped.
        tree = nullptr;
        list = nullptr;
        browser->terminate ();
        browser = nullptr;
        BrowserTest::TearDown ();
    }

    RebuildCountingFolder* addCounting (const std::string& path)
    {
        AutoPtr<Url> url = makeAuto<Url> (fileUrl (path, IUrl::kFolder));
        // The node is built with the browser's own url filter, the same one addFolder and the root
        // adders hand their nodes.
        auto* node = new RebuildCountingFolder (url, browser->getUrlFilter ());
        browser->addTopLevelNode (node);
        return node;
    }

    /// The titles of the rows of the list, in order.
    std::string listedTitles ()
    {
        // Titles are joined with ", " and no trailing separator. Two rows give "deep, x.txt", and
        // no rows give an empty string.
        std::string titles;
        BrowserListModel* model = browser->getListModel ();
        for (int32 row = 0; row < model->countItems (); ++row)
            titles += (row ? ", " : "") + utf8 (model->getListedNode (row)->getTitle ());
        return titles;
    }

    void makeViews ()
    {
        // Both views are 300 by 400. The drop tests pick rows by points inside that area.
        tree = adopt (browser->createView (CString ("TreeView"), Variant (), Rect (0, 0, 300, 400)));
        list = adopt (browser->createView (CString ("ListView"), Variant (), Rect (0, 0, 300, 400)));
        ASSERT_TRUE (tree && list);
    }

    /// The node of a path below the tree root ("Mé folder/Inner"), made in the tree; null when there is none.
    BrowserNode* node (const std::string& relative, bool make = true)
    {
        // make is the lookup's expand flag. With false, only nodes already built are found, which
        // the removal checks rely on.
        return browser->findNodeByPath (CString (("root/" + relative).c_str ()), make, false);
    }

    /// Sends a message of the file-system channel for a path.
    void announce (const char* id, const std::string& path, int32 type = IUrl::kFile)
    {
        // Folders must pass IUrl::kFolder. The url travels as the message's only argument.
        AutoPtr<Url> url = makeAuto<Url> (fileUrl (path, type));
        Message message (CString (id), Variant (url->asUnknown ()));
        channel->signal (message);
    }

    /// Dropped data: a list of the places.
    static AutoPtr<IUnknownList> urls (std::initializer_list<Url> places)
    {
        AutoPtr<IUnknownList> list (static_cast<IUnknownList*> (new UnknownList));
        for (const Url& place : places)
            list->add (makeAuto<Url> (place)->asUnknown (), true);
        return list;
    }

    std::string top;
    std::string mine;
    std::string other;
    AutoPtr<FileBrowser> browser;
    RebuildCountingFolder* mineNode = nullptr;     ///< owned by the tree
    RebuildCountingFolder* otherNode = nullptr;
    AutoPtr<IView> tree;
    AutoPtr<IView> list;
};

} // namespace

TEST_F (FileBrowserTest, IsAHiddenBrowserClassWithItsFormPreviewTabTargetAndSearch)
{
    // The class is not found by name in the registry, yet its metaClass still creates FileBrowser
    // objects.
    EXPECT_EQ (Kernel::instance ().getClassRegistry ().findType ("FileBrowser"), nullptr) << "the descriptor is hidden";
    EXPECT_TRUE (browser->canCast (Browser::metaClass));
    AutoPtr<Object> made = adopt (FileBrowser::metaClass.createObject ());
    EXPECT_TRUE (made && made->canCast (FileBrowser::metaClass));

    ASSERT_TRUE (browser->getPreview ());
    EXPECT_EQ (browser->findChildComponent (String ("Preview")), browser->getPreview ());
    EXPECT_TRUE (Tyx::unknownCast<FileBrowser::NewFileTabTarget> (browser->getObject (CString ("tabsDropTarget"))));
    EXPECT_TRUE (browser->getSearchComponent ());

    // an owner's preview is the one used
    auto* own = new FilePreviewComponent (String ("Mine"));
    // A preview handed in at construction is used as is and is not registered as the child
    // "Preview".
    auto withOwn = makeAuto<FileBrowser> (String ("x"), String (), own);
    EXPECT_EQ (withOwn->getPreview (), own);
    EXPECT_EQ (withOwn->findChildComponent (String ("Preview")), nullptr);

    // the copy has a preview and a tab target of its own and still hears the file system
    AutoPtr<FileBrowser> copy = adopt (static_cast<FileBrowser*> (browser->clone ()));
    ASSERT_TRUE (copy->getPreview ());
    EXPECT_NE (copy->getPreview (), browser->getPreview ());
    // The clone shares the very url filter object of the original.
    EXPECT_EQ (copy->getUrlFilter (), browser->getUrlFilter ());
    auto* copyTarget = Tyx::unknownCast<FileBrowser::NewFileTabTarget> (copy->getObject (CString ("tabsDropTarget")));
    ASSERT_TRUE (copyTarget);
    // The copy's tab target points back to the copy, not to the browser it was cloned from.
    EXPECT_EQ (copyTarget->getBrowser (), copy.get ());
    auto* copied = new DirectoryNode (makeAuto<Url> (fileUrl (mine, IUrl::kFolder)), nullptr, nullptr);
    copy->addTopLevelNode (copied);
    copy->setOptions (Browser::kShowFiles);
    ASSERT_TRUE (copy->findNodeByPath (CString ("root/M\xc3\xa9 folder/a b.txt"), true, false));
    std::filesystem::remove (mine + "/a b.txt");
    // After the file is deleted on disk and announced, the copy's node is gone without any
    // refresh.
    announce ("FileRemoved", mine + "/a b.txt");
    EXPECT_EQ (copy->findNodeByPath (CString ("root/M\xc3\xa9 folder/a b.txt"), false, false), nullptr);
    // Both local browsers are terminated before they go out of scope.
    copy->terminate ();
    withOwn->terminate ();
}

TEST_F (FileBrowserTest, AddFolderTitlesTheNodeAsAskedOrByItsUrl)
{
    browser->addFolder (fileUrl (mine + "/Inner", IUrl::kFolder), String ("Presets"));
    // An empty title makes the node take its url's last segment, "Other".
    browser->addFolder (fileUrl (other, IUrl::kFolder), String ());
    RootNode* root = browser->getTreeRoot ();
    // Four top-level nodes: the two counting folders from SetUp, then "Presets" at index 2 and
    // "Other" at index 3.
    ASSERT_EQ (root->countSubNodes (), 4);
    auto* named = Tyx::unknownCast<DirectoryNode> (root->getSubNode (2)->asUnknown ());
    auto* plain = Tyx::unknownCast<DirectoryNode> (root->getSubNode (3)->asUnknown ());
    ASSERT_TRUE (named && plain);
    EXPECT_EQ (utf8 (named->getTitle ()), "Presets");
    EXPECT_EQ (utf8 (plain->getTitle ()), "Other");
    EXPECT_EQ (named->getUrlFilter (), browser->getUrlFilter ());
    EXPECT_TRUE (named->getUrl ()->isEqualUrl (fileUrl (mine + "/Inner", IUrl::kFolder), true));
    // The path goes by the title "Presets", not by the folder name on disk.
    EXPECT_TRUE (node ("Presets/deep"));
}

TEST_F (FileBrowserTest, FileCreatedRebuildsOnlyAShownFolderThatHoldsTheFile)
{
    makeViews ();
    browser->setFocusNode (mineNode, true);        // listed
    ASSERT_EQ (browser->getFocusNode (), mineNode);
    BrowserNode* inner = node ("M\xc3\xa9 folder/Inner");
    ASSERT_TRUE (inner);
    ASSERT_FALSE (browser->isNodeExpanded (inner));

    struct Case
    {
        const char* what;
        std::string path;
        int32 type;
        std::map<std::string, int> rebuilt;
    };
    // Only a file in a shown folder rebuilds it, once. A never-opened folder, any depth below it,
    // a folder's own url and a place outside every folder rebuild nothing.
    const std::vector<Case> cases = {
        {"a file in the listed folder", mine + "/n\xc3\xa9w file.txt", IUrl::kFile, {{mine, 1}}},
        {"a file in a never-opened folder", mine + "/Inner/new.txt", IUrl::kFile, {}},
        {"a file deeper below a never-opened folder", mine + "/Inner/deep/new.txt", IUrl::kFile, {}},
        {"the url of a directory node", mine + "/Inner", IUrl::kFolder, {}},
        {"the listed top-level folder's own url", mine, IUrl::kFolder, {}},
        {"a place outside every folder", top + "/elsewhere.txt", IUrl::kFile, {}},
    };
    for (const Case& c : cases)
    {
        // The counts are cleared per case, but the written files stay. The final listing therefore
        // still holds the first case's new file.
        folderRebuilds.clear ();
        // Announced folders are not created on disk; only files are written.
        if (c.type == IUrl::kFile)
            writeFile (c.path, "new");
        announce ("FileCreated", c.path, c.type);
        EXPECT_EQ (folderRebuilds, c.rebuilt) << c.what;
    }
    // Only the first case's file shows in the listed folder. The other new files went into Inner,
    // which has no row of its own contents here.
    EXPECT_EQ (listedTitles (), "Inner, a b.txt, n\xc3\xa9w file.txt, \xc3\xa9.txt");

    // an expanded folder is rebuilt as well (the rebuilt listing made a new node for it)
    inner = node ("M\xc3\xa9 folder/Inner");
    ASSERT_TRUE (inner);
    browser->expandNode (inner, true);
    ASSERT_TRUE (browser->isNodeExpanded (inner));
    folderRebuilds.clear ();
    writeFile (mine + "/Inner/later.txt", "later");
    announce ("FileCreated", mine + "/Inner/later.txt");
    // Once expanded, Inner is rebuilt once for a new file inside it, and the new node is found
    // without building.
    EXPECT_EQ (folderRebuilds, (std::map<std::string, int> {{mine + "/Inner", 1}}));
    EXPECT_TRUE (node ("M\xc3\xa9 folder/Inner/later.txt", false));

    // messages without a url are ignored
    folderRebuilds.clear ();
    Message bare (CString ("FileCreated"));
    channel->signal (bare);
    Message notUrl (CString ("FileCreated"), Variant (browser->asUnknown ()));
    channel->signal (notUrl);
    Message text (CString ("FileRemoved"), Variant (String ("/tmp")));
    channel->signal (text);
    EXPECT_TRUE (folderRebuilds.empty ());
    // mineNode still hangs under the tree root, since none of the ignored messages took it out.
    EXPECT_EQ (mineNode->getParent (), browser->getTreeRoot ());
}

TEST_F (FileBrowserTest, FileRemovedTakesOutExactlyTheNodeOfTheUrl)
{
    makeViews ();
    BrowserNode* inner = node ("M\xc3\xa9 folder/Inner");
    BrowserNode* deep = node ("M\xc3\xa9 folder/Inner/deep");
    BrowserNode* accent = node ("M\xc3\xa9 folder/\xc3\xa9.txt");
    BrowserNode* blank = node ("M\xc3\xa9 folder/a b.txt");
    // All four nodes are built first, so each removal has a node to take out.
    ASSERT_TRUE (inner && deep && accent && blank);

    struct Case
    {
        const char* what;
        std::string path;
        int32 type;
        std::vector<std::string> gone;      ///< paths below the tree root without a node afterwards
        std::vector<std::string> kept;
    };
    // The cases run in order on one tree, so each sees the removals before it. Nothing is deleted
    // on disk; the announcement alone removes nodes.
    const std::vector<Case> cases = {
        {"a url without a node", mine + "/Inner/none.txt", IUrl::kFile, {}, {"M\xc3\xa9 folder/Inner", "M\xc3\xa9 folder"}},
        {"a missing folder below a folder", mine + "/Inner/deep/gone", IUrl::kFolder, {}, {"M\xc3\xa9 folder/Inner/deep"}},
        {"a file named with an accent", mine + "/\xc3\xa9.txt", IUrl::kFile, {"M\xc3\xa9 folder/\xc3\xa9.txt"}, {"M\xc3\xa9 folder/a b.txt"}},
        {"a folder with its subtree", mine + "/Inner", IUrl::kFolder,
         {"M\xc3\xa9 folder/Inner", "M\xc3\xa9 folder/Inner/deep"}, {"M\xc3\xa9 folder", "M\xc3\xa9 folder/a b.txt"}},
    };
    for (const Case& c : cases)
    {
        announce ("FileRemoved", c.path, c.type);
        for (const std::string& path : c.gone)
            EXPECT_EQ (node (path, false), nullptr) << c.what << ": " << path;
        for (const std::string& path : c.kept)
            EXPECT_TRUE (node (path, false)) << c.what << ": " << path;
    }
    // Removing Inner's subtree leaves the top-level node in place.
    EXPECT_EQ (mineNode->getParent (), browser->getTreeRoot ());
}

TEST_F (FileBrowserTest, DeletingTwoSelectedFilesThroughTheItemMenuTrashesThemAndEachNodeLeavesOnce)
{
    makeViews ();
    browser->setFocusNode (mineNode, true);
    BrowserNode* blank = node ("M\xc3\xa9 folder/a b.txt");
    BrowserNode* accent = node ("M\xc3\xa9 folder/\xc3\xa9.txt");
    ASSERT_TRUE (blank && accent);
    // mineNode is focused, so its files are rows of the list.
    ASSERT_TRUE (browser->getListModel ()->isListed (blank));

    // every "nodeRemoved" the browser signals, by node
    struct Removals : Object
    {
        std::map<IUnknown*, int> count;
        // Counts only "nodeRemoved", keyed by the node that its first argument carries.
        void notify (ISubject*, IMessage& message) override
        {
            if (message.getID () == CString ("nodeRemoved"))
                ++count[message.getArg (0).getObject ()];
        }
    };
    auto removals = makeAuto<Removals> ();
    browser->addObserver (removals);

    GetAlertService ()->queueAnswer (kAnswerYes);   // delete these files
    GetAlertService ()->queueAnswer (kAnswerNo);    // to the trash, not permanently
    // The selection carries both files. The row from (10,10), the list's first row, is the item
    // the command is sent for.
    auto selection = makeAuto<UnknownList> ();
    selection->add (blank->asUnknown (), true);
    selection->add (accent->asUnknown (), true);
    ItemIndex row;
    ASSERT_TRUE (UnknownPtr<IItemView> (list.get ())->findItem (row, Point (10, 10)));
    EXPECT_TRUE (browser->getListModel ()->interpretItemCommand (browserCommand ("Edit", "Delete"), row, selection));
    // flush runs the deferred work of the delete before anything is checked.
    GetSignalHandler ()->flush ();
    browser->removeObserver (removals);

    EXPECT_FALSE (std::filesystem::exists (mine + "/a b.txt"));
    EXPECT_FALSE (std::filesystem::exists (mine + "/\xc3\xa9.txt"));
    EXPECT_EQ (announcements->count ("FileRemoved"), 2);
    // Both files end up in the trash folder under root, listed by name.
    EXPECT_EQ (listing (root + "/data/Trash/files"), "a b.txt \xc3\xa9.txt");
    // Exactly one "nodeRemoved" per file and none for any other node, although each file also
    // produced a "FileRemoved" announcement.
    EXPECT_EQ (removals->count[blank->asUnknown ()], 1);
    EXPECT_EQ (removals->count[accent->asUnknown ()], 1);
    EXPECT_EQ (removals->count.size (), 2u);
    EXPECT_EQ (node ("M\xc3\xa9 folder/a b.txt", false), nullptr);
    EXPECT_EQ (node ("M\xc3\xa9 folder/\xc3\xa9.txt", false), nullptr);
    EXPECT_FALSE (browser->getListModel ()->isListed (blank));
    EXPECT_TRUE (node ("M\xc3\xa9 folder/Inner", false));
}

TEST_F (FileBrowserTest, AFileDroppedOntoAFolderIsMovedOrCopiedAndShownThere)
{
    makeViews ();
    IItemView* listView = UnknownPtr<IItemView> (list.get ());
    browser->setFocusNode (mineNode, true);
    BrowserNode* inner = node ("M\xc3\xa9 folder/Inner");
    browser->expandNode (inner, true);
    ASSERT_TRUE (browser->isNodeExpanded (inner));
    // Steps through the rows 20 pixels apart from y = 10 until findItem fails. On no match it
    // records a failure and answers (10,390) so the test goes on.
    auto rowOf = [&] (const std::string& title) {
        for (int32 y = 10; y < 400; y += 20)
        {
            ItemIndex item;
            if (!listView->findItem (item, Point (10, y)))
                break;
            BrowserNode* found = browser->nodeForItem (listView, item);
            if (found && utf8 (found->getTitle ()) == title)
                return Point (10, y);
        }
        ADD_FAILURE () << "no row " << title;
        return Point (10, 390);
    };

    // Dragged from elsewhere onto the "Inner" row: the browser's own handler takes the files (the list's
    // empty space would be the tree root, which is no folder). Either the browser is asked before the drag,
    // or the list view asks its model for the row under the pointer as the drag enters.
    const struct
    {
        std::string file;
        int32 keys;
        int32 result;
        bool askedByTheView;
    } drops[] = {{mine + "/a b.txt", 0, 4, false}, {mine + "/\xc3\xa9.txt", 0x20, 2, true}};
    for (const auto& drop : drops)
    {
        AutoPtr<IDragOperation> drag = dragOfFiles ({drop.file});
        if (!drop.askedByTheView)
        {
            // Only the first drop asks the browser before the drag, with the list as the view.
            ASSERT_TRUE (browser->canInsertData (nullptr, drag, drag, list));
        }
        // Answers yes to the one question the drop asks.
        GetAlertService ()->queueAnswer (kAnswerYes);
        drag->setDropTarget (list, rowOf ("Inner"), drop.keys);
        EXPECT_EQ (drag->run (list), drop.result);
        const std::string name = std::filesystem::path (drop.file).filename ().string ();
        EXPECT_TRUE (std::filesystem::exists (mine + "/Inner/" + name));
        // The source still exists exactly when the result is 2.
        EXPECT_EQ (std::filesystem::exists (drop.file), drop.result == 2);
        EXPECT_TRUE (node ("M\xc3\xa9 folder/Inner/" + name, false)) << name << " shows in the folder it went to";
    }
    // Two "FileCreated" announcements, one for each file that arrived in Inner.
    EXPECT_EQ (announcements->count ("FileCreated"), 2);
    EXPECT_EQ (node ("M\xc3\xa9 folder/a b.txt", false), nullptr) << "the moved file left its old folder";
    EXPECT_TRUE (node ("M\xc3\xa9 folder/\xc3\xa9.txt", false)) << "the copied file stays";
}

TEST_F (FileBrowserTest, FocusUrlExpandsTheWayToAFolderOrItsDeepestExistingAncestor)
{
    makeViews ();
    ASSERT_FALSE (browser->isNodeExpanded (mineNode));

    // Reaching deep expands mineNode and Inner on the way, then focuses deep.
    EXPECT_TRUE (browser->focusUrl (fileUrl (mine + "/Inner/deep", IUrl::kFolder), true));
    BrowserNode* deep = node ("M\xc3\xa9 folder/Inner/deep", false);
    ASSERT_TRUE (deep);
    EXPECT_EQ (browser->getFocusNode (), deep);
    EXPECT_TRUE (browser->isNodeExpanded (mineNode));
    EXPECT_TRUE (browser->isNodeExpanded (node ("M\xc3\xa9 folder/Inner", false)));
    EXPECT_TRUE (browser->testNodeItemState (deep));

    // a missing folder: the deepest existing one on the way
    EXPECT_TRUE (browser->focusUrl (fileUrl (other + "/missing/more", IUrl::kFolder), true));
    EXPECT_EQ (browser->getFocusNode (), otherNode);

    // outside every folder: nothing found, the focus stays
    EXPECT_FALSE (browser->focusUrl (fileUrl (top + "/nowhere", IUrl::kFolder), true));
    EXPECT_EQ (browser->getFocusNode (), otherNode);
}

TEST_F (FileBrowserTest, ThePreviewGetsTheNodesUrlOrAVirtualOneOfTheTitles)
{
    FilePreviewComponent* preview = browser->getPreview ();
    // Formats the preview's url as "protocol:path" for comparison.
    auto previewed = [&] { return utf8 (preview->getUrl ().getProtocol ()) + ":" + utf8 (preview->getUrl ().getPath ()); };

    // A node with a place gives the preview its url and its title.
    browser->onNodeFocused (node ("M\xc3\xa9 folder/a b.txt"));
    EXPECT_TRUE (preview->getUrl ().isEqualUrl (fileUrl (mine + "/a b.txt"), true));
    EXPECT_EQ (utf8 (preview->getFileTitle ()), "a b.txt");

    browser->addVolumesRoot ();
    // The volumes root is the third top-level node, after the two counting folders.
    auto* volumes = Tyx::unknownCast<VolumeListNode> (browser->getTreeRoot ()->getSubNode (2)->asUnknown ());
    ASSERT_TRUE (volumes);
    browser->onNodeFocused (volumes);
    // A node without a place gets a virtual url made of its title, typed as a folder.
    EXPECT_EQ (previewed (), "virtual:" + utf8 (volumes->getTitle ()));
    EXPECT_EQ (preview->getUrl ().getType (), IUrl::kFolder);

    auto* group = new FolderNode (String ("Group"));
    auto* inside = new FolderNode (fromUTF8 ("In\xc3\xa9"));
    browser->addTopLevelNode (group);
    group->addSubNode (inside);
    // The parent link is set explicitly. The virtual path is then built from the titles along it:
    // "Group/" followed by inside's title.
    inside->setParent (group);
    browser->onNodeFocused (inside);
    EXPECT_EQ (previewed (), "virtual:Group/In\xc3\xa9");
    EXPECT_EQ (browser->getFocusNode (), nullptr) << "feeding the preview focuses nothing";
}

TEST_F (FileBrowserTest, TheTabBarOpensADroppedFolderOnAVolumeTheTreeShows)
{
    // Settings are cleared and named before initialize, and cleared again at the end, so no stored
    // tabs leak in or out.
    Settings::instance ().removeSections ();
    nameSettings (String ("File Browser Test"));
    browser->initialize (nullptr);
    UnknownPtr<IDataTarget> target (browser->getObject (CString ("tabsDropTarget")));
    ASSERT_TRUE (target);
    // The number of states is taken before the drop, so one new state can be counted.
    const int32 tabs = browser->countStates ();

    // no node for the volume of the folder yet
    EXPECT_FALSE (target->canInsertData (urls ({fileUrl (mine + "/Inner", IUrl::kFolder)}), nullptr, nullptr));

    // A node for the volume of "/" is what lets a folder drop be accepted afterwards.
    browser->addFolder (fileUrl ("/", IUrl::kFolder), String ("Disk"));
    EXPECT_FALSE (target->canInsertData (urls ({fileUrl (mine + "/a b.txt")}), nullptr, nullptr)) << "a file";
    EXPECT_FALSE (target->canInsertData (urls ({fileUrl (mine + "/gone", IUrl::kFolder)}), nullptr, nullptr)) << "missing";
    auto folder = urls ({fileUrl (mine + "/Inner", IUrl::kFolder)});
    ASSERT_TRUE (target->canInsertData (folder, nullptr, nullptr));
    ASSERT_TRUE (target->insertData (folder, nullptr));
    // The accepted drop adds one state, and its root is the dropped folder's node.
    EXPECT_EQ (browser->countStates (), tabs + 1);
    auto* root = Tyx::unknownCast<FileNode> (browser->getRootNode ()->asUnknown ());
    ASSERT_TRUE (root && root->getUrl ());
    EXPECT_TRUE (root->getUrl ()->isEqualUrl (fileUrl (mine + "/Inner", IUrl::kFolder), true));
    Settings::instance ().removeSections ();
}

TEST_F (FileBrowserTest, RenameFileTakesTheFileBrowsersOwnRenamerFirst)
{
    // The form's control names are the ones BrowserRenameTyping looks up.
    useTheme ("<Forms><Form name=\"RenameDialog\" width=\"200\" height=\"80\">"
              "<Control class=\"textbox\" name=\"Name\"/><Control class=\"checkbox\" name=\"Show Extension\"/>"
              "</Form></Forms>");
    BrowserRenameTyping typing;
    // Sets the typed name and the hook, queues an accepted dialog, sends "Rename File" straight to
    // the node, then removes the hook.
    auto rename = [&] (BrowserNode* target, const char* name) {
        typing.name = name;
        dialogs->setDialogHook (&typing);
        dialogs->queueAnswer (kDialogAccepted, String ());
        EXPECT_TRUE (target->handleCommand (browserCommand ("Browser", "Rename File"), nullptr));
        dialogs->setDialogHook (nullptr);
    };

    // the plain file browser has none: the framework's renamer does the work
    EXPECT_EQ (browser->createRenamer (node ("M\xc3\xa9 folder/a b.txt")), nullptr);
    BrowsersOwnRenamer::made = 0;
    rename (node ("M\xc3\xa9 folder/a b.txt"), "c d.txt");
    EXPECT_TRUE (std::filesystem::exists (mine + "/c d.txt"));
    EXPECT_EQ (BrowsersOwnRenamer::made, 0);

    // A separate browser whose only top-level folder is Other.
    auto renaming = makeAuto<RenamingBrowser> (String ("own"), String ("Own"));
    renaming->setOptions (Browser::kShowFiles);
    renaming->addFolder (fileUrl (other, IUrl::kFolder), String ());
    BrowserNode* y = renaming->findNodeByPath (CString ("root/Other/y.txt"), true, false);
    ASSERT_TRUE (y);
    rename (y, "\xc3\xa9 z.txt");
    // The browser's own renamer was made exactly once, and the file was renamed on disk.
    EXPECT_EQ (BrowsersOwnRenamer::made, 1);
    EXPECT_TRUE (std::filesystem::exists (other + "/\xc3\xa9 z.txt"));
    EXPECT_FALSE (std::filesystem::exists (other + "/y.txt"));
    // The node object y stays the same and now carries the new title.
    EXPECT_EQ (utf8 (y->getTitle ()), "\xc3\xa9 z.txt");
    renaming->terminate ();
}

TEST_F (FileBrowserTest, TheRootAddersAddTopLevelNodesThatShareTheUrlFilter)
{
    browser->addDesktopRoot ();
    browser->addDocumentsRoot ();
    BrowserNode* content = browser->addUserContentRoot ();
    browser->addVolumesRoot ();
    BrowserNode* packages = browser->addPackagesRoot ();
    RootNode* root = browser->getTreeRoot ();
    // Seven nodes: the two counting folders plus the five added. Content is at index 4 and
    // Packages at 6.
    ASSERT_EQ (root->countSubNodes (), 7);
    EXPECT_EQ (root->getSubNode (4), content);
    EXPECT_EQ (root->getSubNode (6), packages);

    std::vector<std::string> titles;
    // Starts at 2 to skip the counting folders. Every added root must be a DirectoryNode with the
    // browser's filter.
    for (int32 index = 2; index < root->countSubNodes (); ++index)
    {
        auto* folder = Tyx::unknownCast<DirectoryNode> (root->getSubNode (index)->asUnknown ());
        ASSERT_TRUE (folder) << index;
        EXPECT_EQ (folder->getUrlFilter (), browser->getUrlFilter ()) << index;
        titles.push_back (utf8 (folder->getTitle ()));
    }
    EXPECT_EQ (titles, (std::vector<std::string> {"Desktop", "Documents", "Content", "Volumes", "Packages"}));

    Url documents;
    // The documents node's url must match the system's documents folder.
    ASSERT_TRUE (GetSystem ()->getFolder (documents, ISystem::kDocumentsFolder));
    auto* documentsNode = Tyx::unknownCast<FileNode> (root->getSubNode (3)->asUnknown ());
    ASSERT_TRUE (documentsNode->getUrl ());
    EXPECT_TRUE (documentsNode->getUrl ()->isEqualUrl (documents, false));
}

TEST_F (FileBrowserTest, WithFoldersOnlyInTheTreeACreatedFileShowsInTheListedFolder)
{
    // kShowList without kShowFiles puts only folders in the tree, while the list still shows
    // Inner's files.
    browser->setOptions (Browser::kShowList);
    makeViews ();
    BrowserNode* inner = node ("M\xc3\xa9 folder/Inner");
    ASSERT_TRUE (inner);
    browser->setFocusNode (inner, true);
    ASSERT_EQ (listedTitles (), "deep, x.txt");
    folderRebuilds.clear ();
    writeFile (mine + "/Inner/\xc3\xa9 new.txt", "new");
    announce ("FileCreated", mine + "/Inner/\xc3\xa9 new.txt");
    // Inner is listed though never expanded, and that alone makes it rebuild once for the new
    // file.
    EXPECT_EQ (folderRebuilds, (std::map<std::string, int> {{mine + "/Inner", 1}}));
    EXPECT_EQ (listedTitles (), "deep, x.txt, \xc3\xa9 new.txt");
}

// As the program builds it (folders only in the tree), a file or folder that goes away, by "FileRemoved" or by a
// drop that moves it, leaves the list's rows.
TEST_F (FileBrowserTest, WithFoldersOnlyInTheTreeAGoneFileOrFolderLeavesTheList)
{
    browser->setOptions (Browser::kShowList);
    makeViews ();
    BrowserNode* inner = node ("M\xc3\xa9 folder/Inner");
    ASSERT_TRUE (inner);

    browser->setFocusNode (inner, true);
    ASSERT_EQ (listedTitles (), "deep, x.txt");
    std::filesystem::remove (mine + "/Inner/x.txt");
    // The file is deleted on disk before the announcement, and its row goes. The folder follows
    // the same way, announced as a folder.
    announce ("FileRemoved", mine + "/Inner/x.txt");
    EXPECT_EQ (listedTitles (), "deep");
    std::filesystem::remove (mine + "/Inner/deep");
    announce ("FileRemoved", mine + "/Inner/deep", IUrl::kFolder);
    EXPECT_EQ (listedTitles (), "");

    // dragged onto the "Inner" row: moved there, so its row in the listed folder goes
    browser->setFocusNode (mineNode, true);
    ASSERT_EQ (listedTitles (), "Inner, a b.txt, \xc3\xa9.txt");
    AutoPtr<IDragOperation> drag = dragOfFiles ({mine + "/a b.txt"});
    ASSERT_TRUE (browser->canInsertData (nullptr, drag, drag, list));
    GetAlertService ()->queueAnswer (kAnswerYes);
    drag->setDropTarget (list, Point (10, 10), 0);      // the first row
    // The drop onto Inner's row moves the file (result 4), and its row leaves mineNode's listing.
    EXPECT_EQ (drag->run (list), 4);
    EXPECT_TRUE (std::filesystem::exists (mine + "/Inner/a b.txt"));
    EXPECT_EQ (listedTitles (), "Inner, \xc3\xa9.txt");
}

// With root navigation, the folder the root was moved into, or a folder above it, goes away: the root goes back to
// the nearest ancestor still present, which the list then shows.
TEST_F (FileBrowserTest, WhenTheRootsFolderGoesTheRootGoesBackToTheNearestAncestorPresent)
{
    struct Case
    {
        const char* name;
        std::string removed;
        const char* rootAfter;      ///< path below the tree root; empty for the tree root
        const char* listedAfter;
    };
    // With Inner gone, the root falls back to mineNode, whose two files are listed. With mineNode
    // gone, it falls back to the tree root, which lists Other.
    const Case cases[] = {
        {"the root's own folder", "M\xc3\xa9 folder/Inner", "M\xc3\xa9 folder", "a b.txt, \xc3\xa9.txt"},
        {"a folder above the root", "M\xc3\xa9 folder", "", "Other"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case gets a fresh browser with the counting folders added again. The assignment
        // drops the previous browser's reference.
        browser = makeAuto<FileBrowser> (String ("files"), String ("Files"));
        browser->setOptions (Browser::kShowList | Browser::kRootNavigation);
        mineNode = addCounting (mine);
        otherNode = addCounting (other);
        makeViews ();
        BrowserNode* inner = node ("M\xc3\xa9 folder/Inner");
        ASSERT_TRUE (inner);
        // The root moves to Inner first, so the removal hits the root's own folder or one above
        // it.
        ASSERT_TRUE (browser->setRootNode (inner, false, true));
        browser->setFocusNode (inner, true);

        // The folder goes on disk first and is then announced as a folder.
        std::filesystem::remove_all (top + "/" + c.removed);
        announce ("FileRemoved", top + "/" + c.removed, IUrl::kFolder);
        // An empty rootAfter stands for the tree root.
        BrowserNode* expected = *c.rootAfter ? node (c.rootAfter, false) : browser->getTreeRoot ();
        ASSERT_TRUE (expected);
        EXPECT_EQ (browser->getRootNode (), expected);
        EXPECT_EQ (browser->getFocusNode (), expected);
        EXPECT_EQ (listedTitles (), c.listedAfter);
        EXPECT_EQ (node (c.removed, false), nullptr);
        // Views go before terminate, as in TearDown.
        tree = nullptr;
        list = nullptr;
        browser->terminate ();
        // Puts back what the next case needs, "a b.txt" and Inner/deep. Inner's x.txt is not
        // restored, and neither case lists it.
        writeFile (mine + "/a b.txt", "again");
        std::filesystem::create_directories (mine + "/Inner/deep");
    }
}

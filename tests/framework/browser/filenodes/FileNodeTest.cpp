// File nodes: titles, icons and urls, the node factory and recognizer, the class registrations, and the file
// commands on a browser over a temporary tree with the user's answers queued.

#include "framework/browser/nodes/NodeTestSupport.h"
#include "browser/filenodes/FileNodeFactory.h"
#include "browser/filenodes/FileNodeRecognizer.h"

#include "app/commands/CommandRegistry.h"
#include "core/containers/UnknownList.h"
#include "core/kernel/Kernel.h"
#include "support/References.h"
#include "tyx/app/commands/CommandMsg.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/base/Variant.h"
#include "tyx/gui/IAlertService.h"
#include "tyx/gui/IFormControl.h"
#include "tyx/gui/IItemView.h"
#include "tyx/gui/IMenu.h"
#include "tyx/gui/ISystemShell.h"
#include "tyx/gui/IView.h"
#include "tyx/system/ISignalHandler.h"
#include "support/RecordingMenu.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Tyx;
using namespace Tyx::Browsable;
using namespace Tyx::Testing;

namespace {

/// A context menu that keeps its entries ("Category/Name", "-" for a separator) and has a context name.
using FileMenu = RecordingMenu;

// kCheckOnly asks whether the command would be handled; the New Folder test shows that such a call
// creates nothing.
CommandMsg fileCommand (const char* category, const char* name, bool checkOnly = false)
{
    CommandMsg message;
    message.category = CString (category);
    message.name = CString (name);
    message.flags = checkOnly ? CommandMsg::kCheckOnly : 0;
    return message;
}

/// A constructor for one extension that may refuse to make its node.
class TestConstructor : public FileNodeConstructor
{
public:
    TestConstructor (const char* extension, const char* title, bool makes) : extension (extension), title (title), makes (makes) {}

    bool canHandle (const IUrl& url) override
    {
        // Compares the url's extension exactly. For example, "x.kit" gives "kit".
        String found;
        return url.getExtension (found) && found == String (extension);
    }
    FileNode* createNode (const IUrl&) override
    {
        // A refusing constructor returns null, and the factory then goes on to the next
        // constructor that can handle the url.
        if (!makes)
            return nullptr;
        auto* node = new FileNode;
        node->setTitle (String (title));
        return node;
    }

    const char* extension;
    const char* title;
    bool makes;
};

/// The user in the rename form: turns "Show Extension" on and types the name.
struct RenameTyping : IDialogHook
{
    std::string name;

    // Turns "Show Extension" on and fills the name, so the typed name, such as "a.wav", is taken
    // together with its extension.
    void onDialogOpen (IView* view, const DialogRecord&) override
    {
        String entry;
        entry.appendCString (Encoding::kUTF8, name.c_str ());
        if (IParameter* showExtension = control (view, "Show Extension"))
            showExtension->setValue (Variant (int64 (1)), true);
        if (IParameter* field = control (view, "Name"))
            field->setValue (Variant (entry), true);
    }

    // Searches only the view's direct children for a form control bound to that parameter name;
    // returns null when the view is null or no control matches.
    static IParameter* control (IView* view, const char* controlName)
    {
        for (int32 i = 0; view && i < view->getChildren ().count (); i++)
        {
            UnknownPtr<IFormControl> formControl (view->getChildren ().getAt (i));
            String bound;
            if (formControl)
                formControl->getParameterName (bound);
            if (formControl && bound == String (controlName))
                return formControl->getParameter ();
        }
        return nullptr;
    }
};

class FileNodeBrowserTest : public NodeBrowserTest
{
protected:
    void SetUp () override
    {
        NodeBrowserTest::SetUp ();
        // The RenameDialog form holds the two controls that RenameTyping fills.
        useTheme ("<Forms><Form name=\"RenameDialog\" width=\"200\" height=\"80\">"
                  "<Control class=\"textbox\" name=\"Name\"/><Control class=\"checkbox\" name=\"Show Extension\"/>"
                  "</Form></Forms>");
    }

    void TearDown () override
    {
        // Removes the hook, which points to the fixture's own typing member, before the base
        // fixture is torn down.
        dialogs->setDialogHook (nullptr);
        NodeBrowserTest::TearDown ();
    }

    /// Renames the node through its command, the user typing the name.
    void rename (BrowserNode* target, const char* name)
    {
        typing.name = name;
        dialogs->setDialogHook (&typing);
        // The queued answer accepts the dialog after the hook has filled it on opening.
        dialogs->queueAnswer (kDialogAccepted, String ());
        EXPECT_TRUE (target->handleCommand (fileCommand ("Browser", "Rename File"), nullptr));
        // Removes the hook so that later dialogs in the same test are not filled.
        dialogs->setDialogHook (nullptr);
    }

    /// The selection of the nodes, as a view hands it to an item model.
    static AutoPtr<UnknownList> selectionOf (std::initializer_list<BrowserNode*> nodes)
    {
        auto selection = makeAuto<UnknownList> ();
        for (BrowserNode* node : nodes)
            selection->add (node->asUnknown (), true);
        return selection;
    }

    ItemIndex rowOf (BrowserNode* node)
    {
        ItemIndex row;
        // Fails the test when the node is not listed in the list model.
        EXPECT_TRUE (browser->getListModel ()->rowOf (node, row));
        return row;
    }

    RenameTyping typing;
};

} // namespace

TEST_F (NodeTreeTest, AFileNodeIsTitledByItsUrl)
{
    AutoPtr<Url> url = adopt (newFolderUrl (top + "/\xc3\xa9 x.txt", IUrl::kFile));
    auto node = makeAuto<FileNode> (url);
    EXPECT_EQ (nodeTitle (node), "\xc3\xa9 x.txt");
    EXPECT_EQ (node->getUrl (), url.get ());
    EXPECT_TRUE (node->getPath ().isEqualUrl (*url, true));
    // Both a new file node and its clone report flags 3.
    EXPECT_EQ (node->getFlags (), 3);
    EXPECT_TRUE (node->isNodeType (CString ("IFileNode")));
    EXPECT_TRUE (node->isNodeType (CString ("FileNode")));
    EXPECT_FALSE (node->isNodeType (CString ("DirectoryNode")));
    EXPECT_FALSE (node->isFolder ());

    UnknownPtr<IFileNode> fileNode (node->asUnknown ());
    ASSERT_TRUE (fileNode);
    EXPECT_TRUE (fileNode->getPath ().isEqualUrl (*url, true));

    Variant filePath;
    EXPECT_TRUE (node->getProperty (filePath, MemberID ("filePath")));
    EXPECT_EQ (Object::unknownCast (filePath.getObject ()), url.get ());
    EXPECT_EQ (countOf (url->asUnknown ()), 3u);    // the test, the node and the property's value
    filePath = Variant ();
    IUnknown* itemObject = node->getItemObject ();
    EXPECT_EQ (Object::unknownCast (itemObject), url.get ());
    // getItemObject hands out a reference, which the test releases.
    itemObject->release ();

    // a package's root takes the host name; a new url a new title
    Url packageRoot;
    packageRoot.setUrl (String ("package://Kit/"), IUrl::kFolder);
    AutoPtr<Url> packageUrl = makeAuto<Url> (packageRoot);
    node->setUrl (packageUrl);
    EXPECT_EQ (nodeTitle (node), "Kit");
    // Only the test's own reference is left after setUrl replaced the url.
    EXPECT_EQ (countOf (url->asUnknown ()), 1u);     // the old url was released

    AutoPtr<FileNode> copy = adopt (static_cast<FileNode*> (node->clone ()));
    EXPECT_EQ (copy->getUrl (), packageUrl.get ());
    EXPECT_EQ (nodeTitle (copy), "Kit");
    EXPECT_EQ (copy->getFlags (), 3);
}

TEST_F (NodeTreeTest, AFileNodeWithoutUrlOffersNothing)
{
    auto node = makeAuto<FileNode> ();
    EXPECT_TRUE (node->getTitle ().isEmpty ());
    EXPECT_EQ (node->getIcon (), nullptr);
    EXPECT_EQ (node->getItemObject (), nullptr);
    EXPECT_TRUE (node->getPath ().isEmpty ());
    FileMenu menu;
    node->appendContextMenu (menu, nullptr);
    EXPECT_TRUE (menu.entries.empty ());
    ObjectList selection;
    // Without a url, reveal reports false and an unknown command reports false, while rename still
    // reports the command as handled.
    EXPECT_FALSE (node->handleCommand (fileCommand ("Browser", "Show in Explorer/Finder"), &selection));
    EXPECT_TRUE (node->handleCommand (fileCommand ("Browser", "Rename File"), nullptr));
    EXPECT_FALSE (node->handleCommand (fileCommand ("Browser", "Other"), nullptr));
}

TEST_F (NodeTreeTest, TheNodeClassesAndCommandsAreRegistered)
{
    MetaClassRegistry& classes = Kernel::instance ().getClassRegistry ();
    for (const char* name : {"FileNode", "DirectoryNode"})
    {
        SCOPED_TRACE (name);
        const MetaClass* type = classes.findType (name);
        ASSERT_TRUE (type);
        AutoPtr<Object> made = adopt (classes.createObject (name));
        ASSERT_TRUE (made);
        EXPECT_TRUE (made->canCast (FileNode::metaClass));
        EXPECT_EQ (Tyx::unknownCast<FileNode> (made->asUnknown ())->getUrl (), nullptr);
    }
    EXPECT_EQ (DirectoryNode::metaClass.getParent (), &FileNode::metaClass);
    EXPECT_EQ (FileNode::metaClass.getParent (), &BrowserNode::metaClass);

    std::vector<std::string> registered;
    // Walks the registry's linked list of entries, keeping the names in the Browser category whose
    // flags are 2; each of the three commands must appear exactly once.
    for (auto* entry = CommandRegistry::getEntries ().getHead (); entry; entry = entry->next)
        if (std::string (entry->item.category) == "Browser" && entry->item.flags == 2)
            registered.push_back (entry->item.name);
    for (const char* name : {"Show in Explorer/Finder", "Rename File", "New Folder"})
        EXPECT_EQ (std::count (registered.begin (), registered.end (), std::string (name)), 1) << name;
}

TEST_F (NodeTreeTest, TheFactoryAsksItsConstructorsInOrder)
{
    auto factory = makeAuto<FileNodeFactory> ();
    // The constructors are asked in the order they were added. The first "kit" constructor
    // refuses, so "second" makes the node and "third" is never reached. "x.txt" finds no
    // constructor and gets no node.
    factory->addConstructor (new TestConstructor ("kit", "refused", false));
    factory->addConstructor (new TestConstructor ("kit", "second", true));
    factory->addConstructor (new TestConstructor ("kit", "third", true));
    factory->addConstructor (new TestConstructor ("pack", "pack", true));
    const struct
    {
        const char* file;
        bool handled;
        const char* title;
    } cases[] = {{"x.kit", true, "second"}, {"x.pack", true, "pack"}, {"x.txt", false, nullptr}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file);
        Url url = fileUrl (top + "/" + c.file);
        EXPECT_EQ (factory->canHandle (url), c.handled);
        AutoPtr<FileNode> node = adopt (factory->createNode (url));
        EXPECT_EQ (node != nullptr, c.title != nullptr);
        if (node)
        {
            EXPECT_EQ (nodeTitle (node), c.title);
        }
    }
    EXPECT_NE (FileNodeFactory::instance (), factory.get ());   // a factory of its own is not the process's
}

TEST_F (NodeTreeTest, TheRecognizerFindsTheNodeOfAUrlWithItsParameters)
{
    auto folder = makeAuto<FolderNode> (String ("top"));
    AutoPtr<Url> plain = adopt (newFolderUrl (top + "/a.txt", IUrl::kFile));
    AutoPtr<Url> withParameter = adopt (newFolderUrl (top + "/a.txt", IUrl::kFile));
    // The parameter string is the only difference between the two urls, which share the same path.
    withParameter->setParameterString (String ("take=2"));
    auto* inner = new FolderNode (String ("inner"));
    auto* first = new FileNode (plain);
    auto* second = new FileNode (withParameter);
    inner->addSubNode (second);
    folder->addSubNode (new BrowserNode (String ("plain")));
    folder->addSubNode (inner);
    folder->addSubNode (first);

    // The node with the parameter is found inside the nested folder. The plain url finds the
    // top-level node instead, so parameters must match as well as paths.
    FileNodeRecognizer byParameter (*withParameter);
    EXPECT_EQ (folder->findNode (byParameter), second);
    FileNodeRecognizer byPlain (*plain);
    EXPECT_EQ (folder->findNode (byPlain), first);
    // A folder node that is not a file node is not recognized.
    EXPECT_FALSE (byPlain.recognize (folder->asUnknown ()));
    UnknownPtr<IRecognizer> recognizer (byPlain.asUnknown ());
    EXPECT_TRUE (recognizer);
}

TEST_F (FileNodeBrowserTest, RenamingToAnotherTypeRefocusesTheNodeByPath)
{
    BrowserNode* original = node ("a.txt");
    ASSERT_TRUE (original);
    browser->setFocusNode (original, true);
    // The type changes from txt to wav, which makes the parent list its entries again.
    rename (original, "a.wav");
    EXPECT_TRUE (std::filesystem::exists (top + "/a.wav"));
    EXPECT_FALSE (std::filesystem::exists (top + "/a.txt"));
    BrowserNode* renamed = node ("a.wav");
    ASSERT_TRUE (renamed);
    EXPECT_NE (renamed, original);      // the parent listed its entries again
    EXPECT_EQ (browser->getFocusNode (), renamed);
    EXPECT_EQ (node ("a.txt"), nullptr);
}

TEST_F (FileNodeBrowserTest, RenamingWithinTheTypeRefreshesTheNodeOnly)
{
    BrowserNode* original = node ("a.txt");
    ASSERT_TRUE (original);
    BrowserNode* sibling = node ("b.txt");
    // b.txt is removed from the disk only. Its node still being there after the rename shows that
    // the parent was not listed again.
    std::filesystem::remove (top + "/b.txt");
    rename (original, "c.txt");
    EXPECT_TRUE (std::filesystem::exists (top + "/c.txt"));
    EXPECT_EQ (node ("c.txt"), original);       // the same node, titled anew
    EXPECT_EQ (nodeTitle (original), "c.txt");
    EXPECT_EQ (node ("b.txt"), sibling);        // the parent was not listed again
}

TEST_F (FileNodeBrowserTest, DeletingLeavesTheNodesWhoseFilesCouldNotGo)
{
    browser->setFocusNode (directory, true);
    BrowserNode* a = node ("a.txt");
    BrowserNode* b = node ("b.txt");
    BrowserNode* e = node ("\xc3\xa9 x.txt");
    ASSERT_TRUE (a && b && e);
    ASSERT_EQ (browser->getListModel ()->countItems (), 6);
    std::filesystem::remove (top + "/b.txt");       // gone meanwhile: the trash refuses it
    GetAlertService ()->queueAnswer (kAnswerYes);   // delete these files
    GetAlertService ()->queueAnswer (kAnswerNo);    // not permanently
    auto selection = selectionOf ({a, b, e});
    EXPECT_TRUE (browser->getListModel ()->interpretItemCommand (fileCommand ("Edit", "Delete"), rowOf (a), selection));
    EXPECT_EQ (browser->getListModel ()->countItems (), 6);     // the nodes leave on a posted message
    GetSignalHandler ()->flush ();
    // a.txt and the accented file are gone, leaving 4 of the 6 items; b.txt stays.
    EXPECT_EQ (browser->getListModel ()->countItems (), 4);
    EXPECT_TRUE (browser->getListModel ()->isListed (b));
    EXPECT_FALSE (std::filesystem::exists (top + "/a.txt"));
    EXPECT_FALSE (std::filesystem::exists (top + "/\xc3\xa9 x.txt"));
    EXPECT_EQ (node ("a.txt"), nullptr);
    EXPECT_EQ (node ("b.txt"), b);
}

// A folder deleted together with a file inside it, in either order, through a link to the folder or two levels
// down: the folder goes to the trash once and the file goes with it, without a question for the file or a failure
// alert. Taking the folder out of the tree frees the sub folder between them; the file's node must not reach it.
TEST_F (FileNodeBrowserTest, DeletingAFolderWithAFileInsideItAsksNothingMore)
{
    struct Case
    {
        const char* name;
        const char* first;
        const char* second;
    };
    for (const Case& c : {Case {"folder first", "A", "A/inner.txt"}, Case {"file first", "A/inner.txt", "A"},
                          Case {"the file through a link", "A", "L/inner.txt"},
                          Case {"a file two levels inside, folder first", "A", "A/S/deep.txt"},
                          Case {"a file two levels inside, file first", "A/S/deep.txt", "A"}})
    {
        SCOPED_TRACE (c.name);
        // The files are created again for each case, and the trash is emptied so that the path
        // check below applies to this case alone.
        std::filesystem::create_directories (top + "/A/S");
        writeFile (top + "/A/inner.txt", "inner");
        writeFile (top + "/A/S/deep.txt", "deep");
        std::filesystem::remove_all (root + "/data/Trash");
        // Lists the top folder again, so that nodes exist for the files that were just created.
        browser->refreshNode (directory, false);
        browser->setFocusNode (directory, true);
        BrowserNode* first = node (c.first);
        BrowserNode* second = node (c.second);
        ASSERT_TRUE (first && second);
        GetAlertService ()->clearAlerts ();
        GetAlertService ()->queueAnswer (kAnswerYes);   // delete these files
        GetAlertService ()->queueAnswer (kAnswerNo);    // not permanently, were it asked
        auto selection = selectionOf ({first, second});
        EXPECT_TRUE (browser->getListModel ()->interpretItemCommand (fileCommand ("Edit", "Delete"), ItemIndex {0, 0}, selection));
        GetSignalHandler ()->flush ();
        EXPECT_EQ (GetAlertService ()->countAlerts (), 1);      // the confirmation only
        EXPECT_FALSE (std::filesystem::exists (top + "/A"));
        EXPECT_TRUE (std::filesystem::exists (root + "/data/Trash/files/A/inner.txt"));
        // both are out of the tree; a node inside the other leaves with it, under it
        EXPECT_FALSE (first->isDescendantOf (browser->getTreeRoot ()));
        EXPECT_FALSE (second->isDescendantOf (browser->getTreeRoot ()));
        EXPECT_TRUE (first->getParent () == nullptr || second->getParent () == nullptr);
    }
}

TEST_F (FileNodeBrowserTest, NewFolderTwiceGivesUniqueNames)
{
    // Two answers for the two real runs; the check-only call opens no dialog.
    dialogs->queueAnswer (kDialogAccepted, String ("New folder"));
    dialogs->queueAnswer (kDialogAccepted, String ("New folder"));
    EXPECT_TRUE (directory->handleCommand (fileCommand ("Browser", "New Folder", true), nullptr));
    EXPECT_TRUE (directory->handleCommand (fileCommand ("Browser", "New Folder"), nullptr));
    EXPECT_TRUE (directory->handleCommand (fileCommand ("Browser", "New Folder"), nullptr));
    EXPECT_TRUE (std::filesystem::is_directory (top + "/New folder"));
    EXPECT_TRUE (std::filesystem::is_directory (top + "/New folder 2"));
    // Each created folder is announced once.
    EXPECT_EQ (announcements->count ("FileCreated"), 2);
    ASSERT_EQ (dialogs->countDialogs (), 2);
    DialogRecord second;
    dialogs->getDialog (1, second);
    EXPECT_EQ (second.text, String ("New folder 2"));      // the proposal is free already

    FileMenu menu;
    directory->appendContextMenu (menu, nullptr);
    ASSERT_FALSE (menu.entries.empty ());
    // "New Folder" is the first entry in a folder's context menu, and its title carries an
    // ellipsis.
    EXPECT_EQ (menu.entries.front (), "Browser/New Folder");
    EXPECT_EQ (menu.titles ().front (), "New Folder...");
}

TEST_F (FileNodeBrowserTest, TheItemMenuRevealsTheFileInTheShell)
{
    browser->setFocusNode (directory, true);
    BrowserNode* a = node ("a.txt");
    ASSERT_TRUE (a);
    auto selection = selectionOf ({a});
    FileMenu menu;
    EXPECT_FALSE (browser->getListModel ()->appendItemMenu (menu, rowOf (a), selection));
    // For a file the menu holds reveal, rename and delete, in that order.
    EXPECT_EQ (menu.entries, (std::vector<std::string> {"Browser/Show in Explorer/Finder", "Browser/Rename File", "Edit/Delete"}));
    EXPECT_EQ (menu.titles (), (std::vector<std::string> {"Show in Finder", "Rename File...", "Delete File..."}));

    ISystemShell* shell = GetSystemShell ();
    // The count taken before the call makes `before` the index of the newly opened entry.
    const int32 before = shell->countOpened ();
    EXPECT_TRUE (browser->getListModel ()->interpretItemCommand (fileCommand ("Browser", "Show in Explorer/Finder"), rowOf (a), selection));
    ASSERT_EQ (shell->countOpened (), before + 1);
    String opened;
    int32 flags = 0;
    shell->getOpened (before, opened, flags);
    // The shell was asked to reveal the file, not to open it.
    EXPECT_EQ (flags, ISystemShell::kReveal);
    Url revealed;
    revealed.setUrl (opened, IUrl::kFile);
    EXPECT_TRUE (revealed.isEqualUrl (*Tyx::unknownCast<FileNode> (a->asUnknown ())->getUrl (), false));

    // the node's own handler (no selection) reveals nothing
    EXPECT_FALSE (a->handleCommand (fileCommand ("Browser", "Show in Explorer/Finder"), nullptr));
    EXPECT_EQ (shell->countOpened (), before + 1);

    // a folder's titles; the tree root's menu only reveals
    FileMenu folderMenu;
    directory->appendContextMenu (folderMenu, nullptr);
    EXPECT_EQ (folderMenu.titles (), (std::vector<std::string> {"New Folder...", "Show in Finder", "Rename Folder...", "Delete Folder..."}));
    FileMenu rootMenu;
    // The "TreeRoot" context name cuts the menu down to the reveal entry.
    rootMenu.contextName = String ("TreeRoot");
    a->appendContextMenu (rootMenu, nullptr);
    EXPECT_EQ (rootMenu.entries, (std::vector<std::string> {"Browser/Show in Explorer/Finder"}));
}

TEST_F (FileNodeBrowserTest, AClosedPackageHasNoRevealAndAProtectedFileNoDelete)
{
    Url inside;
    // No package is mounted as "NotOpen", so the file cannot be revealed.
    inside.setUrl (String ("package://NotOpen/a.txt"), IUrl::kFile);
    auto packaged = makeAuto<FileNode> (makeAuto<Url> (inside));
    FileMenu menu;
    packaged->appendContextMenu (menu, nullptr);
    EXPECT_EQ (std::count (menu.entries.begin (), menu.entries.end (), std::string ("Browser/Show in Explorer/Finder")), 0);
    EXPECT_FALSE (FileNode::showInShell (inside, true));

    if (geteuid () == 0)
        GTEST_SKIP () << "root writes everything";
    BrowserNode* a = node ("a.txt");
    ASSERT_TRUE (a);
    // With the file made read-only, delete leaves the menu; rename stays in the menu, but a
    // check-only rename reports false.
    chmod ((top + "/a.txt").c_str (), 0444);
    FileMenu protectedMenu;
    a->appendContextMenu (protectedMenu, nullptr);
    EXPECT_EQ (protectedMenu.entries, (std::vector<std::string> {"Browser/Show in Explorer/Finder", "Browser/Rename File"}));
    EXPECT_FALSE (a->handleCommand (fileCommand ("Browser", "Rename File", true), nullptr));
}

TEST_F (NodeTreeTest, OnlyPlacesOfThisMachineAreRevealed)
{
    const struct
    {
        const char* url;
        bool revealed;
    } cases[] = {{"file:///tmp/x.txt", true}, {"local:///tmp/x.txt", true}, {"local:///", false},
                 {"virtual://volumes/x", false}, {"package://NotOpen/x.txt", false}, {"Package://NotOpen/x.txt", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.url);
        Url url;
        url.setUrl (String (c.url), IUrl::kFile);
        EXPECT_EQ (FileNode::showInShell (url, true), c.revealed);
    }
}

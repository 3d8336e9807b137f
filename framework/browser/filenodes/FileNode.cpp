/*
 * Browser node of one url. It holds a retained url; setUrl derives the title from it, and getIcon
 * fetches the file icon lazily. The flags decide which of "Show in Explorer/Finder", "Rename File"
 * and "Delete" appendContextMenu offers, and what handleCommand and removeNodes accept. Renames go
 * through the host's renamer or a default FileRenamer, then refresh the node or its parent.
 * Deletes from the remover's selection are gathered into one FileTransferOperation batch, and each
 * node is marked removed or handled by the state of the task that covers its url.
 */
#include "browser/filenodes/FileNode.h"

#include "app/commands/CommandRegistry.h"
#include "browser/nodes/INodeHost.h"
#include "browser/nodes/NodeRemover.h"
#include "browser/fileops/FileOperations.h"
#include "browser/fileops/FileRenamer.h"
#include "browser/fileops/FileTransferOperation.h"
#include "browser/files/FileIcons.h"
#include "core/containers/Iterator.h"
#include "core/files/File.h"
#include "tyx/base/Variant.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IImage.h"
#include "tyx/gui/IMenu.h"
#include "tyx/gui/ISystemShell.h"
#include "tyx/system/IPackageHandler.h"
#include "tyx/system/ISystem.h"
#include "tyx/system/SystemModule.h"
#include "tyx/translation/TranslatedString.h"

namespace Tyx::Browsable {

TYX_DEFINE_CLASS (FileNode, BrowserNode);

namespace {

// The strings declared between this scope and the scope end below are translated under "Browser".
const TranslationScope fileNodeScope ("Browser");
const TranslatedString kContentTitle ("Content");
const TranslatedString kVolumesTitle ("Volumes");
const TranslatedString kPackagesTitle ("Packages");
const TranslatedString kShowInExplorer ("Show in Explorer");
const TranslatedString kShowInFinder ("Show in Finder");
const TranslatedString kShowPackageContents ("Show Package Contents");
const TranslationScopeEnd fileNodeScopeEnd;

// Runs once at static initialization, registering the three "Browser" commands before any menu
// uses them.
const bool fileCommandsRegistered = [] {
    CommandRegistry::add ("Browser", "Show in Explorer/Finder", 2);
    CommandRegistry::add ("Browser", "Rename File", 2);
    CommandRegistry::add ("Browser", "New Folder", 2);
    return true;
}();

} // namespace

const TranslatedString& FileNode::getContentTitle () { return kContentTitle; }
const TranslatedString& FileNode::getVolumesTitle () { return kVolumesTitle; }
const TranslatedString& FileNode::getPackagesTitle () { return kPackagesTitle; }
const TranslatedString& FileNode::getShowPackageContentsText () { return kShowPackageContents; }

FileNode::FileNode (Url* url, BrowserNode* parent) : BrowserNode (String (), parent)
{
    // Without a url the title stays empty and getIcon returns null.
    if (url)
        setUrl (url);
}

// The copy shares the same Url object and takes one more reference; each destructor drops its own
// reference.
FileNode::FileNode (const FileNode& other) : BrowserNode (other), flags (other.flags), url (other.url)
{
    if (url)
        url->retain ();
}

FileNode::~FileNode ()
{
    if (url)
        url->release ();
}

tresult FileNode::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<IFileNode> (this, iid, object))
        return kResultOk;
    return BrowserNode::queryInterface (iid, object);
}

void FileNode::setUrl (Url* newUrl)
{
    // Retaining the new url before releasing the old keeps setUrl with the current pointer from
    // freeing it.
    if (newUrl)
        newUrl->retain ();
    if (url)
        url->release ();
    url = newUrl;
    if (!url)
        return;
    String title;
    url->getName (title, true);
    // An empty name, such as the root of a host, falls back to the host name.
    if (title.isEmpty ())
        title = url->getHostName ();
    setTitle (title);
    // Clears the cached icon so that getIcon fetches one for the new url.
    setIcon (nullptr);
}

const IUrl& FileNode::getPath ()
{
    // Without a url it returns the shared empty url, so callers always receive a reference.
    return url ? static_cast<const IUrl&> (*url) : Url::getEmpty ();
}

bool FileNode::isNodeType (const CString& name)
{
    return name == "IFileNode" || BrowserNode::isNodeType (name);
}

IImage* FileNode::getIcon () const
{
    if (IImage* icon = BrowserNode::getIcon ())
        return icon;
    if (!url)
        return nullptr;
    FileIcons* icons = FileIcons::instance ();
    // With no icon service a null icon is stored, and the fetch is tried again on the next call.
    AutoPtr<IImage> icon = icons ? adopt (icons->createIcon (*url, IFileIcons::kNoGenericFolder)) : AutoPtr<IImage> ();
    // the icon is a cache of what the url shows: fetching it changes nothing a caller can see
    const_cast<FileNode*> (this)->setIcon (icon);
    return BrowserNode::getIcon ();
}

IUnknown* FileNode::getItemObject ()
{
    if (!url)
        return nullptr;
    // The caller receives a reference and must release it.
    url->retain ();
    return url->asUnknown ();
}

Object* FileNode::clone () const
{
    return new FileNode (*this);
}

bool FileNode::getProperty (Variant& value, const MemberID& id)
{
    if (CString (id.name) == "filePath")
    {
        // Answers true even without a url, with an empty value.
        value = Variant (url ? url->asUnknown () : nullptr, true);
        return true;
    }
    return BrowserNode::getProperty (value, id);
}

const String& FileNode::pick (const IUrl& url, const String& folderText, const String& fileText)
{
    return url.getType () == IUrl::kFolder ? folderText : fileText;
}

bool FileNode::isWriteProtected () const
{
    return url && File::getFileSystem ().isWriteProtected (*url);
}

bool FileNode::showInShell (const IUrl& url, bool checkOnly)
{
    Url location;
    // "file" urls are revealed as they are. "package" urls map to the url of the open package
    // named by the host. "local" urls are resolved by the system. Any other protocol leaves the
    // location empty.
    if (url.getProtocol () == "file")
        location.assign (url);
    else if (url.getProtocol () == "package")
    {
        IPackageHandler* handler = GetPackageHandler ();
        if (IPackageFile* package = handler ? handler->findPackage (url.getHostName ()) : nullptr)
            package->getUrl (location);
    }
    else if (url.getProtocol () == "local")
    {
        if (ISystem* system = GetSystem ())
            system->resolveLocalUrl (location, url);
    }
    // For example, a "package" url whose package is not open gives an empty path, so the answer is
    // false in both modes.
    if (checkOnly || location.getPath ().isEmpty ())
        return !location.getPath ().isEmpty ();
    if (ISystemShell* shell = GetSystemShell ())
        shell->openUrl (location, ISystemShell::kReveal);
    // True once a location is found, even when there is no shell to open it.
    return true;
}

tresult FileNode::appendContextMenu (IMenu& menu, Container*)
{
    if (!url)
        return kResultFalse;
    if ((flags & kCanShowInShell) && showInShell (*url, true))
        menu.addCommandItem (kShowInFinder, CString ("Browser"), CString ("Show in Explorer/Finder"));
    String context;
    menu.getContextName (context);
    // A tree root gets only the show item, never rename or delete.
    if (context == "TreeRoot")
        return kResultFalse;
    if (flags & kCanRenameDelete)
    {
        menu.addCommandItem (pick (*url, FileOperations::getRenameFolderText (), FileOperations::getRenameFileText ()),
                             CString ("Browser"), CString ("Rename File"));
        // Rename is listed even for protected files; its check-only pass in handleCommand answers
        // false for them. Delete is not offered at all.
        if (!isWriteProtected ())
            menu.addCommandItem (pick (*url, FileOperations::getDeleteFolderText (), FileOperations::getDeleteFileText ()),
                                 CString ("Edit"), CString ("Delete"));
    }
    return kResultFalse;
}

bool FileNode::handleCommand (const CommandMsg& message, Container* selectedNodes)
{
    if (message.category != "Browser")
        return false;
    if (message.name == "Show in Explorer/Finder")
    {
        // Needs a non-empty selection; the node's own url is what gets revealed.
        if (!(flags & kCanShowInShell) || !selectedNodes || selectedNodes->isEmpty ())
            return false;
        return url && showInShell (*url, message.isCheckOnly ());
    }
    if (message.name == "Rename File")
    {
        if (!(flags & kCanRenameDelete))
            return false;
        // With the flag but no url, the command is taken as handled and nothing happens.
        if (!url)
            return true;
        if (message.isCheckOnly ())
            return !isWriteProtected ();
        return renameFile (message);
    }
    return false;
}

bool FileNode::renameFile (const CommandMsg&)
{
    // a file browser may rename its files its own way (the preset library keeps a document's name in step)
    INodeHost* owner = getHost ();
    // The host's renamer comes first; the default renamer works on the url directly.
    AutoPtr<FileRenamer> renamer;
    if (owner)
        renamer = adopt (owner->createRenamer (this));
    if (!renamer)
        renamer = makeAuto<FileRenamer> (*url, true);
    // A cancelled dialog or an unusable new name still counts as handled.
    if (!renamer->runDialog (pick (*url, FileOperations::getRenameFolderTitle (), FileOperations::getRenameFileTitle ())))
        return true;
    AutoPtr<Url> newUrl = adopt (renamer->createNewUrl ());
    if (!newUrl)
        return true;
    // Compared before setUrl replaces the old url.
    const bool typeChanged = newUrl->getFileType () != url->getFileType ();
    retain ();  // a refresh of the parent may release this node
    // Adopts the extra reference just taken, so it is dropped on every return.
    AutoPtr<FileNode> self (this);
    setUrl (newUrl);
    INodeHost* browser = getHost ();
    if (!browser)
        return true;
    BrowserNode* parent = getParent ();
    // Refreshing the parent rebuilds its sub nodes, so the path is taken first and the rebuilt
    // node is found and focused by that path.
    if (typeChanged && parent)
    {
        const MutableCString path = browser->makePath (this);
        browser->refreshNode (parent, true);
        if (BrowserNode* found = browser->findNodeByPath (path, true, false))
            browser->setFocusNode (found, true);
    }
    else
        browser->refreshNode (this, true);
    return true;
}

bool FileNode::removeNodes (NodeRemover& remover)
{
    remover.setDeferRemoval (true);
    FileTransferOperation operation (FileTransferOperation::kDelete);
    const bool checkOnly = remover.isCheckOnly ();
    // the remover's lists change while nodes are marked: walk a copy of the selection
    ObjectList nodes;
    nodes.setOwnsObjects (true);
    nodes.addFrom (remover.getSelected (), Container::kAddShared);
    for (const auto* entry = nodes.getHead (); entry; entry = entry->next)
    {
        // Nodes that are not file nodes, or that another handler has already settled, are skipped.
        auto* node = Tyx::unknownCast<FileNode> (entry->item->asUnknown ());
        if (!node || !remover.isPending (node))
            continue;
        if ((node->flags & kCanRenameDelete) && node->url)
        {
            // A check answers true at the first deletable node.
            if (checkOnly)
                return true;
            // The node is attached to its task, so the results can be mapped back to it below.
            operation.addFile (*node->url, node->asUnknown ());
        }
        else if (!checkOnly)
            remover.markHandled (node);
    }
    // With nothing to delete, the answer is false.
    if (checkOnly || operation.countTasks () == 0)
        return false;
    // The batch tells the user what failed; which nodes leave the browser is each task's own state, not the
    // batch's answer, since a batch that fails halfway has still deleted the files before.
    static_cast<void> (operation.run (FileOperations::getDeletingFilesText ()));
    // A null task counts as not done, so a url with no holder leaves its node handled.
    auto done = [] (const BatchOperation::Task* task) { return task && task->getState () == BatchOperation::Task::kDone; };
    AutoPtr<Iterator> taskWalk = adopt (operation.newTaskIterator ());
    while (auto* task = taskWalk ? static_cast<BatchOperation::Task*> (taskWalk->next ()) : nullptr)
    {
        if (auto* node = Tyx::unknownCast<FileNode> (task->getAssociatedObject ()))
        {
            if (done (task))
                remover.markRemoved (node);
            else
                remover.markHandled (node);
        }
    }
    // A node whose task the batch dropped is a place the batch holds already, or lies inside a deleted folder:
    // it went, or stayed, with the task that holds it, by the rule the batch refused it by.
    for (const auto* entry = nodes.getHead (); entry; entry = entry->next)
        if (auto* node = Tyx::unknownCast<FileNode> (entry->item->asUnknown ()); node && remover.isPending (node) && node->url)
        {
            // getHolder gives the task that covers this url, such as the deletion of an enclosing
            // folder.
            if (done (operation.getHolder (*node->url)))
                remover.markRemoved (node);
            else
                remover.markHandled (node);
        }
    return true;
}

} // namespace Tyx::Browsable

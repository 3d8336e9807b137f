/*
 * Browser node of a folder url. getSubNodes takes the file system's iterator from createIterator
 * and drops entries that the shared url filter refuses or that isHiddenFile hides. createSubNode
 * turns each remaining entry into a node, asking the node factory first and handing folder nodes
 * the same filter, and the nodes are returned folders first. Drops are not carried out here:
 * canInsertData puts the host's file drop handler on the session and insertData declines. Searches
 * below the folder use the file system's searcher, and "New Folder" is offered and run when
 * kCanMakeFolder is set and the folder is writable.
 */
#include "browser/filenodes/DirectoryNode.h"

#include "browser/fileops/FileOperations.h"
#include "browser/files/FileIcons.h"
#include "browser/nodes/INodeHost.h"
#include "browser/filenodes/FileNodeFactory.h"
#include "core/containers/ObjectList.h"
#include "core/files/File.h"
#include "tyx/core/url/IUrl.h"
#include "tyx/gui/IMenu.h"
#include "tyx/system/IFileSystem.h"

namespace Tyx::Browsable {

TYX_DEFINE_CLASS (DirectoryNode, FileNode);

DirectoryNode::DirectoryNode (Url* url, BrowserNode* parent, IUrlFilter* filter) : FileNode (url, parent), filter (filter)
{
    // Replaces FileNode's default flags to add kCanMakeFolder.
    flags = kCanShowInShell | kCanRenameDelete | kCanMakeFolder;
}

// The filter pointer is shared with the source, not owned by either node.
DirectoryNode::DirectoryNode (const DirectoryNode& other) : FileNode (other), filter (other.filter), empty (other.empty) {}

tresult DirectoryNode::queryInterface (UIDRef iid, void** object)
{
    // Answers only IDataTarget here; IFileNode and the rest come through FileNode.
    if (object && answerInterface<IDataTarget> (this, iid, object))
        return kResultOk;
    return FileNode::queryInterface (iid, object);
}

Object* DirectoryNode::clone () const
{
    return new DirectoryNode (*this);
}

bool DirectoryNode::isHiddenFile (const IUrl& entry)
{
    String name;
    entry.getName (name, true);
    // A leading dot hides an entry of any type. The file system's hidden attribute is asked only
    // for folders, so a hidden file without a dot is still listed.
    if (name.at (0) == uchar ('.'))
        return true;
    return entry.getType () == IUrl::kFolder && File::getFileSystem ().isHidden (entry);
}

bool DirectoryNode::canInsertData (IUnknown* data, IDragSession* session, IView* view)
{
    // A node without a url, or a write-protected folder, refuses before the host is asked.
    if (!url || File::getFileSystem ().isWriteProtected (*url))
        return false;
    INodeHost* host = getHost ();
    return host && host->installFileDropHandler (data, session, view);
}

bool DirectoryNode::insertData (IUnknown*, IDragSession*)
{
    // The drag handler that canInsertData put on the session carries out the drop.
    return false;
}

BrowserNode* DirectoryNode::createSubNode (Url* entry)
{
    if (!entry)
        return nullptr;
    if (FileNodeFactory* factory = FileNodeFactory::instance ())
        if (FileNode* node = factory->createNode (*entry))
        {
            // A folder node made by the factory gets this node's filter, so deeper listings filter
            // the same way.
            if (auto* folder = Tyx::unknownCast<DirectoryNode> (node->asUnknown ()))
                folder->setUrlFilter (filter);
            return node;
        }
    if (entry->getType () == IUrl::kFolder)
        return new DirectoryNode (entry, nullptr, filter);
    return new FileNode (entry);
}

IFileIterator* DirectoryNode::createIterator (int32 mode)
{
    // A url that is not a folder yields no iterator, so getSubNodes lists nothing and marks the
    // node empty.
    if (!url || url->getType () != IUrl::kFolder)
        return nullptr;
    return File::getFileSystem ().newIterator (*url, mode);
}

bool DirectoryNode::getSubNodes (Container& nodes, int32 listFlags)
{
    // the listing's folder bit is the iterator's folder mode and the other way round
    const int32 mode = listFlags == kFolderNodes ? IFileSystem::kIterateFolders
                       : listFlags == kOtherNodes ? IFileSystem::kIterateFiles
                                                  : listFlags;   // both kinds: both bits
    // A null iterator skips the loop entirely.
    AutoPtr<IFileIterator> iterator = adopt (createIterator (mode));
    ObjectList folders;
    ObjectList files;
    folders.setOwnsObjects (true);
    files.setOwnsObjects (true);
    while (iterator)
    {
        const IUrl* entry = iterator->next ();
        if (!entry)
            break;
        // The filter is asked before the hidden test, and either one excludes the entry.
        if ((filter && !filter->matches (*entry)) || isHiddenFile (*entry))
            continue;
        // A copy is made because the entry belongs to the iterator. The plain nodes take their own
        // reference in setUrl, and the AutoPtr's reference is dropped at the end of the pass.
        AutoPtr<Url> copy = makeAuto<Url> (*entry);
        BrowserNode* node = createSubNode (copy);
        if (!node)
            continue;
        node->setParent (this);
        // Splitting into two lists puts folders first while each kind keeps the iterator's order.
        ObjectList& list = entry->getType () == IUrl::kFolder ? folders : files;
        if (!list.add (node))
            node->release ();
    }
    // Measured before the lists are drained; it counts entries after filtering, so a folder
    // holding only hidden files counts as empty.
    empty = folders.isEmpty () && files.isEmpty ();
    for (ObjectList* list : {&folders, &files})
        while (!list->isEmpty ())
        {
            Object* node = list->at (0);
            list->remove (node);    // the reference goes to the output container
            if (!nodes.add (node))
                node->release ();
        }
    return !empty;
}

bool DirectoryNode::addSubNodeForUrl (const IUrl& entry)
{
    AutoPtr<Url> copy = makeAuto<Url> (entry);
    BrowserNode* node = createSubNode (copy);
    if (!node)
        return false;
    INodeHost* browser = getHost ();
    // With no browser to take the node, the reference created above is dropped here.
    if (!browser)
    {
        node->release ();
        return false;
    }
    return browser->insertNode (this, node, -1);
}

ISearcher* DirectoryNode::createSearcher (ISearchDescription& description)
{
    return File::getFileSystem ().createSearcher (description);
}

void DirectoryNode::prepareResultItem (IUnknown* itemNode, IUnknown* hit)
{
    UnknownPtr<IUrl> hitUrl (hit);
    auto* item = Tyx::unknownCast<ListViewItem> (itemNode);
    // Only folder hits that have no icon yet get the folder icon; file hits and items that already
    // have an icon are left alone.
    if (!hitUrl || hitUrl->getType () != IUrl::kFolder || !item || item->getIcon ())
        return;
    if (FileIcons* icons = FileIcons::instance ())
        item->setIcon (icons->getFolderIcon (false));
}

tresult DirectoryNode::appendContextMenu (IMenu& menu, Container* selectedNodes)
{
    // The menu item depends only on the flag; write protection is checked in handleCommand.
    if (url && (flags & kCanMakeFolder))
        menu.addCommandItem (FileOperations::getNewFolderMenuText (), CString ("Browser"), CString ("New Folder"));
    return FileNode::appendContextMenu (menu, selectedNodes);
}

bool DirectoryNode::handleCommand (const CommandMsg& message, Container* selectedNodes)
{
    // A write-protected folder falls through to FileNode, which answers false for "New Folder". A
    // check-only message returns true without creating anything.
    if (message.category == "Browser" && message.name == "New Folder" && url && (flags & kCanMakeFolder)
        && !File::getFileSystem ().isWriteProtected (*url))
    {
        if (!message.isCheckOnly ())
            FileOperations::createNewFolder (*url);
        return true;
    }
    return FileNode::handleCommand (message, selectedNodes);
}

} // namespace Tyx::Browsable

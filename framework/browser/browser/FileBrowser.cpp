/*
 * Builds a file-system browser on top of Browser. The constructors adopt or make a preview child,
 * subscribe the file-system signal sink and add a new-tab drop target, and the root adders hand
 * every top-level node they make the one shared url filter. "FileCreated" and "FileRemoved"
 * messages arrive in notify and become tree walks. FileNodeTraverser::traverse descends folder
 * nodes until it reaches a directory node holding the url, turns the rest of the path into a
 * browser path lookup and calls visit on the result. The inserter refreshes a shown folder, the
 * remover takes the node out, and the finder records the node and stops the walk.
 */
#include "browser/browser/FileBrowser.h"

#include "browser/browser/BrowserListModel.h"
#include "browser/dragdrop/FileDraghandler.h"
#include "browser/fileinfo/FilePreviewComponent.h"
#include "browser/files/UrlKind.h"
#include "browser/filenodes/DirectoryNode.h"
#include "browser/nodes/FolderNode.h"
#include "browser/nodes/RootNode.h"
#include "browser/filenodes/PackageRootNode.h"
#include "browser/filenodes/SystemFolderNode.h"
#include "browser/filenodes/UserContentNode.h"
#include "browser/filenodes/VolumeListNode.h"
#include "core/containers/ObjectList.h"
#include "core/files/File.h"
#include "core/url/UrlFilter.h"
#include "tyx/base/Variant.h"
#include "tyx/core/containers/IUnknownList.h"
#include "tyx/core/objects/IObject.h"
#include "tyx/system/ISystem.h"
#include "tyx/translation/TranslatedString.h"

#include <string>

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (FileBrowser, Browser);

namespace {
const TranslationScope fileBrowserScope ("Browser");
const TranslatedString kDesktopTitle ("Desktop");
const TranslatedString kDocumentsTitle ("Documents");
const TranslationScopeEnd fileBrowserScopeEnd;

/// The url of the first dropped object (the data is a list of them, or one object); null when it has none.
UnknownPtr<IUrl> firstDroppedUrl (IUnknown* data)
{
    // A single object is its own candidate. From a list only the first element counts, so the
    // other urls of a multi-item drop are ignored.
    IUnknown* first = data;
    if (UnknownPtr<IUnknownList> list (data); list)
        first = list->getFirst ();
    return UnknownPtr<IUrl> (first);
}
} // namespace

// The preview is settled before it is added as a component. Later steps, such as onNodeFocused,
// rely on the preview member being set.
FileBrowser::FileBrowser (const String& name, const String& title, FilePreviewComponent* preview)
    : Browser (name, title), urlFilter (new UrlFilter), preview (preview)
{
    setFormName (CString ("Tyx/FileBrowser"));
    if (!this->preview)
        this->preview = new FilePreviewComponent (String ("Preview"));
    addComponent (this->preview);
    subscribe ();
    // The target is handed this browser, so its canOpenData and getNodeForData search this
    // browser's tree.
    addComponent (new NewFileTabTarget (this));
    enableSearch ();
}

// The AutoPtr copy shares the other browser's url filter, so folder nodes made by either browser
// use the same filter object.
FileBrowser::FileBrowser (const FileBrowser& other) : Browser (other), urlFilter (other.urlFilter)
{
    // the children were cloned with the browser: the copy's preview is its own child, so it never points into
    // a browser that may go first
    if (Generic* child = findChildByClass (FilePreviewComponent::metaClass))
        preview = Tyx::unknownCast<FilePreviewComponent> (child->asUnknown ());
    // When the cloned children hold no preview, a fresh one is made and added, so the preview
    // member is never left null.
    if (!preview)
    {
        preview = new FilePreviewComponent (String ("Preview"));
        addComponent (preview);
    }
    // subscribe makes this copy the sink's observer, so file-system messages reach the copy's own
    // notify.
    subscribe ();
}

FileBrowser::~FileBrowser ()
{
    // The sink is disabled first, so no file-system message reaches notify while the browser is
    // being destroyed.
    fileSystemSink.enable (false);
}

Object* FileBrowser::clone () const
{
    return new FileBrowser (*this);
}

void FileBrowser::subscribe ()
{
    // The observer is set before the sink is enabled.
    fileSystemSink.setObserver (this);
    fileSystemSink.enable (true);
}

void FileBrowser::addFolder (const IUrl& url, const String& title)
{
    auto folder = makeAuto<Url> (url);
    // Each directory node gets the browser's shared url filter.
    auto* node = new Browsable::DirectoryNode (folder, nullptr, urlFilter);
    if (!title.isEmpty ())
        node->setTitle (title);
    addTopLevelNode (node);
}

bool FileBrowser::focusUrl (const IUrl& url, bool select)
{
    // The finder's expand flag builds tree items along the way. With acceptAncestor on, the result
    // may be the deepest existing folder above the url.
    FileNodeFinder finder (this, url);
    finder.traverse (getRootNode ());
    BrowserNode* node = finder.getFoundNode ();
    if (!node)
        return false;
    expandNode (node, true);
    return setFocusNode (node, select);
}

void FileBrowser::addDesktopRoot ()
{
    addTopLevelNode (new Browsable::SystemFolderNode (ISystem::kDesktopFolder, kDesktopTitle, urlFilter));
}

void FileBrowser::addDocumentsRoot ()
{
    addTopLevelNode (new Browsable::SystemFolderNode (ISystem::kDocumentsFolder, kDocumentsTitle, urlFilter));
}

BrowserNode* FileBrowser::addUserContentRoot ()
{
    auto* node = new Browsable::UserContentNode (urlFilter);
    addTopLevelNode (node);
    return node;
}

void FileBrowser::addVolumesRoot ()
{
    addTopLevelNode (new Browsable::VolumeListNode (urlFilter));
}

BrowserNode* FileBrowser::addPackagesRoot ()
{
    auto* node = new Browsable::PackageRootNode (urlFilter);
    addTopLevelNode (node);
    return node;
}

FileRenamer* FileBrowser::createRenamer (BrowserNode*)
{
    return nullptr;
}

// Only the two file-system ids are handled here. They are never passed on to Browser::notify, not
// even when the message is ignored.
void FileBrowser::notify (ISubject* subject, IMessage& message)
{
    const CString id (message.getID ());
    if (id == "FileCreated" || id == "FileRemoved")
    {
        // A message without arguments, or whose first argument is not a url, is dropped silently.
        if (message.getArgCount () < 1)
            return;
        UnknownPtr<IUrl> url (message.getArg (0).getObject ());
        if (!url)
            return;
        if (id == "FileCreated")
        {
            FileNodeInserter inserter (this, *url);
            inserter.traverse (getRootNode ());
        }
        else
        {
            // Re-rooting comes first, so the remover's walk starts from a root that still exists.
            // removeListedNodes then catches list rows the walk cannot reach, and focus falls back
            // to the root when the focused node was among the removed ones.
            ascendFromRemovedRoot (*url);
            FileNodeRemover remover (this, *url);
            remover.traverse (getRootNode ());
            removeListedNodes (*url);
            if (!getFocusNode ())
                setFocusNode (getRootNode (), true);
        }
        return;
    }
    Browser::notify (subject, message);
}

void FileBrowser::ascendFromRemovedRoot (const IUrl& url)
{
    // the outermost node of the root chain that is gone, or lies inside what is gone
    BrowserNode* gone = nullptr;
    // The walk climbs from the root towards the top, so a later match is higher up and the
    // outermost one wins. For example, with root /a/b/c and removed url /a/b: c lies inside (gone
    // = c), b is equal (gone = b), a does not match, so the new root is a.
    for (BrowserNode* step = getRootNode (); step; step = step->getParent ())
        if (auto* file = Tyx::unknownCast<Browsable::FileNode> (step->asUnknown ()))
            if (Url* place = file->getUrl (); place && (place->isEqualUrl (url, true) || Url (url).isParentOf (*place)))
                gone = step;
    // The root stays when nothing matched, or when the outermost match has no parent to fall back
    // to.
    if (!gone || !gone->getParent ())
        return;
    // The extra reference keeps the node valid across setRootNode and removeNode.
    const auto held = retained (gone);
    setRootNode (gone->getParent (), false, true);
    removeNode (gone);      // the new root's tree may not have built its item for the walk to find
}

void FileBrowser::removeListedNodes (const IUrl& url)
{
    // rows of files (folders only in the tree), or of folders whose tree items were never built, have no tree
    // item for the walk to find
    BrowserListModel* list = getListModel ();
    // Without a list model there are no rows to clear.
    if (!list)
        return;
    ObjectList rows;
    // The collected rows are owned by the local list, so each stays alive while removeNode takes
    // it out, and all are released on return.
    rows.setOwnsObjects (true);
    list->listedNodes (rows, 3);
    // Only a row of exactly the removed url is taken out. Rows of items inside a removed folder
    // are not matched here.
    for (int32 index = 0; index < rows.count (); ++index)
        if (auto* file = Tyx::unknownCast<Browsable::FileNode> (rows.at (index)->asUnknown ()))
            if (file->getUrl () && file->getUrl ()->isEqualUrl (url, true))
                removeNode (file);
}

void FileBrowser::onNodeFocused (BrowserNode* node)
{
    // A root url is treated like no place, so the root node falls through to the title path.
    Url url;
    IImage* icon = node ? node->getIcon () : nullptr;
    const String title = node ? node->getTitle () : String ();
    if (auto* fileNode = node ? Tyx::unknownCast<Browsable::FileNode> (node->asUnknown ()) : nullptr)
        if (Url* nodeUrl = fileNode->getUrl ())
        {
            url.assign (*nodeUrl);
            if (isRootUrl (url))
                url = Url ();
        }
    if (url.isEmpty ())
    {
        // nodes without a place of their own are previewed by their titles in the tree
        String path;
        // The top node, the one without a parent, is left out. For example, node B under A under
        // top R: step B gives "B", step A gives "A/" + "B" = "A/B", and the loop stops at R. A
        // null node leaves the path empty.
        for (BrowserNode* step = node; step && step->getParent (); step = step->getParent ())
        {
            String prefix = step->getTitle ();
            if (!path.isEmpty ())
                prefix.append (String ("/"));
            path = prefix.append (path);
        }
        url.setProtocol (String ("virtual"));
        url.setPath (path, IUrl::kFolder);
    }
    // The preview is replaced only when the url changes, so refocusing the same place does not
    // reload it.
    if (preview && !url.isEqualUrl (preview->getUrl (), true))
        preview->setFile (url, icon, title);
    Browser::onNodeFocused (node);
}

bool FileBrowser::canInsertData (BrowserNode* node, IUnknown* data, IDragSession* session, IView* targetView)
{
    if (Browser::canInsertData (node, data, session, targetView))
        return true;
    // When the base refuses the drop, install tries a file drag handler and then a file export
    // handler.
    return Browsable::FileDraghandler::install (data, session, targetView, this);
}

// FileBrowser::NewFileTabTarget

bool FileBrowser::NewFileTabTarget::canOpenData (Browser* browser, IUnknown* data)
{
    UnknownPtr<IUrl> dropped = firstDroppedUrl (data);
    // Only the first dropped url is checked, and it must be a folder.
    if (!browser || !dropped || dropped->getType () != IUrl::kFolder)
        return false;
    Url volume (*dropped);
    // The loop body is empty: it climbs until the path is a root or ascend fails, leaving the
    // volume url.
    while (!volume.isRootPath () && volume.ascend ())
        ;
    FileNodeFinder finder (browser, volume);
    // Answering during a drag builds no tree items. The walk starts from getTreeRoot, while
    // getNodeForData starts from getRootNode.
    finder.expand = false;
    finder.traverse (browser->getTreeRoot ());
    return finder.getFoundNode () && File::getFileSystem ().exists (*dropped);
}

BrowserNode* FileBrowser::NewFileTabTarget::getNodeForData (Browser* browser, IUnknown* data)
{
    UnknownPtr<IUrl> dropped = firstDroppedUrl (data);
    if (!browser || !dropped)
        return nullptr;
    // The finder's default expand builds the tree items down to the folder. With acceptAncestor
    // on, the result may be the deepest folder that exists.
    FileNodeFinder finder (browser, *dropped);
    finder.traverse (browser->getRootNode ());
    return finder.getFoundNode ();
}

// FileNodeTraverser

bool FileNodeTraverser::relativePath (MutableCString& path, const IUrl& folder) const
{
    const Url folderUrl (folder);
    // A folder that is not a parent of the target gives false. traverse handles a folder equal to
    // the target separately.
    if (!folderUrl.isParentOf (target))
        return false;
    Url relative (target);
    String rest;
    if (relative.makeRelative (folder))
        rest = relative.getPath ();
    else
        rest = target.getPath ();   // the folder names every host ("package:///"): the whole path lies below it
    // Whether the rest comes as ".", "./Docs/a" or "/Docs/a", the result is "" or "Docs/a".
    std::string text = MutableCString (rest, Encoding::kUTF8).str ();
    if (text == ".")
        text.clear ();
    if (text.rfind ("./", 0) == 0)
        text.erase (0, 2);
    while (!text.empty () && text.front () == '/')
        text.erase (0, 1);
    // A host that the folder lacks leads the path. For example, host "h" with rest "d/f" gives
    // "h/d/f", and an empty rest gives "h".
    if (!target.getHostName ().isEmpty () && folder.getHostName ().isEmpty ())
    {
        const std::string host = MutableCString (target.getHostName (), Encoding::kUTF8).str ();
        text = text.empty () ? host : host + "/" + text;
    }
    path = MutableCString (text.c_str ());
    return true;
}

void FileNodeTraverser::traverse (BrowserNode* node)
{
    if (!node || stopped)
        return;
    // A null node, or a walk a visit has already stopped, returns at once.
    ObjectList nodes;    // holds the nodes of the walk alive while visits change the tree under them
    nodes.setOwnsObjects (true);
    if (Tyx::unknownCast<Browsable::VolumeListNode> (node->asUnknown ()))
    {
        // the volume list is not asked to list the volumes again: only the items the tree has are walked
        AutoPtr<IUnknownIterator> items = adopt (browser->newChildItemIterator (node));
        while (items && !items->done ())
            BrowserNode::collectNode (nodes, items->nextUnknown ());
    }
    else if (auto* folder = Tyx::unknownCast<Browsable::DirectoryNode> (node->asUnknown ()))
    {
        // A directory node without a url ends its branch unvisited.
        Url* url = folder->getUrl ();
        if (!url)
            return;
        MutableCString relative;
        if (relativePath (relative, *url))
        {
            // The browser's path of this node joins the relative rest. For example, "Home" and
            // "Docs/a.txt" give "Home/Docs/a.txt"; an empty node path leaves the rest alone.
            std::string lookup = browser->makePath (node).str ();
            if (!lookup.empty ())
                lookup += "/";
            lookup += relative.str ();
            BrowserNode* found = browser->findNodeByPath (CString (lookup.c_str ()), expand, acceptAncestor);
            // A lookup result that is not a file node is not visited.
            if (found && Tyx::unknownCast<Browsable::FileNode> (found->asUnknown ()))
                visit (found);
        }
        else if (url->isEqualUrl (target, true))
            visit (node);
        // A directory node never recurses into its children: the path lookup stands in for the
        // rest of the walk, and a folder that does not hold the target ends its branch here.
        return;
    }
    else if (auto* folderNode = Tyx::unknownCast<FolderNode> (node->asUnknown ()))
    {
        for (int32 index = 0; index < folderNode->countSubNodes (); ++index)
            BrowserNode::collectNode (nodes, folderNode->getSubNode (index)->asUnknown ());
    }
    // Recursion stops at the first visit that sets stopped.
    for (int32 index = 0; index < nodes.count () && !stopped; ++index)
        traverse (static_cast<BrowserNode*> (nodes.at (index)));
}

void FileNodeInserter::visit (BrowserNode* node)
{
    auto* folder = Tyx::unknownCast<Browsable::DirectoryNode> (node->asUnknown ());
    // The target's own node is not refreshed. With acceptAncestor on, the lookup of a new file
    // usually yields its folder, which is then rebuilt.
    if (!folder || !folder->getUrl () || folder->getUrl ()->isEqualUrl (target, true))
        return;
    // A folder that is neither focused nor expanded is left alone.
    if (browser->getFocusNode () == node || browser->isNodeExpanded (node))
        browser->refreshNode (node, true);
}

void FileNodeRemover::visit (BrowserNode* node)
{
    // The remover turns acceptAncestor off, so the lookup yields only the node of exactly the url
    // and never a folder above it.
    browser->removeNode (node);
}

void FileNodeFinder::visit (BrowserNode* node)
{
    // The first node found ends the whole walk.
    found = node;
    stopped = true;
}

} // namespace Tyx

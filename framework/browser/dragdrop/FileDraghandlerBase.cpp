/*
 * The shared target logic for file drop handlers. The constructor makes the item view's drag
 * handler the child handler, and that handler calls verifyTarget on each step. verifyTarget maps
 * the item to a browser node and tries setTargetNode on it, then on its ancestors or on the root.
 * setTargetNode asks the virtual acceptTargetNode, which subclasses narrow; on success it retains
 * the node and copies its url. Subclasses then read targetNode and targetUrl in their dragOver and
 * afterDrop.
 */
#include "browser/dragdrop/FileDraghandlerBase.h"

#include "browser/nodes/INodeHost.h"
#include "browser/filenodes/DirectoryNode.h"
#include "core/files/File.h"
#include "tyx/gui/IItemView.h"
#include "tyx/gui/IView.h"
#include "tyx/system/IFileSystem.h"

namespace Tyx::Browsable {

// Hidden, without a create function: a drop target makes the handler for its view and browser.
MetaClass FileDraghandlerBase::metaClass (&DragHandler::metaClass, "FileDraghandlerBase", nullptr, nullptr, true);

FileDraghandlerBase::FileDraghandlerBase (IView* view, INodeHost* browser)
: DragHandler (view), browser (browser)
{
    // Retained. When the view has no item view this stays null, and no child handler is made.
    itemView.share (UnknownPtr<IItemView> (view).get ());
    if (itemView && browser)
        setChild (adopt (itemView->createDragHandler (2, static_cast<IItemDragVerifier*> (this))));
}

FileDraghandlerBase::~FileDraghandlerBase ()
{
    // The item view's handler borrows this verifier: it goes first.
    setChild (nullptr);
}

tresult FileDraghandlerBase::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IItemDragVerifier> (this, iid, object))
        return kResultOk;
    return DragHandler::queryInterface (iid, object);
}

bool FileDraghandlerBase::verifyTarget (ItemIndex& item, int32* position)
{
    // Cleared first, so a step that finds no target leaves none from the previous step. The target
    // url is not cleared here.
    clearTargetNode ();
    if (!browser)
        return false;

    // Kept for the walk: accepting a node may let the browser's tree change under it.
    AutoPtr<BrowserNode> node;
    node.share (browser->nodeForItem (itemView, item));
    if (node)
    {
        if (setTargetNode (node))
            return true;
        // Without the flag, a refusing node ends the search even when an ancestor would take the
        // drop.
        if (!(flags & kSearchParents))
            return false;
        for (BrowserNode* parent = node->getParent (); parent; parent = parent->getParent ())
            if (setTargetNode (parent))
            {
                // The item is rewritten to name the accepting ancestor, so the caller knows which
                // node took the drop.
                item = ItemIndex {1, reinterpret_cast<intptr_t> (parent->asUnknown ())};
                return true;
            }
        return false;
    }

    // No node behind the item (empty space in the view): only the root is tried, with no parent
    // search.
    BrowserNode* root = browser->getRootNode ();
    if (!root || !setTargetNode (root))
        return false;
    item = ItemIndex {1, 0};
    // The position is written only when the caller passed a place for it.
    if (position)
        *position = IItemDragVerifier::kInView;
    return true;
}

void FileDraghandlerBase::setTargetUrl (const IUrl& url)
{
    targetUrl.assign (url);
}

BrowserNode* FileDraghandlerBase::acceptTargetNode (BrowserNode* node)
{
    // A null node, or one that is not a directory node, is refused.
    auto* folder = Tyx::unknownCast<DirectoryNode> (node ? node->asUnknown () : nullptr);
    const Url* url = folder ? folder->getUrl () : nullptr;
    if (!url || url->getType () != IUrl::kFolder)
        return nullptr;
    IFileSystem& files = File::getFileSystem ();
    // Remote and write-protected folders are refused.
    if (!files.isLocal (*url) || files.isWriteProtected (*url))
        return nullptr;
    return node;
}

bool FileDraghandlerBase::setTargetNode (BrowserNode* node)
{
    BrowserNode* accepted = acceptTargetNode (node);
    if (!accepted)
        return false;
    targetNode.share (accepted);
    auto* fileNode = Tyx::unknownCast<FileNode> (accepted->asUnknown ());
    // An override of acceptTargetNode may accept nodes that are not file nodes, or that have no
    // url; then the target url becomes the empty url.
    setTargetUrl (fileNode && fileNode->getUrl () ? static_cast<const IUrl&> (*fileNode->getUrl ()) : Url::getEmpty ());
    return true;
}

void FileDraghandlerBase::clearTargetNode ()
{
    targetNode.release ();
}

String FileDraghandlerBase::formatTargetText (const String& format) const
{
    String name;
    targetUrl.getName (name, true);
    String text;
    // The name is the first format argument. For example, "Export to \"%(1)\"" over a folder
    // "Music" gives Export to "Music".
    text.appendFormat (format, Variant (name));
    return text;
}

} // namespace Tyx::Browsable

/*
 * A sort folder compares by title against other sort folders. When its last sub node goes, it
 * detaches the chain of folders that held only it from the folder above, and has the sorted node's
 * browser take that chain out.
 */
#include "browser/nodes/SortFolderNode.h"

#include "browser/nodes/INodeHost.h"
#include "browser/nodes/SortedNode.h"

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (SortFolderNode, FolderNode);

SortFolderNode::SortFolderNode (const String& title) : FolderNode (title) {}

Object* SortFolderNode::clone () const
{
    return new SortFolderNode (*this);
}

int32 SortFolderNode::compare (const Object& other) const
{
    // Against any other browser node, the other node's compare is negated, so the order is the
    // same from either side.
    if (other.canCast (SortFolderNode::metaClass))
        return getTitle ().compare (static_cast<const SortFolderNode&> (other).getTitle (), false);
    if (!other.canCast (BrowserNode::metaClass))
        return Object::compare (other);
    return -other.compare (*this);
}

void SortFolderNode::removeSubNode (BrowserNode* node)
{
    FolderNode::removeSubNode (node);
    if (countSubNodes () > 0)
        return;
    auto* sorted = static_cast<SortedNode*> (findParentOfType (SortedNode::metaClass));
    INodeHost* browser = sorted ? sorted->getHost () : nullptr;
    if (!browser)
        return;

    BrowserNode* current = this;
    auto* above = Tyx::unknownCast<FolderNode> (getParent () ? getParent ()->asUnknown () : nullptr);
    if (!above)
        return;
    // For example, with Sorted > A > B and B now empty: A holds only B, so current becomes A and
    // above becomes the sorted node, where the loop stops; A is detached.
    while (above != sorted && above->countSubNodes () == 1 && above->getSubNode (0) == current)
    {
        auto* next = Tyx::unknownCast<FolderNode> (above->getParent () ? above->getParent ()->asUnknown () : nullptr);
        if (!next)
            break;
        // The lower folders stay owned by the folder above them; only their parent pointers are
        // cleared.
        current->setParent (nullptr);
        current = above;
        above = next;
    }
    if (!above->detachSubNode (current))
        return;
    // the browser takes the emptied chain out of its views; this reference kept it alive until then
    browser->removeNode (current);
    current->release ();
}

} // namespace Tyx

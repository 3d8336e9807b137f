/*
 * Keeps a folder's sub nodes in an array that owns them, so each sub node lives as long as the
 * folder holds its reference. Adding sets the node's parent and takes over the caller's reference.
 * Removing clears the parent before the folder's reference is dropped, while detaching hands that
 * reference to the caller. Lookups walk the array by index: by title among direct sub folders, or
 * depth first through nested folders with a recognizer.
 */
#include "browser/nodes/FolderNode.h"

#include "app/lists/IRecognizer.h"

namespace Tyx {

TYX_DEFINE_CLASS (FolderNode, BrowserNode);

// An owning array releases every sub node it still holds when the folder is destroyed.
FolderNode::FolderNode (const String& title, BrowserNode* parent) : BrowserNode (title, parent)
{
    subNodes.setOwnsObjects (true);
}

FolderNode::FolderNode (const FolderNode& other) : BrowserNode (other)
{
    subNodes.setOwnsObjects (true);
    // A clone that the array refuses is released here, so it is not leaked.
    for (int32 index = 0; index < other.subNodes.count (); ++index)
        if (Object* copy = other.subNodes.at (index)->clone ())
            if (!subNodes.add (copy))
                copy->release ();
}

Object* FolderNode::clone () const
{
    return new FolderNode (*this);
}

BrowserNode* FolderNode::getSubNode (int32 index) const
{
    return static_cast<BrowserNode*> (subNodes.at (index));
}

// Each node handed out gets a reference of its own for the container. With flags kFolderNodes only
// folder sub nodes go in; with kAllNodes every sub node does.
bool FolderNode::getSubNodes (Container& nodes, int32 flags)
{
    for (int32 index = 0; index < subNodes.count (); ++index)
    {
        BrowserNode* node = getSubNode (index);
        if (!node->isOfKinds (flags))
            continue;
        node->retain ();
        if (!nodes.add (node))
            node->release ();
    }
    return true;
}

// The parent is cleared before the folder's reference goes, because that release may free the
// node.
void FolderNode::removeSubNode (BrowserNode* node)
{
    if (!node || subNodes.indexOf (node) < 0)
        return;
    subNodes.remove (node);   // takes it out without releasing it
    node->setParent (nullptr);
    node->release ();
}

// The parent is set before the node enters the array; if the add fails, the caller's reference is
// dropped here.
void FolderNode::addSubNode (BrowserNode* node)
{
    if (!node)
        return;
    node->setParent (this);
    if (!subNodes.add (node))
        node->release ();
}

void FolderNode::addSubNodeSorted (BrowserNode* node)
{
    if (!node)
        return;
    // addSorted places the node by compare: folders first, then titles ignoring case.
    node->setParent (this);
    if (!subNodes.addSorted (node))
        node->release ();
}

bool FolderNode::detachSubNode (BrowserNode* node)
{
    if (!node || subNodes.indexOf (node) < 0)
        return false;
    subNodes.remove (node);   // takes it out without releasing it
    node->setParent (nullptr);
    return true;
}

// The check skips a sub node whose parent has been set to another node, so that node's parent is
// left as it is.
void FolderNode::removeAllSubNodes ()
{
    // a sub node that something else still holds is in no folder from now on
    for (int32 index = 0; index < subNodes.count (); ++index)
        if (BrowserNode* node = getSubNode (index); node->getParent () == this)
            node->setParent (nullptr);
    subNodes.removeAll ();
}

FolderNode* FolderNode::findSubFolder (const String& title) const
{
    // Only sub nodes that cast to FolderNode are matched, and the title comparison ignores case.
    for (int32 index = 0; index < subNodes.count (); ++index)
        if (auto* folder = Tyx::unknownCast<FolderNode> (getSubNode (index)->asUnknown ()))
            if (folder->getTitle ().compare (title, false) == 0)
                return folder;
    return nullptr;
}

BrowserNode* FolderNode::findNode (IRecognizer& recognizer) const
{
    // For example, with sub nodes X (a folder holding Y) and Z, the order is X, Y, Z. A node that
    // reports isFolder but does not cast to FolderNode is not searched.
    for (int32 index = 0; index < subNodes.count (); ++index)
    {
        BrowserNode* node = getSubNode (index);
        if (recognizer.recognize (node->asUnknown ()))
            return node;
        if (node->isFolder ())
            if (auto* folder = Tyx::unknownCast<FolderNode> (node->asUnknown ()))
                if (BrowserNode* found = folder->findNode (recognizer))
                    return found;
    }
    return nullptr;
}

} // namespace Tyx

#include "browser/browser/Browser.h"

#include "browser/nodes/RootNode.h"
#include "core/objects/Message.h"
#include "tyx/base/Variant.h"
#include "tyx/gui/IItemTree.h"
#include "tyx/gui/ITreeItem.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"

#include <string>

namespace Tyx {

Object* Browser::createNewObject (MetaClass&)
{
    return new Browser;
}
MetaClass Browser::metaClass (&Component::metaClass, "Browser", &Browser::createNewObject, nullptr, true);

Browser::Browser (const String& name, const String& title) : Component (name, title)
{
    rootChain.setOwnsObjects (true);
    if (IPlugInManager* plugIns = GetPlugInManager ())
    {
        IItemTree* made = nullptr;
        if (plugIns->createInstance (kItemTreeClass, IItemTree::iid, reinterpret_cast<void**> (&made)) == kResultOk)
            itemTree = adopt (made);
    }
}

Browser::~Browser ()
{
    detachSignals ();
    rootChain.removeAll ();
    itemTree = nullptr;
    if (treeRoot)
        treeRoot->release ();
}

RootNode* Browser::getTreeRoot ()
{
    if (!treeRoot)
    {
        treeRoot = new RootNode (this, Component::getTitle ());
        if (itemTree)
            itemTree->setRootObject (treeRoot->asUnknown ());
        treeRoot->retain ();
        rootChain.add (treeRoot);
        effectiveRoot = treeRoot;
        onTreeRootCreated ();
    }
    return treeRoot;
}

BrowserNode* Browser::getRootNode ()
{
    if (!effectiveRoot)
        effectiveRoot = defaultRoot ? defaultRoot : getTreeRoot ();
    return effectiveRoot;
}

void Browser::addTopLevelNode (BrowserNode* node)
{
    getTreeRoot ()->addSubNode (node);
}

void Browser::setDefaultRoot (BrowserNode* node)
{
    if (node && treeRoot && node->getParent () == treeRoot)
        defaultRoot = node;
}

BrowserNode* Browser::getDefaultRoot ()
{
    return defaultRoot ? defaultRoot : getTreeRoot ();
}

MutableCString Browser::makePath (BrowserNode* node)
{
    std::string path;
    for (BrowserNode* step = node; step; step = step->getParent ())
    {
        MutableCString name;
        step->getPathName (name);
        path.insert (0, step == node ? name.str () : std::string (name.str ()) + "/");
    }
    return MutableCString (path.c_str ());
}

ITreeItem* Browser::getTreeRootItem ()
{
    return itemTree ? itemTree->getRootItem () : nullptr;
}

BrowserNode* Browser::findNodeByPath (const CString& path, bool expand, bool acceptAncestor)
{
    const std::string text = path.str ();
    if (text.empty ())
        return nullptr;
    getTreeRoot ();

    size_t position = 0;
    BrowserNode* last = nullptr;
    for (int32 index = 0; index < rootChain.count () && position < text.size (); ++index)
    {
        const size_t slash = text.find ('/', position);
        const std::string component = text.substr (position, slash == std::string::npos ? std::string::npos : slash - position);
        auto* node = static_cast<BrowserNode*> (rootChain.at (index));
        MutableCString name;
        if (!node->getPathName (name) || component != name.str ())
            return nullptr;
        last = node;
        if (slash == std::string::npos)
            return node;
        position = slash + 1;
    }
    if (position >= text.size ())
        return last;    // the path ended in "/"

    ITreeItem* root = getTreeRootItem ();
    ITreeItem* item = root ? root->findItemByPath (text.c_str () + position, expand, acceptAncestor) : nullptr;
    return item ? Tyx::unknownCast<BrowserNode> (item->getObject ()) : nullptr;
}

ITreeItem* Browser::findTreeItem (BrowserNode* node, bool create)
{
    ITreeItem* root = getTreeRootItem ();
    if (!node || !root)
        return nullptr;
    ITreeItem* item = root->findItem (node->asUnknown (), ITreeItem::kSearchSubtree);
    if (!item && create && findNodeByPath (makePath (node), true, false))
        item = root->findItem (node->asUnknown (), ITreeItem::kSearchSubtree);
    return item;
}

IUnknownIterator* Browser::newChildItemIterator (BrowserNode* node)
{
    ITreeItem* item = findTreeItem (node, false);
    return item ? item->newSubItemIterator () : nullptr;
}

bool Browser::isNodeExpanded (BrowserNode* node)
{
    ITreeItem* item = findTreeItem (node, false);
    return item && (item->getState () & ITreeItem::kExpanded) != 0;
}

void Browser::refreshNode (BrowserNode* node, bool keepExpandState)
{
    if (!node || !node->refresh ())
        return;
    ITreeItem* item = findTreeItem (node, false);
    if (!item)
        return;
    AutoPtr<IExpandState> state;
    if (keepExpandState)
        state = adopt (item->captureExpandState ());
    item->reload ();
    if (state)
        item->applyExpandState (state);
}

ITreeItem* Browser::putIntoTree (BrowserNode* parent, BrowserNode* node, int32 index, ITreeItem* root)
{
    ITreeItem* parentItem = root->findItem (parent->asUnknown (), ITreeItem::kSearchSubtree);
    if (!parentItem)
    {
        BrowserNode* grandParent = parent->getParent ();
        if (!grandParent)
            return nullptr;
        auto* folder = Tyx::unknownCast<FolderNode> (grandParent->asUnknown ());
        if (!putIntoTree (grandParent, parent, folder ? folder->getSubNodeIndex (parent) : -1, root))
            return nullptr;
        parentItem = root->findItem (parent->asUnknown (), ITreeItem::kSearchSubtree);
        if (!parentItem)
            return nullptr;
    }
    if (parentItem->getState () & ITreeItem::kExpanded)
        parentItem->insertSubItem (node->asUnknown (), index);
    return parentItem->findItem (node->asUnknown (), ITreeItem::kSearchSubItems);
}

bool Browser::insertNode (BrowserNode* parent, BrowserNode* node, int32 index)
{
    if (!node)
        return false;
    bool inserted = false;
    if (parent && (node->isFolder () || (options & kShowFiles)))
        if (ITreeItem* root = getTreeRootItem ())
            inserted = putIntoTree (parent, node, index, root) != nullptr;
    if (inserted)
        node->setParent (parent);
    node->release ();
    return inserted;
}

bool Browser::removeNode (BrowserNode* node)
{
    if (!node)
        return false;
    node->retain ();    // the parent may hold the last reference
    BrowserNode* parent = node->getParent ();
    bool removed = false;
    if (ITreeItem* item = findTreeItem (node, false))
        removed = item->remove ();
    if (parent)
    {
        parent->removeSubNode (node);
        node->setParent (nullptr);
    }
    if (removed)
    {
        Message message (CString ("nodeRemoved"), Variant (node->asUnknown ()));
        signal (message);
    }
    node->release ();
    return removed;
}

void Browser::updateNode (BrowserNode*) {}

} // namespace Tyx

// The browser's node tree: node paths and lookups, and keeping the item tree current as nodes come, go, change
// or are rebuilt (what the nodes ask of their host).
#include "browser/browser/Browser.h"
#include "browser/browser/BrowserListModel.h"
#include "browser/browser/BrowserTreeModel.h"
#include "browser/browser/IObjectFilter.h"
#include "browser/nodes/FolderNode.h"
#include "core/objects/Message.h"
#include "tyx/base/Variant.h"
#include "tyx/core/objects/IObject.h"
#include "tyx/gui/IItemTree.h"
#include "tyx/gui/ITreeItem.h"
#include "tyx/gui/ITreeView.h"

#include <algorithm>
#include <string>

namespace Tyx {

MutableCString Browser::makePath (BrowserNode* node)
{
    // The path is built from the node up: for "c" under "b" under "a", it grows "c", then "b/c",
    // then "a/b/c".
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
    // getTreeRoot is called before rootChain is walked; its result is not used here.
    getTreeRoot ();

    size_t position = 0;
    BrowserNode* last = nullptr;
    // Leading components must match the root chain in order. For "a/b/c" with chain [a], "a"
    // matches, the position moves to 2, and "b/c" is left for the tree. A mismatch gives null.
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
    // The path was fully consumed by the chain and ended in "/": for "a/" the last matched chain
    // node is returned.
    if (position >= text.size ())
        return last;    // the path ended in "/"

    ITreeItem* root = getTreeRootItem ();
    // The remainder is resolved below the tree's root item, expanding and accepting an ancestor as
    // the caller asks.
    ITreeItem* item = root ? root->findItemByPath (text.c_str () + position, expand, acceptAncestor) : nullptr;
    return item ? Tyx::unknownCast<BrowserNode> (item->getObject ()) : nullptr;
}

ITreeItem* Browser::findTreeItem (BrowserNode* node, bool create)
{
    ITreeItem* root = getTreeRootItem ();
    if (!node || !root)
        return nullptr;
    ITreeItem* item = root->findItem (node->asUnknown (), ITreeItem::kSearchSubtree);
    // When asked to create, a path lookup with expand on makes the items exist, and then the
    // search is repeated.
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
    // Nothing happens when the node reports no refresh or there is no tree model.
    if (!node || !node->refresh () || !treeModel)
        return;
    ITreeItem* tree = getWorkingRootItem ();
    ITreeItem* item = tree ? tree->findItem (node->asUnknown (), ITreeItem::kSearchSubtree) : nullptr;
    BrowserNode* listed = getFocusNode ();
    if (item)
    {
        AutoPtr<IExpandState> state;
        // The expand state is captured before the reload and applied again afterwards.
        if (keepExpandState)
            state = adopt (item->captureExpandState ());
        // If the list shows this node or one below it, the list is emptied during the reload and
        // then set to this node itself.
        const bool listCleared = listed && (listed == node || listed->isDescendantOf (node));
        if (listCleared)
            listModel->setNode (nullptr);
        UnknownPtr<ITreeView> treeView (getTreeView ());
        // Kind 2 items carry the tree item pointer; without a tree view the item reloads itself.
        if (treeView)
            treeView->reloadItem (ItemIndex {2, reinterpret_cast<intptr_t> (item)});
        else
            item->reload ();
        if (state)
            item->applyExpandState (state);
        if (listCleared)
            listModel->setNode (node);
    }
    else if (listed == node)
    {
        // Setting null first makes the second setNode reread the rows, since setting the same node
        // again changes nothing.
        listModel->setNode (nullptr);
        listModel->setNode (node);
    }
}

ITreeItem* Browser::putIntoTree (BrowserNode* parent, BrowserNode* node, int32 index, ITreeItem* root)
{
    // If the parent has no item yet, the parent is first put under its own parent, at its folder
    // index or else at the end, and then looked up again.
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
    // Under an expanded parent the sub item is inserted and "itemAdded" is signalled. Under a
    // collapsed one, the parent is refreshed and reloaded through the tree view; without a tree
    // view nothing is done.
    if (parentItem->getState () & ITreeItem::kExpanded)
    {
        parentItem->insertSubItem (node->asUnknown (), index);
        Message added (CString ("itemAdded"), Variant (node->asUnknown ()));
        treeModel->signal (added);
    }
    else if (UnknownPtr<ITreeView> treeView (getTreeView ()); treeView)
    {
        parent->refresh ();
        treeView->reloadItem (ItemIndex {2, reinterpret_cast<intptr_t> (parentItem)});
    }
    // The node's item directly below the parent item is returned, or null when none exists.
    return parentItem->findItem (node->asUnknown (), ITreeItem::kSearchSubItems);
}

bool Browser::insertNode (BrowserNode* parent, BrowserNode* node, int32 index)
{
    if (!node)
        return false;
    bool inserted = false;
    // A list showing the parent gets the node as a row and announces the change.
    if (parent && listModel && listModel->getNode () == parent)
    {
        listModel->insertNode (node, index);
        listModel->signalChanged ();
        inserted = true;
    }
    // Only folders enter the tree unless the kShowFiles option is set.
    if (parent && (node->isFolder () || (options & kShowFiles)))
        if (ITreeItem* root = getTreeRootItem ())
            if (putIntoTree (parent, node, index, root))
                inserted = true;
    // The parent link is set only when some view took the node.
    if (inserted)
        node->setParent (parent);
    // The caller's reference is consumed whether or not the node was inserted.
    node->release ();
    return inserted;
}

bool Browser::removeNode (BrowserNode* node)
{
    if (!node)
        return false;
    // The node is kept alive until the end of this method, since removing it from its parent below
    // may drop the last other reference.
    node->retain ();    // the parent may hold the last reference
    BrowserNode* parent = node->getParent ();
    bool removed = false;
    if (ITreeItem* item = findTreeItem (node, false))
    {
        if (IItemView* treeView = getTreeView ())
            treeView->removeItem (ItemIndex {2, reinterpret_cast<intptr_t> (item)});
        else
            item->remove ();
        removed = true;
    }
    // If the focus node is this node or lies below it, the list is emptied. If the list shows the
    // parent and has the node as a row, only that row goes.
    if (BrowserNode* listed = getFocusNode (); listed && (listed == node || listed->isDescendantOf (node)))
    {
        listModel->setNode (nullptr);
        removed = true;
    }
    else if (listed && listed == parent && listModel->isListed (node))
    {
        listModel->removeNode (node);
        removed = true;
    }
    if (parent)
    {
        // The node is detached from its parent even when no view showed it.
        parent->removeSubNode (node);
        node->setParent (nullptr);
    }
    if (removed)
    {
        // "nodeRemoved" is signalled only when a view lost the node.
        Message message (CString ("nodeRemoved"), Variant (node->asUnknown ()));
        signal (message);
    }
    node->release ();
    return removed;
}

void Browser::updateNode (BrowserNode* node)
{
    if (!node)
        return;
    // Only existing tree items are invalidated; no items are created for this.
    if (IItemView* treeView = getTreeView ())
        if (ITreeItem* item = findTreeItem (node, false))
            treeView->invalidateItem (ItemIndex {2, reinterpret_cast<intptr_t> (item)});
    ItemIndex row;
    // The list row is invalidated only when the node is listed.
    if (IItemView* listView = getListView (); listView && listModel->rowOf (node, row))
        listView->invalidateItem (row);
}

BrowserNode* Browser::findChildNode (IObjectFilter* filter, BrowserNode* parent)
{
    if (!filter || !parent)
        return nullptr;
    // The parent's tree sub items are searched first; the first object the filter accepts that is
    // a BrowserNode wins.
    AutoPtr<IUnknownIterator> items = adopt (newChildItemIterator (parent));
    while (items && !items->done ())
    {
        UnknownPtr<ITreeItem> item (items->nextUnknown ());
        IUnknown* object = item ? item->getObject () : nullptr;
        if (object && filter->accept (object))
            if (auto* node = Tyx::unknownCast<BrowserNode> (object))
                return node;
    }
    // The list rows are searched next, but only when the list shows this parent.
    if (listModel && listModel->getNode () == parent)
        for (int32 row = 0; row < listModel->countItems (); ++row)
            if (BrowserNode* listed = listModel->getListedNode (row); listed && filter->accept (listed->asUnknown ()))
                return listed;
    return nullptr;
}

BrowserNode* Browser::nodeAtPosition (IItemView* view, const Point& where)
{
    ItemIndex item;
    if (!view || !view->findItem (item, where))
        return nullptr;
    return nodeForItem (view, item);
}

BrowserNode* Browser::stepNode (BrowserNode* node, int32 direction, IObjectFilter* filter)
{
    UnknownPtr<ITreeView> treeView (getTreeView ());
    ITreeItem* start = treeView ? findTreeItem (node, false) : nullptr;
    if (!start)
        return nullptr;
    const int32 rows = treeView->countRows ();
    int32 row = -1;
    // The node's visible row is found by a linear scan over the tree view's rows.
    for (int32 index = 0; index < rows && row < 0; ++index)
    {
        ItemIndex item;
        if (treeView->getRow (index, item) && reinterpret_cast<ITreeItem*> (item.value) == start)
            row = index;
    }
    if (row < 0)
        return nullptr;
    BrowserNode* reached = node;
    int32 step = direction;
    for (;;)
    {
        // The row is kept within the visible range. With 10 rows, row 8 and direction 5, next is
        // 9; a rejected node there leads to next 9 again, and the node last reached is returned.
        // Direction 0 returns the start node.
        const int32 next = std::clamp (row + step, 0, rows - 1);
        if (next == row)
            return reached;     // no further step is possible
        row = next;
        ItemIndex item;
        treeView->getRow (row, item);
        auto* treeItem = reinterpret_cast<ITreeItem*> (item.value);
        reached = treeItem ? Tyx::unknownCast<BrowserNode> (treeItem->getObject ()) : nullptr;
        if (!reached)
            return nullptr;
        if (!filter || filter->accept (reached->asUnknown ()))
            return reached;
        // After the first step, the walk moves one row at a time in the same direction until the
        // filter accepts a node.
        step = std::clamp (step, -1, 1);
    }
}

void Browser::selectNodeInTree (BrowserNode* node, bool state)
{
    if (!node)
        return;
    if (IItemView* treeView = getTreeView ())
        treeView->selectItem (ItemIndex {1, reinterpret_cast<intptr_t> (node->asUnknown ())}, state);
}

} // namespace Tyx

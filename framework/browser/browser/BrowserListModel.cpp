/*
 * Keeps the list view's rows as a flat, owning array of browser nodes, together with one retained
 * node whose contents the rows show. setNode fills the rows from a given container or from that
 * node's sub nodes and then announces the change. insertNode and removeNode edit single rows, and
 * the array takes over the reference that each retain gives it. Row items are kind 0 with the row
 * number as value, while deselection on removal uses a kind 1 item that carries the node's
 * IUnknown.
 */
#include "browser/browser/BrowserListModel.h"

#include "browser/browser/Browser.h"
#include "browser/nodes/BrowserNode.h"
#include "core/objects/Message.h"
#include "tyx/gui/IItemView.h"

namespace Tyx {

BrowserListModel::BrowserListModel (Browser* browser) : BrowserModelBase (browser), items (10)
{
    // The array releases its nodes when they leave it, so every add below is preceded by a retain.
    items.setOwnsObjects (true);
}

BrowserListModel::~BrowserListModel ()
{
    // The rows are released before the shown node.
    items.removeAll ();
    if (node)
        node->release ();
}

BrowserNode* BrowserListModel::getListedNode (int32 row) const
{
    return row >= 0 && row < items.count () ? static_cast<BrowserNode*> (items.at (row)) : nullptr;
}

bool BrowserListModel::isListed (const BrowserNode* listed) const
{
    return listed && items.indexOf (listed) >= 0;
}

BrowserNode* BrowserListModel::resolveNode (const ItemIndex& item)
{
    // Only kind 0 items resolve: with 5 rows, {0, 3} gives row 3, while {0, 5} or any kind 1 item
    // gives null.
    if (item.kind != 0 || item.value < 0 || item.value >= items.count ())
        return nullptr;
    return getListedNode (static_cast<int32> (item.value));
}

bool BrowserListModel::onItemFocused (const ItemIndex& item)
{
    return browser && browser->focusListedNode (resolveNode (item));
}

void BrowserListModel::setNode (BrowserNode* newNode, Container* nodes)
{
    // Passing the node already shown returns here even with a different container, so callers set
    // null first to force a reread.
    if (newNode == node)
        return;
    // The new node is retained before the old one is released and before the rows are emptied.
    if (newNode)
        newNode->retain ();
    BrowserNode* old = node;
    node = newNode;
    items.removeAll ();
    if (old)
        old->release ();
    if (nodes)
    {
        // Null container entries are skipped; each other entry is handed to collectNode together
        // with the row array.
        for (int32 index = 0; index < nodes->count (); ++index)
            if (Object* listed = nodes->at (index))
                BrowserNode::collectNode (items, listed->asUnknown ());
    }
    else if (node)
        node->getSubNodes (items, BrowserNode::kAllNodes);
    // Announced after every real change of node, even when both the old and new rows are empty.
    signalChanged ();
}

void BrowserListModel::insertNode (BrowserNode* inserted, int32 index)
{
    if (!inserted)
        return;
    inserted->retain ();
    // A negative or too large index appends: with 4 rows, index 7 becomes row 4. If the array
    // refuses the node, the retain is undone. No change is signalled here; Browser::insertNode
    // signals afterwards.
    const bool added = index < 0 || index >= items.count () ? items.add (inserted) : items.insertAt (index, inserted);
    if (!added)
        inserted->release ();
}

bool BrowserListModel::removeNode (BrowserNode* removed)
{
    // The selection is cleared through a kind 1 item holding the node's IUnknown while the node is
    // still a row.
    ItemIndex object {1, reinterpret_cast<intptr_t> (removed ? removed->asUnknown () : nullptr)};
    if (itemView && removed)
        itemView->selectItem (object, false);
    if (removed && items.remove (removed))
    {
        removed->release ();
        signalChanged ();
    }
    // The result is true whether or not the node was listed.
    return true;
}

bool BrowserListModel::rowOf (BrowserNode* listed, ItemIndex& item) const
{
    const int32 row = items.indexOf (listed);
    if (row < 0)
        return false;
    // The row number becomes a kind 0 item, the form resolveNode accepts.
    item = ItemIndex {0, row};
    return true;
}

void BrowserListModel::listedNodes (Container& nodes, int32 flags) const
{
    for (int32 row = 0; row < items.count (); ++row)
    {
        BrowserNode* listed = getListedNode (row);
        // The flags follow the header: 3 all, 1 folders, 2 the others.
        if (!listed->isOfKinds (flags))
            continue;
        listed->retain ();
        if (!nodes.add (listed))
            listed->release ();
    }
}

} // namespace Tyx

/*
 * Serves the browser's node tree to a tree view. Item indexes of kind 1 or 2 resolve to
 * BrowserNodes, and every query is answered by that node. Sub-items come from the list model when
 * it lists the same node, otherwise from the node itself, and are limited to folders unless
 * kShowFiles is set. Focusing an item passes the node, with a multi-selection when there is one,
 * to the list model and then tells the browser.
 */
#include "browser/browser/BrowserTreeModel.h"

#include "browser/browser/Browser.h"
#include "browser/browser/BrowserListModel.h"
#include "browser/nodes/BrowserNode.h"
#include "core/containers/ObjectList.h"
#include "core/containers/UnknownList.h"
#include "tyx/core/containers/IUnknownList.h"
#include "tyx/gui/IItemView.h"
#include "tyx/gui/ITreeItem.h"

namespace Tyx {

BrowserTreeModel::BrowserTreeModel (Browser* browser, BrowserListModel* listModel)
: BrowserModelBase (browser), listModel (listModel)
{
}

BrowserNode* BrowserTreeModel::resolveNode (const ItemIndex& item)
{
    // Any other kind resolves to null, which every query below treats as no item.
    if (item.kind != 1 && item.kind != 2)
        return nullptr;
    return Tyx::unknownCast<BrowserNode> (resolveObject (item));
}

bool BrowserTreeModel::getRootItem (ItemIndex& item)
{
    item.kind = 1;
    // The root item carries the effective root node's IUnknown pointer as its value.
    item.value = reinterpret_cast<intptr_t> (browser->getRootNode ()->asUnknown ());
    return true;
}

bool BrowserTreeModel::isFolderItem (const ItemIndex& item)
{
    BrowserNode* node = resolveNode (item);
    return node && node->isFolder ();
}

bool BrowserTreeModel::hasSubItems (const ItemIndex& item)
{
    BrowserNode* node = resolveNode (item);
    return node && node->hasSubNodes ();
}

bool BrowserTreeModel::canExpandItem (const ItemIndex& item)
{
    BrowserNode* node = resolveNode (item);
    return node && node->canExpand ();
}

bool BrowserTreeModel::getSubItems (IUnknownList& items, const ItemIndex& item)
{
    BrowserNode* node = resolveNode (item);
    if (!node)
        return false;
    // Without kShowFiles the tree shows only folders.
    const int32 kinds = (browser->getOptions () & Browser::kShowFiles) ? BrowserNode::kAllNodes : BrowserNode::kFolderNodes;
    ObjectList nodes;
    nodes.setOwnsObjects (true);
    // the list already holds what the node has: the tree shows exactly that
    if (listModel && listModel->getNode () == node)
        listModel->listedNodes (nodes, kinds);
    else
        node->getSubNodes (nodes, kinds);
    for (int32 index = 0; index < nodes.count (); ++index)
        items.add (nodes.at (index)->asUnknown (), true);
    return true;
}

bool BrowserTreeModel::onItemFocused (const ItemIndex& item)
{
    BrowserNode* node = resolveNode (item);
    // Focusing no node clears the list and reports a null focus to the browser.
    if (!node)
    {
        if (listModel)
            listModel->setNode (nullptr);
        browser->onNodeFocused (nullptr);
        return true;
    }
    ObjectList selection;
    selection.setOwnsObjects (true);
    bool several = false;
    // For kind 2 the value is a tree item. When it reports selected items, their nodes fill the
    // selection, and the node's kOtherNodes sub-nodes are added when the tree hides files.
    if (item.kind == 2)
    {
        UnknownPtr<ITreeItem> treeItem (reinterpret_cast<IUnknown*> (static_cast<intptr_t> (item.value)));
        auto selectedItems = makeAuto<UnknownList> ();
        if (treeItem && selectedItems && treeItem->getSelectedItems (*selectedItems))
        {
            several = true;
            browser->collectNodes (selection, *selectedItems);
            if (!(browser->getOptions () & Browser::kShowFiles))
                node->getSubNodes (selection, BrowserNode::kOtherNodes);
        }
    }
    if (listModel)
        listModel->setNode (node, several ? &selection : nullptr);
    browser->onNodeFocused (node);
    return true;
}

} // namespace Tyx

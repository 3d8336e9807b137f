#pragma once

#include "browser/browser/BrowserModelBase.h"
#include "core/containers/ObjectArray.h"

namespace Tyx {

class Container;

/// The list view's model: a flat list of nodes, normally the sub nodes of the focused node.
class BrowserListModel : public BrowserModelBase
{
public:
    explicit BrowserListModel (Browser* browser);
    ~BrowserListModel () override;

    BrowserNode* resolveNode (const ItemIndex& item) override;  ///< rows only

    // IItemModel
    int32 countItems () override { return items.count (); }
    bool onItemFocused (const ItemIndex& item) override;

    /// Shows the node: the given nodes when a container is given, else all its sub nodes. Setting the node
    /// shown already changes nothing (set null first to reread).
    void setNode (BrowserNode* node, Container* nodes = nullptr);
    BrowserNode* getNode () const { return node; }
    /// Retains the node and inserts it at the index (negative: at the end).
    void insertNode (BrowserNode* node, int32 index);
    /// Takes the node out of the list; announces "changed" when it was there.
    bool removeNode (BrowserNode* node);
    /// The row item of a listed node; false when it is not listed.
    bool rowOf (BrowserNode* node, ItemIndex& item) const;
    /// Adds the listed nodes (retained): flags 3 all, else 1 folders, 2 the others.
    void listedNodes (Container& nodes, int32 flags) const;
    bool isListed (const BrowserNode* node) const;
    BrowserNode* getListedNode (int32 row) const;

private:
    BrowserNode* node = nullptr;    ///< retained
    ObjectArray items;              ///< owns the nodes
};

} // namespace Tyx

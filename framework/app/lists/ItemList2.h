#pragma once

#include "app/lists/ItemList.h"

namespace Tyx {

class ListFolderItem;
class ListItem2;

/// A hierarchical item list: its items array is the tree as shown (top-level items and, below each expanded
/// folder whose ancestors are expanded, its children). It owns the top-level items; folders own their children.
/// It announces "itemAdded", "itemRemoved" and "visibleChanged" with the item.
class ItemList2 : public ItemList
{
    TYX_DECLARE_CLASS (ItemList2, ItemList)

public:
    ItemList2 () = default;
    ~ItemList2 () override;         ///< the shown children leave first: their folders own them

    /// A top-level item leaves with its shown children; a shown child goes through its folder.
    void removeItem (ListItem* item) override;
    void onItemsMoved (IUnknownList* items, IUnknown* after) override;     ///< folders follow the new order

    /// Appends a top-level item, taking over the caller's reference; a folder brings in its shown children.
    virtual void addItem (ListItem2* item);
    virtual void onItemAdded (ListItem* item);              ///< signals "itemAdded"
    virtual void onItemRemoved (ListItem* item);            ///< signals "itemRemoved"
    virtual void onItemVisibilityChanged (ListItem* item);  ///< signals "visibleChanged" for a shown item

    /// The first item the recognizer accepts, searching the shown items and every folder's children on the way.
    ListItem* findItemDeep (IRecognizer* recognizer);

    /// Puts a child of the folder into the items array in tree order and announces it.
    void insertChild (ListFolderItem* folder, ListItem2* item);
    /// Takes a shown child out of the items array (a selected one clears the selection first) and announces it;
    /// its reference stays with its folder.
    void takeOutChild (ListItem2* item);
};

} // namespace Tyx

#pragma once

#include "tyx/app/models/IItemModel.h"

namespace Tyx {

/// Every item-model operation with a harmless answer: no items, nothing removed, inserted, opened or drawn,
/// every item selectable and expandable. The view link (attachView, detachView) and IUnknown are left to the
/// class that embeds it (see ItemViewObserver).
class AbstractItemModel : public IItemModel
{
public:
    // IItemModel
    int32 countItems () override { return 0; }
    bool getRootItem (ItemIndex&) override { return false; }
    bool isFolderItem (const ItemIndex&) override { return false; }
    bool hasSubItems (const ItemIndex&) override { return false; }
    bool canExpandItem (const ItemIndex&) override { return true; }
    bool getSubItems (IUnknownList&, const ItemIndex&) override { return false; }
    int32 getItemAux (const ItemIndex&) override { return 0; }
    bool getItemTitle (String&, const ItemIndex&) override { return false; }
    bool getItemName (String&, const ItemIndex&) override { return false; }
    IImage* getItemIcon (const ItemIndex&) override { return nullptr; }
    bool getItemDetail (Variant&, const ItemIndex&, int32) override { return false; }
    bool canSelectItem (const ItemIndex&) override { return true; }
    bool onItemFocused (const ItemIndex&) override { return false; }
    bool openItem (const ItemIndex&) override { return false; }
    bool canRemoveItem (const ItemIndex&) override { return false; }
    bool removeItem (const ItemIndex&) override { return false; }
    bool canInsertData (const ItemIndex&, IUnknown*) override { return false; }
    bool insertData (const ItemIndex&, IUnknown*) override { return false; }
    bool onItemDetailClicked (const ItemIndex&, int32, const ItemClickInfo&) override { return false; }
    bool drawItemDetail (const ItemIndex&, int32, const ItemDrawInfo&) override { return false; }
    bool drawItemIcon (const ItemIndex&, const ItemDrawInfo&) override { return false; }
    bool getColumns (IColumnHeaderList&) override { return false; }
    bool getSortColumn (String&, bool&) override { return false; }
    /// Kind 1: the object itself; kind 2: the tree item's object; retained. Null for other kinds.
    IUnknown* getItemObject (const ItemIndex& item) override;
    bool appendItemMenu (IMenu&, const ItemIndex&, IUnknownList*) override { return false; }
    bool interpretItemCommand (const CommandMsg&, const ItemIndex&, IUnknownList*) override { return false; }

    /// The object an item index of kind 1 or 2 stands for (borrowed), or null.
    static IUnknown* resolveObject (const ItemIndex& item);
};

} // namespace Tyx

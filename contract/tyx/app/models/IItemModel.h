#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IColumnHeaderList;
class IImage;
class IItemView;
class IMenu;
class IUnknownList;
class String;
class Variant;
struct CommandMsg;
struct ItemClickInfo;
struct ItemDrawInfo;
struct ItemIndex;

/// What a list or tree view of the GUI module shows: the view asks its model for items, titles, icons, columns
/// and cell drawing, and reports focus, opening, clicks and drops back to it. Items are addressed by an
/// ItemIndex (the GUI module's record); out arguments come first.
class IItemModel : public IUnknown
{
public:
    virtual void attachView (IItemView* view) = 0;  ///< the view now shows this model
    virtual void detachView (IItemView* view) = 0;  ///< the view no longer does
    virtual int32 countItems () = 0;                ///< rows of a flat list
    virtual bool getRootItem (ItemIndex& item) = 0; ///< the top of a tree
    virtual bool isFolderItem (const ItemIndex& item) = 0;
    virtual bool hasSubItems (const ItemIndex& item) = 0;
    virtual bool canExpandItem (const ItemIndex& item) = 0;
    virtual bool getSubItems (IUnknownList& items, const ItemIndex& item) = 0; ///< adds the children's objects
    virtual int32 getItemAux (const ItemIndex& item) = 0; ///< a number the view keeps with the item
    virtual bool getItemTitle (String& title, const ItemIndex& item) = 0;
    virtual bool getItemName (String& name, const ItemIndex& item) = 0;
    virtual IImage* getItemIcon (const ItemIndex& item) = 0; ///< borrowed
    virtual bool getItemDetail (Variant& value, const ItemIndex& item, int32 column) = 0;
    virtual bool canSelectItem (const ItemIndex& item) = 0;
    virtual bool onItemFocused (const ItemIndex& item) = 0;
    virtual bool openItem (const ItemIndex& item) = 0;
    virtual bool canRemoveItem (const ItemIndex& item) = 0;
    virtual bool removeItem (const ItemIndex& item) = 0;
    virtual bool canInsertData (const ItemIndex& item, IUnknown* data) = 0;
    virtual bool insertData (const ItemIndex& item, IUnknown* data) = 0;
    virtual bool onItemDetailClicked (const ItemIndex& item, int32 column, const ItemClickInfo& click) = 0;
    virtual bool drawItemDetail (const ItemIndex& item, int32 column, const ItemDrawInfo& info) = 0;
    virtual bool drawItemIcon (const ItemIndex& item, const ItemDrawInfo& info) = 0;
    virtual bool getColumns (IColumnHeaderList& columns) = 0; ///< fills the view's column list
    virtual bool getSortColumn (String& columnID, bool& descending) = 0;
    virtual IUnknown* getItemObject (const ItemIndex& item) = 0; ///< retained for the caller; null when none
    virtual bool appendItemMenu (IMenu& menu, const ItemIndex& item, IUnknownList* selection) = 0;
    virtual bool interpretItemCommand (const CommandMsg& command, const ItemIndex& item, IUnknownList* selection) = 0;

    static constexpr UIDBytes iid = uidFromText ("{9b0f5c52-3c1e-4c47-9a5e-2d8e6f1b7a40}");
};

} // namespace Tyx

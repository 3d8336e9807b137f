#pragma once

#include "app/lists/IDragItemCollector.h"
#include "app/lists/IItemList.h"
#include "core/containers/ObjectArray.h"

#include <vector>

namespace Tyx {

class ListItem;
class ListItemComponent;

/// An ordered list of ListItems with a selection kept in the items' components, and a reorder operation. The
/// owner (a subclass in practice) appends the items; the list holds one reference to each.
class ItemList : public Object, public IItemList
{
    TYX_DECLARE_CLASS (ItemList, Object)

public:
    /// Bits of the drag options.
    enum DragOptions : int32
    {
        kDragReorder = 0x1,         ///< items may be reordered by dragging them inside the list (effect 4)
        kDragInsertBefore = 0x2,    ///< dropped data may be inserted with effect 1
        kDragInsertAfter = 0x4      ///< dropped data may be inserted with effect 2
    };

    ItemList ();
    ~ItemList () override;          ///< announces "destroyed" at once, then releases every item

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;   ///< IItemList, else the object's answer
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    Object* clone () const override;    ///< clones of the items and the same drag options

    // IItemList
    int32 countItems () override { return items.count (); }
    IListItem* getItem (int32 index) override;
    IListItem* findItem (IRecognizer* recognizer) override;
    int32 indexOf (IUnknown* item) override;
    int32 countSelected () override;
    void select (IUnknown* item, bool state, bool exclusive) override;     ///< non-items count as null
    void moveItems (IUnknownList* items, IUnknown* after) override;

    /// Takes the item out (a selected one first clears the whole selection) and releases it; null does nothing.
    virtual void removeItem (ListItem* item);
    virtual bool canSelect (ListItem* item);        ///< every item by default
    /// Sets the item's selection (null: none), first clearing every other item when exclusive; then signals
    /// "selectionChanged" with the item, whether or not anything changed.
    virtual void select (ListItem* item, bool state, bool exclusive);
    /// Hands the item's components to the collector (every selected one when the item is selected), then
    /// releases the collector.
    virtual void collectDragItems (ListItem* item, AutoPtr<IDragItemCollector> collector);
    /// Inserts dropped data behind the item (null: at the front); false: nothing inserted, by default.
    virtual bool insertItems (IUnknown* data, ListItem* after, bool flag);
    virtual void onItemsMoved (IUnknownList* items, IUnknown* after);     ///< before "orderChanged"; nothing

    /// Appends an item, taking over the caller's reference; no message, the selection is untouched.
    bool appendItem (ListItem* item);
    ListItem* at (int32 index) const;                           ///< borrowed; null outside 0..count-1
    ListItem* findItemByComponent (const ListItemComponent* component) const;     ///< or null
    int32 indexOfComponent (const ListItemComponent* component) const;            ///< or -1
    bool canSelectAt (int32 index);                             ///< false outside the list
    ListItem* getSelectedItem (int32 n) const;                  ///< the n-th selected item from 0, or null
    Iterator* newIterator () const { return items.newIterator (); }   ///< a new iterator over the items

    int32 getDragOptions () const { return dragOptions; }
    void setDragOptions (int32 options) { dragOptions = options; }

protected:
    ObjectArray items;              ///< the items in display order; their references are released by hand
    int32 dragOptions = 0;

    /// The items as they are now, each retained: a call out may change the list.
    std::vector<AutoPtr<ListItem>> snapshot () const;
    /// The list item behind any of its interfaces, when it is an item of this list; else null.
    ListItem* resolve (IUnknown* item) const;
    /// Takes the item out of the items array without touching its reference; false when it was not there.
    bool takeOut (ListItem* item);
    void signalMessage (const char* id, const Variant& a1);
    void signalMessage (const char* id, const Variant& a1, const Variant& a2);
};

} // namespace Tyx

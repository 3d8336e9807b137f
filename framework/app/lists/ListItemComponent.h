#pragma once

#include "app/components/Component.h"
#include "app/lists/IDragItemCollector.h"

namespace Tyx {

class ItemList;
class ListItem;

/// The component behind one ListItem: its toggle "selected" is the item's selection, so a control bound to it
/// shows and changes the selection; it knows the list it belongs to. Item views use it as their controller.
class ListItemComponent : public Component
{
    TYX_DECLARE_CLASS (ListItemComponent, Component)

public:
    static constexpr int32 kSelectedTag = 0x53656C65;  ///< 'Sele'

    explicit ListItemComponent (const String& name = String ());   ///< no list; adds "selected"
    ListItemComponent (const ListItemComponent& other);             ///< the component copy, the same list

    Object* clone () const override;
    int32 compare (const Object& other) const override;     ///< by list item when both have one

    // IParamObserver
    tresult paramChanged (IParameter* parameter) override;  ///< "selected" with notification selects; kResultTrue

    virtual ListItem* getListItem () const;                 ///< the list's item for getItemComponent, or null
    virtual ListItemComponent* getItemComponent () { return this; }    ///< what the list finds the item by
    virtual void onItemListChanged (bool attached);         ///< the hook of setItemList; nothing here

    /// Attaches to the list when none is set; with a list set, detaches (the new value is not stored).
    void setItemList (ItemList* list);
    ItemList* getItemList () const { return itemList; }
    /// Hands the collector to the list's collectDragItems for this item; released at once without a list.
    void collectDragItems (AutoPtr<IDragItemCollector> collector);

protected:
    ItemList* itemList = nullptr;   ///< not retained
};

} // namespace Tyx

#pragma once

#include "app/lists/IListItem.h"
#include "core/objects/Object.h"
#include "tyx/strings/CString.h"

namespace Tyx {

class ItemList;
class ListItemComponent;

/// One entry of an ItemList. Its component is the only place where the item's selection is kept: the
/// component's toggle "selected" holds it.
class ListItem : public Object, public IListItem
{
    TYX_DECLARE_CLASS (ListItem, Object)

public:
    explicit ListItem (ItemList* owner = nullptr);     ///< the owning list is not retained and never changes
    ListItem (const ListItem& other);                   ///< the same list, component (its own reference) and hidden word
    /// Detaches the component from its list when the component still stands for this item, then releases it.
    ~ListItem () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;   ///< IListItem, else the object's answer
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    Object* clone () const override;

    virtual ListItemComponent* getComponent () const { return component; }     ///< borrowed; or null
    /// The component's UID as 32 hex digits; false without a component or with a null UID.
    virtual bool getUIDString (MutableCString& text) const;

    // IListItem
    bool isSelected () override;                    ///< the component's "selected" is on; false without one
    void setSelected (bool state) override;         ///< without telling the component; nothing without one
    IItemList* getItemList () override;
    IUnknown* getController () override;           ///< the component, borrowed

    /// Sets the component, taking over the caller's reference (the previous one is released).
    void setComponent (ListItemComponent* newComponent);
    ItemList* getOwner () const { return owner; }  ///< the owning list, or null
    /// The list ends while this item may live on: the item and its component (when it belongs to that list)
    /// let go of it.
    virtual void leaveList (ItemList* list);
    int32 getHidden () const { return hidden; }    ///< non-zero: hidden
    void setHidden (int32 value) { hidden = value; }

protected:
    ItemList* owner;
    ListItemComponent* component = nullptr;     ///< one reference held
    int32 hidden = 0;
};

} // namespace Tyx

/*
 * Keeps one entry of an item list together with the component that stands for it in the user
 * interface. The item holds one reference to its component; the component's "selected" parameter
 * is where the item's selection lives, and isSelected and setSelected only read and write that
 * parameter. Several items can share one component through copies. Teardown therefore detaches the
 * component from its list only when the component still resolves to this item, or to none.
 */
#include "app/lists/ListItem.h"

#include "app/lists/ItemList.h"
#include "app/lists/ListItemComponent.h"
#include "core/uid/UID.h"

namespace Tyx {

// Hidden: the owner of a list makes its items.
TYX_DEFINE_CLASS_HIDDEN (ListItem, Object);

ListItem::ListItem (ItemList* owner) : owner (owner) {}

ListItem::ListItem (const ListItem& other)
    : Object (other), IListItem (), owner (other.owner), component (other.component), hidden (other.hidden)
{
    // The copy shares the same component, so it takes its own reference, which its destructor
    // later gives back.
    if (component)
        component->retain ();
}

ListItem::~ListItem ()
{
    if (!component)
        return;
    // A clone shares the component of an item that is still in the list: it must not cut that item loose.
    ListItem* standing = component->getListItem ();
    if (standing == this || standing == nullptr)
        component->setItemList (nullptr);
    component->release ();
}

tresult ListItem::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IListItem> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

Object* ListItem::clone () const
{
    return new ListItem (*this);
}

bool ListItem::getUIDString (MutableCString& text) const
{
    if (!component)
        return false;
    const UID& uid = component->getUID ();
    if (uid.isNull ())
        return false;
    uid.toCString (text, UID::kPlain);
    return true;
}

bool ListItem::isSelected ()
{
    // Without a component, or without a "selected" parameter on it, the item counts as not
    // selected.
    IParameter* selected = component ? component->findParameterByTag (ListItemComponent::kSelectedTag) : nullptr;
    int32 value = 0;
    return selected && selected->getValue ().toInt32 (value) && value != 0;
}

void ListItem::setSelected (bool state)
{
    if (IParameter* selected = component ? component->findParameterByTag (ListItemComponent::kSelectedTag) : nullptr)
        selected->setValue (Variant (int32 (state ? 1 : 0)), false);
}

IItemList* ListItem::getItemList ()
{
    return owner;
}

void ListItem::leaveList (ItemList* list)
{
    if (owner == list)
        owner = nullptr;
    if (component && component->getItemList () == list)
        component->setItemList (nullptr);
}

IUnknown* ListItem::getController ()
{
    return component ? component->asUnknown () : nullptr;
}

void ListItem::setComponent (ListItemComponent* newComponent)
{
    if (component == newComponent)
    {
        // The same pointer again means we would hold two references, so the caller's extra one is
        // dropped.
        if (newComponent)
            newComponent->release ();   // the caller's reference is ours, and we hold one already
        return;
    }
    ListItemComponent* old = component;
    // The new component is stored before the old one is released, so anything the release triggers
    // already sees the new one.
    component = newComponent;
    if (old)
        old->release ();
}

} // namespace Tyx

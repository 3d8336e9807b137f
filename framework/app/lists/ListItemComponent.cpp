/*
 * Provides the component behind a list item: its "selected" parameter mirrors the item's selection
 * and pushes user changes to the owning list. The component stores the list it belongs to without
 * retaining it. It finds its item by asking that list for the item whose component matches
 * getItemComponent. Attaching and detaching go through setItemList, which calls the
 * onItemListChanged hook.
 */
#include "app/lists/ListItemComponent.h"

#include "app/lists/ItemList.h"
#include "app/lists/ListItem.h"

namespace Tyx {

// Hidden: the owner of a list makes the components of its items.
TYX_DEFINE_CLASS_HIDDEN (ListItemComponent, Component);

ListItemComponent::ListItemComponent (const String& name) : Component (name)
{
    // This parameter is what isSelected and setSelected of the item read and write.
    parameters.addParam (CString ("selected"), kSelectedTag);
}

ListItemComponent::ListItemComponent (const ListItemComponent& other) : Component (other), itemList (other.itemList) {}

Object* ListItemComponent::clone () const
{
    return new ListItemComponent (*this);
}

int32 ListItemComponent::compare (const Object& other) const
{
    // Two components are ordered like their items when both can find one, and otherwise fall back
    // to the component order.
    if (auto* otherComponent = Tyx::unknownCast<ListItemComponent> (const_cast<Object&> (other).asUnknown ()))
    {
        ListItem* mine = getListItem ();
        ListItem* theirs = otherComponent->getListItem ();
        if (mine && theirs)
            return mine->compare (*theirs);
    }
    return Component::compare (other);
}

tresult ListItemComponent::paramChanged (IParameter* parameter)
{
    // Only changes to "selected" while attached to a list reach the list; everything else is
    // accepted and ignored.
    if (!parameter || parameter->getTag () != kSelectedTag || !itemList)
        return kResultTrue;
    int32 value = 0;
    const bool state = parameter->getValue ().toInt32 (value) && value != 0;
    AutoPtr<ItemList> list;
    // The list is retained for the call, so select can run to its end even if it drops the last
    // other reference.
    list.share (itemList);
    list->select (getListItem (), state, true);
    return kResultTrue;
}

ListItem* ListItemComponent::getListItem () const
{
    if (!itemList)
        return nullptr;
    // The lookup key is whatever getItemComponent returns, so a subclass can have the list find
    // the item by another component.
    return itemList->findItemByComponent (const_cast<ListItemComponent*> (this)->getItemComponent ());
}

void ListItemComponent::onItemListChanged (bool) {}

void ListItemComponent::setItemList (ItemList* list)
{
    if (list == itemList)
        return;
    if (!itemList)
    {
        itemList = list;
        onItemListChanged (true);
        return;
    }
    // The hook runs before the pointer is cleared, so it can still reach the list it is leaving.
    onItemListChanged (false);
    itemList = nullptr;
}

void ListItemComponent::collectDragItems (AutoPtr<IDragItemCollector> collector)
{
    if (!itemList || !collector)
        return;
    itemList->collectDragItems (getListItem (), std::move (collector));
}

} // namespace Tyx

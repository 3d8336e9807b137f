/*
 * Keeps the items as owned pointers in a vector and builds selection, reordering, removal and drag
 * collection on top of it; each change of selection or order is signalled to observers. Methods
 * that call out of the list walk a snapshot of retained items, so a callback that changes the list
 * cannot free what is being walked. resolve accepts an incoming object only while it is still an
 * item of this list. appendItem takes over the reference it is given, and the caller of takeOut
 * releases it.
 */
#include "app/lists/ItemList.h"

#include "app/lists/IRecognizer.h"
#include "app/lists/ListItem.h"
#include "app/lists/ListItemComponent.h"
#include "core/containers/UnknownList.h"
#include "core/objects/Message.h"

#include <algorithm>

namespace Tyx {

// Hidden: lists are made by their owners.
TYX_DEFINE_CLASS_HIDDEN (ItemList, Object);

ItemList::ItemList () : items (10) {}

ItemList::~ItemList ()
{
    // Observers that keep a pointer to the list (a synchroniser) let go of it now.
    AutoPtr<Message> destroyed = makeAuto<Message> (kDestroyed);
    signal (*destroyed);
    // Emptied first: an item's destructor asks its component for its list item, which must not find a freed one.
    std::vector<ListItem*> held;
    for (Object* object : items)
        held.push_back (static_cast<ListItem*> (object));
    items.removeAll ();
    // Whatever still holds an item or a component after this must not reach the freed list through them.
    for (ListItem* item : held)
        item->leaveList (this);
    // The list's own reference to each item is dropped last, after every item has been told to
    // leave.
    for (ListItem* item : held)
        item->release ();
    detachSignals ();
}

tresult ItemList::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IItemList> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

Object* ItemList::clone () const
{
    // An item whose clone fails is skipped, and one that cannot be added is released, so the copy
    // owns exactly the items it keeps.
    auto* copy = new ItemList;
    copy->items.setGrowStep (5);
    for (Object* object : items)
        if (Object* item = object->clone ())
            if (!copy->items.add (item))
                item->release ();
    copy->dragOptions = dragOptions;
    return copy;
}

IListItem* ItemList::getItem (int32 index)
{
    // The pointer carries no reference and stays valid only while the item remains in the list.
    return at (index);
}

IListItem* ItemList::findItem (IRecognizer* recognizer)
{
    if (!recognizer)
        return nullptr;
    // Walks retained items, because the recognizer may change the list during its call.
    for (const auto& item : snapshot ())
        if (recognizer->recognize (item->asUnknown ()))
            return resolve (item->asUnknown ());    // still an item of this list after the call out
    return nullptr;
}

int32 ItemList::indexOf (IUnknown* item)
{
    auto* listItem = Tyx::unknownCast<ListItem> (item);
    // A ListItem that belongs to another list still gets -1 from the vector search.
    return listItem ? items.indexOf (listItem) : -1;
}

int32 ItemList::countSelected ()
{
    // Reading the selection calls nothing out, so the items need no holding reference while counted.
    int32 selected = 0;
    for (Object* object : items)
        if (static_cast<ListItem*> (object)->isSelected ())
            selected++;
    return selected;
}

void ItemList::select (IUnknown* item, bool state, bool exclusive)
{
    // An argument that is not a ListItem casts to null, which clears every selection when
    // exclusive and signals null.
    select (Tyx::unknownCast<ListItem> (item), state, exclusive);
}

void ItemList::select (ListItem* item, bool state, bool exclusive)
{
    // Holds the item while the other items' setSelected calls run.
    AutoPtr<ListItem> keep;
    keep.share (item);
    // The walk runs on a snapshot and also runs for a null item, so it clears the whole selection.
    if (exclusive)
        for (const auto& other : snapshot ())
            if (other != item)
                other->setSelected (false);
    if (item)
        item->setSelected (state);
    // Signalled even when no state changed.
    signalMessage ("selectionChanged", Variant (item ? item->asUnknown () : nullptr));
}

void ItemList::moveItems (IUnknownList* moved, IUnknown* after)
{
    // A null list moves nothing and signals nothing.
    if (!moved)
        return;
    // Only items of this list, each once: anything else would be appended without a reference of its own and
    // released twice later.
    std::vector<ListItem*> movedItems;
    AutoPtr<IUnknownIterator> iterator = adopt (moved->createIterator ());
    while (iterator && !iterator->done ())
    {
        ListItem* item = resolve (iterator->nextUnknown ());
        // Duplicates are dropped, so each item appears once in the new order.
        if (item && std::find (movedItems.begin (), movedItems.end (), item) == movedItems.end ())
            movedItems.push_back (item);
    }
    auto isMoved = [&] (Object* object) {
        return std::find (movedItems.begin (), movedItems.end (), object) != movedItems.end ();
    };
    // An `after` that is not a ListItem casts to null, which moves the items to the front.
    ListItem* afterItem = Tyx::unknownCast<ListItem> (after);

    // Example: old A B C D, moved D then B, after A. The walk takes A and stops, D B are inserted,
    // and the rest adds C, giving A D B C.
    std::vector<Object*> old (items.begin (), items.end ());
    std::vector<Object*> order;
    order.reserve (old.size ());
    size_t rest = 0;
    if (afterItem)
    {
        // Up to and including `after`; when it is no item of this list, the walk takes everything.
        for (; rest < old.size (); rest++)
        {
            Object* item = old[rest];
            if (!isMoved (item))
                order.push_back (item);
            if (item == afterItem)
            {
                rest++;
                break;
            }
        }
    }
    order.insert (order.end (), movedItems.begin (), movedItems.end ());
    for (; rest < old.size (); rest++)
        if (!isMoved (old[rest]))
            order.push_back (old[rest]);

    // The same pointers go back in the new order, so the list's references pass over unchanged.
    items.removeAll ();
    for (Object* item : order)
        static_cast<void> (items.add (item));   // the capacity was there a moment ago

    // The hook runs before observers hear "orderChanged", and the signal carries the caller's
    // list, not the filtered one.
    onItemsMoved (moved, after);
    signalMessage ("orderChanged", Variant (static_cast<IUnknown*> (moved)), Variant (after));
}

void ItemList::removeItem (ListItem* item)
{
    if (!item)
        return;
    AutoPtr<ListItem> keep;
    keep.share (item);
    // A selected item first clears the whole selection, which signals "selectionChanged" with
    // null.
    if (item->isSelected ())
        select (static_cast<ListItem*> (nullptr), true, true);
    // The list's reference is dropped only when the item was in the list; keep holds the item
    // until the return.
    if (takeOut (item))
        item->release ();
}

bool ItemList::canSelect (ListItem* item)
{
    // Only null is refused here.
    return item != nullptr;
}

void ItemList::collectDragItems (ListItem* item, AutoPtr<IDragItemCollector> collector)
{
    if (!collector)
        return;
    collector->begin ();
    int32 count = 0;
    // Dragging a selected item carries the whole selection, and an unselected item carries only
    // itself. A null item adds nothing but still gets begin, setMultiple (false) and finish.
    if (item && item->isSelected ())
    {
        for (const auto& selected : snapshot ())
            if (selected->isSelected ())
            {
                collector->addItem (selected->getController ());
                count++;
            }
    }
    else if (item)
        collector->addItem (item->getController ());
    // count stays 0 for a single unselected item, so that drag gives false; three selected items
    // give true.
    collector->setMultiple (count > 1);
    collector->finish ();
}

bool ItemList::insertItems (IUnknown*, ListItem*, bool)
{
    // Inserting is refused here.
    return false;
}

void ItemList::onItemsMoved (IUnknownList*, IUnknown*) {}

bool ItemList::appendItem (ListItem* item)
{
    if (!item)
        return false;
    // On failure the reference passed in is released, so the caller gives up its reference in
    // either case.
    if (items.add (item))
        return true;
    item->release ();
    return false;
}

ListItem* ItemList::at (int32 index) const
{
    return static_cast<ListItem*> (items.at (index));
}

ListItem* ItemList::findItemByComponent (const ListItemComponent* component) const
{
    if (!component)
        return nullptr;
    // A linear search that returns the first item whose component matches.
    for (Object* object : items)
        if (static_cast<ListItem*> (object)->getComponent () == component)
            return static_cast<ListItem*> (object);
    return nullptr;
}

int32 ItemList::indexOfComponent (const ListItemComponent* component) const
{
    ListItem* item = findItemByComponent (component);
    return item ? items.indexOf (item) : -1;
}

bool ItemList::canSelectAt (int32 index)
{
    ListItem* item = at (index);
    return item && canSelect (item);
}

ListItem* ItemList::getSelectedItem (int32 n) const
{
    for (Object* object : items)
    {
        auto* item = static_cast<ListItem*> (object);
        // n counts only selected items: an n of 1 returns the second selected item in list order.
        if (item->isSelected () && n-- == 0)
            return item;
    }
    return nullptr;
}

std::vector<AutoPtr<ListItem>> ItemList::snapshot () const
{
    std::vector<AutoPtr<ListItem>> held;
    held.reserve (size_t (items.count ()));
    // Each pointer is retained, so an item outlives its removal from the list until the snapshot
    // is gone.
    for (Object* object : items)
        held.push_back (AutoPtr<ListItem> ().share (static_cast<ListItem*> (object)));
    return held;
}

ListItem* ItemList::resolve (IUnknown* item) const
{
    auto* listItem = Tyx::unknownCast<ListItem> (item);
    // Null for anything that is not a ListItem now held by this list.
    return listItem && items.indexOf (listItem) >= 0 ? listItem : nullptr;
}

bool ItemList::takeOut (ListItem* item)
{
    const int32 index = items.indexOf (item);
    // removeItem releases the reference after this, so the pointer leaves through the plain vector
    // removal.
    return index >= 0 && items.Vector<Object*>::removeAt (index);
}

void ItemList::signalMessage (const char* id, const Variant& a1)
{
    AutoPtr<Message> message = makeAuto<Message> (CString (id), a1);
    signal (*message);
}

void ItemList::signalMessage (const char* id, const Variant& a1, const Variant& a2)
{
    AutoPtr<Message> message = makeAuto<Message> (CString (id), a1, a2);
    signal (*message);
}

} // namespace Tyx

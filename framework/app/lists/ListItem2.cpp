/*
 * Adds tree structure to a list item: a parent folder that is not retained, an attached flag, and
 * visibility kept in the inherited hidden word. The tree queries (depth, first or last child,
 * ancestry, nearest matching ancestor) all walk up the parent chain. Attaching and visibility
 * changes are passed on: attaching makes the component signal a property change, so its observers
 * can re-read the tree properties, and a visibility change reaches the owning hierarchical list.
 */
#include "app/lists/ListItem2.h"

#include "app/lists/IRecognizer.h"
#include "app/lists/ItemList2.h"
#include "app/lists/ListFolderItem.h"
#include "app/lists/ListItemComponent.h"
#include "core/objects/Message.h"

namespace Tyx {

// Hidden: the owner of a list makes its items.
TYX_DEFINE_CLASS_HIDDEN (ListItem2, ListItem);

ListItem2::ListItem2 (ItemList* owner) : ListItem (owner) {}

// The clone names the same parent folder, but nothing here adds it to that folder's children.
ListItem2::ListItem2 (const ListItem2& other) : ListItem (other), parent (other.parent), attached (other.attached) {}

Object* ListItem2::clone () const
{
    return new ListItem2 (*this);
}

void ListItem2::announceToComponent ()
{
    if (!component)
        return;
    AutoPtr<Message> message = makeAuto<Message> (kPropertyChanged);
    component->signal (*message);
}

void ListItem2::setAttached (bool state)
{
    attached = state;
    announceToComponent ();
}

bool ListItem2::setVisible (bool state)
{
    if (isVisible () == state)
        return false;
    // Visible is stored as 0 and hidden as 1. The subclass hook runs first and the list hears of
    // the change last.
    hidden = state ? 0 : 1;
    onVisibilityChanged (state);
    if (ItemList2* list = getList ())
        list->onItemVisibilityChanged (this);
    return true;
}

void ListItem2::onVisibilityChanged (bool) {}

int32 ListItem2::getDepth () const
{
    // Counts the folders above the item: an item in a folder that sits in a top-level folder gets
    // 2, and a top-level item gets 0.
    int32 depth = 0;
    for (const ListItem2* folder = parent; folder; folder = folder->getParent ())
        depth++;
    return depth;
}

bool ListItem2::isFirstChild () const
{
    return parent && parent->isFirstChild (this);
}

bool ListItem2::isLastChild () const
{
    return parent && parent->isLastChild (this);
}

bool ListItem2::isDescendantOf (const ListFolderItem* folder) const
{
    for (const ListFolderItem* ancestor = parent; ancestor; ancestor = ancestor->getParent ())
        if (ancestor == folder)
            return true;
    return false;
}

ListFolderItem* ListItem2::findAncestor (IRecognizer* recognizer) const
{
    if (!recognizer)
        return nullptr;
    // Searches from the immediate folder outwards, so the nearest accepted ancestor wins.
    for (ListFolderItem* ancestor = parent; ancestor; ancestor = ancestor->getParent ())
        if (recognizer->recognize (ancestor->asUnknown ()))
            return ancestor;
    return nullptr;
}

ItemList2* ListItem2::getList () const
{
    // A list that is not hierarchical yields null, so setVisible then notifies nobody.
    return owner ? Tyx::unknownCast<ItemList2> (owner->asUnknown ()) : nullptr;
}

} // namespace Tyx

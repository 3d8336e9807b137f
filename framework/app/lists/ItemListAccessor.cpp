/*
 * Gives a snapshot view of an ItemList, filtered by the selection and hidden bits. fill copies the
 * accepted items once, on the first call of any accessor, so the view stays fixed afterwards.
 * listIndexOf maps a position in the view back to the item's index in the list.
 */
#include "app/lists/ItemListAccessor.h"

#include "app/lists/ItemList.h"
#include "app/lists/ListItem.h"

namespace Tyx {

// Hidden and without a factory: an accessor needs its list.
Tyx::MetaClass ItemListAccessor::metaClass (&Object::metaClass, "ItemListAccessor", nullptr, nullptr, true);
Tyx::Object* ItemListAccessor::createNewObject (Tyx::MetaClass&)
{
    // No factory: an accessor cannot be made without a list.
    return nullptr;
}

ItemListAccessor::ItemListAccessor (ItemList* list, int32 filter) : list (list), filter (filter) {}

bool ItemListAccessor::accept (ListItem* item)
{
    if ((filter & kSelectedOnly) && !item->isSelected ())
        return false;
    // Any non-zero hidden value counts as hidden.
    if ((filter & kSkipHidden) && item->getHidden () != 0)
        return false;
    return true;
}

void ItemListAccessor::fill ()
{
    if (filled)
        return;
    // The flag is set before the null check, so a missing list gives an empty view that is never
    // filled again.
    filled = true;
    if (!list)
        return;
    // The full item count is reserved ahead, since the view holds at most that many.
    static_cast<void> (items.resize (list->countItems ()));
    for (int32 i = 0; i < list->countItems (); i++)
        if (ListItem* item = list->at (i); item && accept (item))
            items.add (item);
}

bool ItemListAccessor::isEmpty ()
{
    fill ();
    return items.isEmpty ();
}

int32 ItemListAccessor::count ()
{
    fill ();
    return items.count ();
}

ListItem* ItemListAccessor::at (int32 index)
{
    fill ();
    return static_cast<ListItem*> (items.at (index));
}

int32 ItemListAccessor::indexOf (const Object* object)
{
    fill ();
    return items.indexOf (object);
}

int32 ItemListAccessor::listIndexOf (int32 index)
{
    ListItem* item = at (index);
    // -1 when the position is outside the view or there is no list.
    return item && list ? list->indexOf (item->asUnknown ()) : -1;
}

const ObjectArray& ItemListAccessor::getArray ()
{
    fill ();
    return items;
}

} // namespace Tyx

/*
 * Adds a folder hierarchy to the flat item list: the items array holds only what is shown, and
 * folders keep their own children. Folders call insertChild and takeOutChild as they are attached,
 * detached, expanded or collapsed. addItem and removeItem handle top-level items, whose references
 * the list holds. When items are moved, onItemsMoved re-sorts every affected folder's children so
 * they follow the list order.
 */
#include "app/lists/ItemList2.h"

#include "app/lists/IRecognizer.h"
#include "app/lists/ListFolderItem.h"
#include "app/lists/ListItem2.h"
#include "core/containers/UnknownList.h"
#include "tyx/base/Variant.h"

#include <algorithm>
#include <vector>

namespace Tyx {

// Hidden: lists are made by their owners.
TYX_DEFINE_CLASS_HIDDEN (ItemList2, ItemList);

namespace {

ListItem2* asItem2 (Object* object)
{
    // Null for a null object or for an entry that is not a ListItem2.
    return object ? Tyx::unknownCast<ListItem2> (object->asUnknown ()) : nullptr;
}

} // namespace

ItemList2::~ItemList2 ()
{
    // The list holds references to its top-level items only; the base releases every entry it finds.
    std::vector<Object*> shownChildren;
    // A shown child is recognised by having a parent folder; it is collected first so the array is
    // not changed while it is iterated.
    for (Object* object : items)
        if (ListItem2* item = asItem2 (object); item && item->getParent ())
            shownChildren.push_back (object);
    for (Object* child : shownChildren)
        items.remove (child);
}

void ItemList2::addItem (ListItem2* item)
{
    // Appending comes first: a folder's setAttached inserts its children behind it, which needs
    // the folder to be in the items array already.
    if (!item || !appendItem (item))
        return;
    onItemAdded (item);
    item->setAttached (true);
}

void ItemList2::removeItem (ListItem* item)
{
    if (!item)
        return;
    ListItem2* item2 = asItem2 (item);
    // A shown child belongs to its folder, so removeChild detaches it and takes it out of the
    // array here.
    if (item2 && item2->getParent ())
    {
        item2->getParent ()->removeChild (item2);
        return;
    }
    AutoPtr<ListItem> keep;
    // The item is retained because the steps below call out and then drop the list's own
    // reference.
    keep.share (item);
    // Detaching a folder first takes its shown children out of the array, so they leave before the
    // folder does.
    if (item2)
        item2->setAttached (false);
    if (items.indexOf (item) < 0)
        return;
    if (item->isSelected ())
        select (static_cast<ListItem*> (nullptr), true, true);
    if (!takeOut (item))
        return;
    onItemRemoved (item);
    // Releases the reference the list took over in appendItem; keep then drops the last one held
    // here.
    item->release ();
}

void ItemList2::onItemsMoved (IUnknownList* moved, IUnknown*)
{
    if (!moved)
        return;
    // Each distinct parent folder is collected once and retained, so every folder is re-sorted a
    // single time even when several of its children moved.
    std::vector<AutoPtr<ListFolderItem>> folders;
    AutoPtr<IUnknownIterator> iterator = adopt (moved->createIterator ());
    while (iterator && !iterator->done ())
    {
        auto* item = Tyx::unknownCast<ListItem2> (iterator->nextUnknown ());
        ListFolderItem* folder = item ? item->getParent () : nullptr;
        if (folder && std::none_of (folders.begin (), folders.end (), [folder] (const auto& f) { return f == folder; }))
            folders.push_back (AutoPtr<ListFolderItem> ().share (folder));
    }
    for (const auto& folder : folders)
        folder->sortChildren ();
}

void ItemList2::onItemAdded (ListItem* item)
{
    // A null item is signalled with a null argument.
    signalMessage ("itemAdded", Variant (item ? item->asUnknown () : nullptr));
}

void ItemList2::onItemRemoved (ListItem* item)
{
    signalMessage ("itemRemoved", Variant (item ? item->asUnknown () : nullptr));
}

void ItemList2::onItemVisibilityChanged (ListItem* item)
{
    // Only items in the items array count, so hidden descendants of collapsed folders are never
    // announced.
    if (item && items.indexOf (item) >= 0)
        signalMessage ("visibleChanged", Variant (item->asUnknown ()));
}

ListItem* ItemList2::findItemDeep (IRecognizer* recognizer)
{
    if (!recognizer)
        return nullptr;
    for (const auto& item : snapshot ())
    {
        // resolve returns null if the item left the list during recognize.
        if (recognizer->recognize (item->asUnknown ()))
            return resolve (item->asUnknown ());    // the recogniser may have taken it out
        // Children are searched even when their folder is collapsed, so items that are not shown
        // are found too.
        if (auto* folder = Tyx::unknownCast<ListFolderItem> (item->asUnknown ()))
            if (ListItem2* found = folder->findChild (recognizer, true))
                return found;
    }
    return nullptr;
}

void ItemList2::insertChild (ListFolderItem* folder, ListItem2* item)
{
    // An item that is already shown is not inserted a second time.
    if (!folder || !item || items.indexOf (item) >= 0)
        return;
    const int32 folderIndex = items.indexOf (folder);
    // If the folder is not shown itself, the child goes to the end.
    int32 position = items.count ();
    if (folderIndex >= 0)
    {
        // Behind the nearest earlier sibling that is shown and everything shown below it; else behind the folder.
        position = folderIndex + 1;
        const ObjectArray& siblings = folder->getChildren ();
        // Example: items [F, a, G, g1, g2, X], where F's children are a, G, c and g1, g2 are G's;
        // inserting c finds G at 2, skips g1 and g2, and lands at 5, before X.
        for (int32 s = siblings.indexOf (item) - 1; s >= 0; s--)
        {
            auto* sibling = static_cast<ListItem2*> (siblings.at (s));
            const int32 at = items.indexOf (sibling);
            if (at < 0)
                continue;
            position = at + 1;
            if (auto* siblingFolder = Tyx::unknownCast<ListFolderItem> (sibling->asUnknown ()))
                while (position < items.count () && asItem2 (items.at (position))
                       && asItem2 (items.at (position))->isDescendantOf (siblingFolder))
                    position++;
            break;
        }
    }
    if (!items.insertAt (position, item))
        return;
    onItemAdded (item);
}

void ItemList2::takeOutChild (ListItem2* item)
{
    if (!item || items.indexOf (item) < 0)
        return;
    AutoPtr<ListItem2> keep;
    keep.share (item);
    // Selection is cleared before the item leaves the array.
    if (item->isSelected ())
        select (static_cast<ListItem*> (nullptr), true, true);
    // The item is not released: its folder still holds the reference.
    if (takeOut (item))
        onItemRemoved (item);
}

} // namespace Tyx

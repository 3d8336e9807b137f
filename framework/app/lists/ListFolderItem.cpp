/*
 * Makes a list item hold child items, which it owns. setAttached, addChild, removeChild and
 * setExpanded keep the owning ItemList2's items array in step with what is shown. Children are in
 * the array only while the folder is attached and it and every ancestor are expanded. Insertion
 * works top-down, so a folder is in the array before its children. Removal works bottom-up, so
 * descendants leave first. Loops over the children use retained snapshots, because the calls made
 * during the loop may change the folder.
 */
#include "app/lists/ListFolderItem.h"

#include "app/lists/IRecognizer.h"
#include "app/lists/ItemList2.h"
#include "app/lists/ListItemComponent2.h"
#include "core/objects/Message.h"

#include <algorithm>
#include <vector>

namespace Tyx {

// Hidden: the owner of a list makes its folders.
TYX_DEFINE_CLASS_HIDDEN (ListFolderItem, ListItem2);

namespace {

/// The children as they are now, each retained: a call out may change the folder.
std::vector<AutoPtr<ListItem2>> snapshotOf (const ObjectArray& children)
{
    std::vector<AutoPtr<ListItem2>> held;
    for (Object* child : children)
        held.push_back (AutoPtr<ListItem2> ().share (static_cast<ListItem2*> (child)));
    return held;
}

} // namespace

ListFolderItem::ListFolderItem (ItemList* owner) : ListItem2 (owner), children (10)
{
    children.setOwnsObjects (true);
}

// Copies the expanded state and clones of the children, reparented here. The copy is not attached
// to any list.
ListFolderItem::ListFolderItem (const ListFolderItem& other) : ListItem2 (other), expanded (other.expanded), children (10)
{
    children.setOwnsObjects (true);
    for (Object* child : other.children)
        if (auto* copy = static_cast<ListItem2*> (child->clone ()))
        {
            copy->setParent (this);
            // If a clone cannot be stored, it is released.
            if (!children.add (copy))
                copy->release ();
        }
}

ListFolderItem::~ListFolderItem ()
{
    // Clears the back-pointers, so children that outlive the folder do not point at it.
    for (Object* child : children)
        static_cast<ListItem2*> (child)->setParent (nullptr);
}

void ListFolderItem::leaveList (ItemList* list)
{
    ListItem2::leaveList (list);
    // Every descendant leaves the list, not only the direct children.
    for (Object* child : children)
        static_cast<ListItem2*> (child)->leaveList (list);
}

Object* ListFolderItem::clone () const
{
    return new ListFolderItem (*this);
}

bool ListFolderItem::isExpandedChain () const
{
    // True only if this folder and each ancestor are expanded.
    for (const ListFolderItem* folder = this; folder; folder = folder->getParent ())
        if (!folder->isExpanded ())
            return false;
    return true;
}

bool ListFolderItem::areChildrenShown () const
{
    return attached && isExpandedChain ();
}

void ListFolderItem::setAttached (bool state)
{
    // Whether the children are in the list follows from the folders above, before and after the flag changes.
    const bool shown = isExpandedChain ();
    ListItem2::setAttached (state);
    ItemList2* list = getList ();
    for (const auto& child : snapshotOf (children))
    {
        if (state)
        {
            // Attaching inserts the child before attaching it, so a child folder is already in the
            // array when its own children follow.
            if (shown && list)
                list->insertChild (this, child);
            child->setAttached (true);
        }
        else
        {
            // Detaching works the other way round: the child is detached first, which takes its
            // descendants out, and then it leaves itself.
            child->setAttached (false);
            if (shown && list)
                list->takeOutChild (child);
        }
    }
}

bool ListFolderItem::setVisible (bool state)
{
    // The state is passed to the children only when the folder's own visibility changed.
    if (!ListItem2::setVisible (state))
        return false;
    for (const auto& child : snapshotOf (children))
        child->setVisible (state);
    return true;
}

void ListFolderItem::onExpandedChanged (bool) {}

void ListFolderItem::addChild (ListItem2* item, int32 index)
{
    if (!item)
        return;
    item->setParent (this);
    // An out-of-range index, or a failed insert, falls back to appending. If appending also fails,
    // the caller's reference is dropped.
    if (index < 0 || index > children.count () || !children.insertAt (index, item))
        if (!children.add (item))
        {
            item->setParent (nullptr);
            item->release ();
            return;
        }
    // A detached folder only stores the child; it enters the list when the folder is attached.
    if (!attached)
        return;
    if (areChildrenShown ())
        if (ItemList2* list = getList ())
            list->insertChild (this, item);
    item->setAttached (true);
}

void ListFolderItem::removeChild (ListItem2* item)
{
    if (!item || children.indexOf (item) < 0)
        return;
    AutoPtr<ListItem2> keep;
    keep.share (item);
    if (attached)
    {
        // Whether the child is shown is checked before it is detached, then the child is taken out
        // of the array after its descendants.
        const bool shown = areChildrenShown ();
        item->setAttached (false);
        if (shown)
            if (ItemList2* list = getList ())
                list->takeOutChild (item);
    }
    item->setParent (nullptr);
    // The reference the folder took over in addChild is released here; keep drops the last one.
    if (children.remove (item))
        item->release ();
}

void ListFolderItem::removeAllChildren ()
{
    while (hasChildren ())
        removeChild (getChild (0));
}

void ListFolderItem::takeOutShownChildren ()
{
    ItemList2* list = getList ();
    for (const auto& child : snapshotOf (children))
    {
        // Depth-first: an expanded subfolder's children leave before the subfolder. takeOutChild
        // ignores items that are not shown.
        if (auto* folder = Tyx::unknownCast<ListFolderItem> (child->asUnknown ()); folder && folder->isExpanded ())
            folder->takeOutShownChildren ();
        if (list)
            list->takeOutChild (child);
    }
}

void ListFolderItem::bringInChildren ()
{
    ItemList2* list = getList ();
    for (const auto& child : snapshotOf (children))
    {
        // Each child is inserted before its own children, so insertChild finds the subfolder in
        // the array.
        if (list)
            list->insertChild (this, child);
        if (auto* folder = Tyx::unknownCast<ListFolderItem> (child->asUnknown ()); folder && folder->isExpanded ())
            folder->bringInChildren ();
    }
}

bool ListFolderItem::setExpanded (bool state)
{
    if (expanded == state)
        return false;
    // The folder is retained, because the callbacks and list changes below call out.
    const auto keep = retained (this);
    // Shown children are taken out while the old expanded state still holds. Example: a folder
    // that is attached, with expanded ancestors, going from expanded to collapsed takes its
    // children out here and skips the block after the change.
    if (areChildrenShown ())
    {
        onExpandedChanged (false);
        takeOutShownChildren ();
    }
    expanded = state;
    if (component)
    {
        // The component's expanded parameter is set to 1 or 0 to match the new state.
        if (IParameter* parameter = component->findParameterByTag (ListItemComponent2::kExpandedTag))
            parameter->setValue (Variant (int32 (state ? 1 : 0)), false);
        announceToComponent ();
    }
    if (areChildrenShown ())
    {
        bringInChildren ();
        onExpandedChanged (true);
    }
    return true;
}

void ListFolderItem::sortChildren ()
{
    ItemList* list = owner;
    if (!list)
        return;
    std::vector<Object*> order (children.begin (), children.end ());
    // Children are ordered by their index in the owning list. The sort is stable, so children with
    // equal indices keep their relative order.
    std::stable_sort (order.begin (), order.end (), [list] (Object* a, Object* b) {
        return list->indexOf (a->asUnknown ()) < list->indexOf (b->asUnknown ());
    });
    for (int32 i = 0; i < int32 (order.size ()); i++)
        children.setAt (i, order[size_t (i)]);
}

ListItem2* ListFolderItem::findChild (IRecognizer* recognizer, bool deep) const
{
    if (!recognizer)
        return nullptr;
    for (const auto& child : snapshotOf (children))
    {
        // A match is returned only if it is still a child after recognize has run; otherwise the
        // result is null.
        if (recognizer->recognize (child->asUnknown ()))    // the recogniser may have taken it out
            return children.indexOf (child.get ()) >= 0 ? child.get () : nullptr;
        // With deep set, the search goes into subfolders whether or not they are expanded.
        if (auto* folder = Tyx::unknownCast<ListFolderItem> (child->asUnknown ()); deep && folder)
            if (ListItem2* found = folder->findChild (recognizer, true))
                return found;
    }
    return nullptr;
}

} // namespace Tyx

/*
 * Extends the item component for hierarchical lists. It answers the read-only tree properties
 * "depth", "isFirst", "isLast" and "canExpand" from the item the list finds for it. Its "expanded"
 * parameter drives setExpanded on a folder item. Other property reads and parameter changes go to
 * the base component, so "selected" keeps working.
 */
#include "app/lists/ListItemComponent2.h"

#include "app/lists/ListFolderItem.h"
#include "tyx/base/Variant.h"

#include <cstring>

namespace Tyx {

// Hidden: the owner of a list makes the components of its items.
TYX_DEFINE_CLASS_HIDDEN (ListItemComponent2, ListItemComponent);

ListItemComponent2::ListItemComponent2 (const String& name) : ListItemComponent (name)
{
    parameters.addParam (CString ("expanded"), kExpandedTag);
}

Object* ListItemComponent2::clone () const
{
    return new ListItemComponent2 (*this);
}

bool ListItemComponent2::getProperty (Variant& value, const MemberID& id)
{
    // Items that are not ListItem2 answer as if there were no item: depth 0 and every flag 0.
    auto* item = Tyx::unknownCast<ListItem2> (getListItem () ? getListItem ()->asUnknown () : nullptr);
    auto* folder = item ? Tyx::unknownCast<ListFolderItem> (item->asUnknown ()) : nullptr;
    // The flags come back as the integers 1 and 0.
    auto answer = [&value] (bool state) { value = Variant (int32 (state ? 1 : 0)); return true; };
    if (std::strcmp (id.name, "depth") == 0)
    {
        value = Variant (int32 (item ? item->getDepth () : 0));
        return true;
    }
    if (std::strcmp (id.name, "isFirst") == 0)
        return answer (item && item->isFirstChild ());
    if (std::strcmp (id.name, "isLast") == 0)
        return answer (item && item->isLastChild ());
    if (std::strcmp (id.name, "canExpand") == 0)
        return answer (folder && folder->hasChildren ());
    return ListItemComponent::getProperty (value, id);
}

tresult ListItemComponent2::paramChanged (IParameter* parameter)
{
    if (!parameter || parameter->getTag () != kExpandedTag)
        return ListItemComponent::paramChanged (parameter);
    ListItem* item = getListItem ();
    auto* folder = item ? Tyx::unknownCast<ListFolderItem> (item->asUnknown ()) : nullptr;
    if (!folder)
        return kResultTrue;
    // An empty folder cannot expand, so the toggle is put back to 0 without notification and the
    // folder's state stays as it is.
    if (!folder->hasChildren ())
    {
        parameter->setValue (Variant (int32 (0)), false);
        return kResultTrue;
    }
    int32 value = 0;
    AutoPtr<ListFolderItem> keep;
    // The folder is retained across setExpanded, so it stays alive even if that call drops other
    // references to it.
    keep.share (folder);
    folder->setExpanded (parameter->getValue ().toInt32 (value) && value != 0);
    return kResultTrue;
}

} // namespace Tyx

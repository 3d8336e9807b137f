/*
 * Turns an item index back into its object: the index value holds an object pointer, returned as
 * is for kind 1 or through its tree item for kind 2.
 */
#include "app/models/AbstractItemModel.h"

#include "tyx/base/Unknown.h"
#include "tyx/gui/IItemView.h"
#include "tyx/gui/ITreeItem.h"

namespace Tyx {

IUnknown* AbstractItemModel::resolveObject (const ItemIndex& item)
{
    auto* object = reinterpret_cast<IUnknown*> (static_cast<intptr_t> (item.value));
    if (!object)
        return nullptr;
    switch (item.kind)
    {
    case 1:
        return object;
    case 2:
        if (UnknownPtr<ITreeItem> treeItem (object); treeItem)
            return treeItem->getObject ();
        return nullptr;
    default:
        return nullptr;
    }
}

IUnknown* AbstractItemModel::getItemObject (const ItemIndex& item)
{
    IUnknown* object = resolveObject (item);
    // Retained here, so the caller owns one reference.
    if (object)
        object->retain ();
    return object;
}

} // namespace Tyx

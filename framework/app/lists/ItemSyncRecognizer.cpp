/*
 * Matches list items that stand for the same thing as the item given: the controller is captured
 * once, and each candidate's controller is compared through the synchroniser's isSameItem.
 */
#include "app/lists/ItemSyncRecognizer.h"

#include "app/lists/IListItem.h"
#include "app/lists/ItemListSynchronizer.h"

namespace Tyx {

ItemSyncRecognizer::ItemSyncRecognizer (ItemListSynchronizer* synchronizer, IListItem* item)
    : synchronizer (synchronizer), controller (item ? item->getController () : nullptr)
{
}

tresult ItemSyncRecognizer::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IRecognizer> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

bool ItemSyncRecognizer::recognize (IUnknown* object)
{
    UnknownPtr<IListItem> item (object);
    // The check goes through the virtual isSameItem, so a synchroniser subclass decides what
    // counts as the same; without a synchroniser, nothing matches.
    return item && synchronizer && synchronizer->isSameItem (controller, item->getController ());
}

} // namespace Tyx

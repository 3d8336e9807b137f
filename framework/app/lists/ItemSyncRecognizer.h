#pragma once

#include "app/lists/IRecognizer.h"
#include "core/objects/Object.h"

namespace Tyx {

class IListItem;
class ItemListSynchronizer;

/// Finds the counterpart of one item in another list: an item whose controller the synchroniser takes for the
/// same.
class ItemSyncRecognizer : public Object, public IRecognizer
{
public:
    /// Neither is retained; the item's controller is looked for (none for a null item).
    ItemSyncRecognizer (ItemListSynchronizer* synchronizer, IListItem* item);

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;   ///< IRecognizer, else the object's answer
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    // IRecognizer
    bool recognize (IUnknown* object) override;     ///< a list item whose controller is the same; else false

private:
    ItemListSynchronizer* synchronizer;
    IUnknown* controller;
};

} // namespace Tyx

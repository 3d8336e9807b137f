#pragma once

#include "core/objects/Object.h"

#include <vector>

namespace Tyx {

class IItemList;
class IListItem;
class IUnknownList;

/// Keeps the selection and the order of several item lists in step: when one list announces
/// "selectionChanged" or "orderChanged" the change is repeated on the others. Items of two lists stand for the
/// same thing when their controllers are the same object.
class ItemListSynchronizer : public Object
{
    TYX_DECLARE_CLASS (ItemListSynchronizer, Object)

public:
    ItemListSynchronizer () = default;
    ItemListSynchronizer (const ItemListSynchronizer& other);  ///< the same entries and busy flags; observes nothing
    ~ItemListSynchronizer () override;                          ///< stops observing every list

    Object* clone () const override;

    // IObserver
    /// Repeats a list's selection and order changes on the others; a list that announces "destroyed" is dropped.
    void notify (ISubject* subject, IMessage& message) override;

    virtual bool isSameItem (IUnknown* controllerA, IUnknown* controllerB);  ///< the same object; false for null
    virtual void syncSelection (IItemList* source, IListItem* item);
    virtual void syncOrder (IItemList* source, IUnknownList* moved, IListItem* after);

    void addList (IItemList* list);         ///< observed from now on, not retained
    void removeList (IItemList* list);      ///< the first entry of the list
    void removeAllLists ();
    int32 countLists () const { return int32 (lists.size ()); }

    /// The item of the list that stands for the same thing as the item (the item itself in its own list); or null.
    IListItem* findCounterpart (IListItem* item, IItemList* list);
    /// The first counterpart in a list other than the item's own, in list order; or null.
    IListItem* findInOtherLists (IListItem* item);

private:
    struct Entry
    {
        IItemList* list;        ///< not retained
        ISubject* subject;      ///< the same list as it is observed; compared only
        bool observed;
    };

    std::vector<Entry> lists;
    bool selectionBusy = false;
    bool orderBusy = false;

    bool isListed (IItemList* list) const;
    void stopObserving (Entry& entry);
};

} // namespace Tyx

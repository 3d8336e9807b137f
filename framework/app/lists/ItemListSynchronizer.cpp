/*
 * Observes several IItemLists and repeats each selection or order change on the others. notify
 * passes "selectionChanged" on to syncSelection and "orderChanged" on to syncOrder. Each sync sets
 * a busy flag, so the signals the other lists send back are ignored. Items are matched through
 * findCounterpart, which compares controllers with an ItemSyncRecognizer. The loops work on copies
 * of the entries and check isListed again, because a call out may remove lists meanwhile.
 */
#include "app/lists/ItemListSynchronizer.h"

#include "app/lists/IItemList.h"
#include "app/lists/IListItem.h"
#include "app/lists/ItemSyncRecognizer.h"
#include "core/containers/UnknownList.h"
#include "core/objects/Message.h"

#include <algorithm>

namespace Tyx {

// Hidden: nothing makes a synchroniser by name.
TYX_DEFINE_CLASS_HIDDEN (ItemListSynchronizer, Object);

namespace {

/// Sets the flag for a scope and clears it on every way out.
class BusyScope
{
public:
    explicit BusyScope (bool& flag) : flag (flag) { flag = true; }
    ~BusyScope () { flag = false; }

private:
    bool& flag;
};

/// Two interface pointers stand for the same object.
bool sameObject (IUnknown* a, IUnknown* b)
{
    if (!a || !b)
        return false;
    UnknownPtr<IUnknown> first (a);
    UnknownPtr<IUnknown> second (b);
    // Compares the IUnknown identity pointers, so two different interfaces of one object count as
    // the same.
    return first.get () == second.get ();
}

} // namespace

ItemListSynchronizer::ItemListSynchronizer (const ItemListSynchronizer& other)
    : Object (other), lists (other.lists), selectionBusy (other.selectionBusy), orderBusy (other.orderBusy)
{
    // The copy never registered as an observer, so it must not remove one later.
    for (Entry& entry : lists)
        entry.observed = false;
}

ItemListSynchronizer::~ItemListSynchronizer ()
{
    removeAllLists ();
    // removeAllLists comes first, so every observed list stops calling this object before its
    // signals are detached.
    detachSignals ();
}

Object* ItemListSynchronizer::clone () const
{
    return new ItemListSynchronizer (*this);
}

void ItemListSynchronizer::addList (IItemList* list)
{
    if (!list)
        return;
    UnknownPtr<ISubject> subject (list);
    // A list without ISubject is still kept, but it is not observed and so never triggers a sync.
    // The same list added twice gives two entries and is observed twice.
    if (subject)
        subject->addObserver (this);
    lists.push_back ({list, subject.get (), subject.get () != nullptr});
}

void ItemListSynchronizer::stopObserving (Entry& entry)
{
    if (entry.observed && entry.subject)
        entry.subject->removeObserver (this);
    entry.observed = false;
}

void ItemListSynchronizer::removeList (IItemList* list)
{
    auto found = std::find_if (lists.begin (), lists.end (), [list] (const Entry& e) { return e.list == list; });
    if (found == lists.end ())
        return;
    // The entry is copied before it is erased, so removeObserver works on a valid value.
    Entry entry = *found;
    lists.erase (found);
    stopObserving (entry);
}

void ItemListSynchronizer::removeAllLists ()
{
    while (!lists.empty ())
    {
        Entry entry = lists.front ();
        lists.erase (lists.begin ());
        stopObserving (entry);
    }
}

bool ItemListSynchronizer::isListed (IItemList* list) const
{
    return std::any_of (lists.begin (), lists.end (), [list] (const Entry& e) { return e.list == list; });
}

bool ItemListSynchronizer::isSameItem (IUnknown* controllerA, IUnknown* controllerB)
{
    return sameObject (controllerA, controllerB);
}

IListItem* ItemListSynchronizer::findCounterpart (IListItem* item, IItemList* list)
{
    if (!item || !list)
        return nullptr;
    // In its own list, an item is its own counterpart.
    if (sameObject (item->getItemList (), list))
        return item;
    auto recognizer = makeAuto<ItemSyncRecognizer> (this, item);
    return list->findItem (recognizer);
}

IListItem* ItemListSynchronizer::findInOtherLists (IListItem* item)
{
    if (!item)
        return nullptr;
    for (const Entry& entry : std::vector<Entry> (lists))
    {
        // Lists removed during an earlier findItem call are skipped.
        if (!isListed (entry.list) || sameObject (entry.list, item->getItemList ()))
            continue;
        if (IListItem* counterpart = findCounterpart (item, entry.list))
            return counterpart;
    }
    return nullptr;
}

void ItemListSynchronizer::notify (ISubject* subject, IMessage& message)
{
    if (isMessage (message, "destroyed"))
    {
        // The list is going: nothing may reach for it any more.
        std::erase_if (lists, [subject] (const Entry& e) { return e.subject == subject; });
        return;
    }
    const bool selection = isMessage (message, "selectionChanged");
    const bool order = isMessage (message, "orderChanged");
    if (!selection && !order)
        return;
    UnknownPtr<IItemList> source (subject);
    if (!source)
        return;
    if (selection)
    {
        // The first argument is the changed item; null when the message carries none.
        UnknownPtr<IListItem> item (message.getArgCount () > 0 ? message.getArg (0).getObject () : nullptr);
        syncSelection (source, item);
        return;
    }
    UnknownPtr<IUnknownList> moved (message.getArgCount () > 0 ? message.getArg (0).getObject () : nullptr);
    // Arguments are the moved items, then the item they now follow.
    UnknownPtr<IListItem> after (message.getArgCount () > 1 ? message.getArg (1).getObject () : nullptr);
    if (moved)
        syncOrder (source, moved, after);
}

void ItemListSynchronizer::syncSelection (IItemList* source, IListItem* item)
{
    if (selectionBusy || !source)
        return;
    // A select on another list sends "selectionChanged" back into notify. The flag makes that
    // nested call return at once, and it is cleared again on every way out.
    BusyScope busy (selectionBusy);
    for (const Entry& entry : std::vector<Entry> (lists))
    {
        IItemList* list = entry.list;
        if (!isListed (list) || sameObject (list, source))
            continue;
        bool announced = false;
        for (int32 i = 0; i < list->countItems (); i++)
        {
            IListItem* mine = list->getItem (i);
            if (!mine)
                continue;
            IListItem* counterpart = findCounterpart (mine, source);
            // Only the counterpart of the changed item goes through select, which announces it.
            // Every other item copies its counterpart's state silently, and an item with no
            // counterpart is deselected.
            if (item && counterpart && sameObject (counterpart, item))
            {
                list->select (mine, item->isSelected (), false);
                announced = true;
            }
            else
                mine->setSelected (counterpart ? counterpart->isSelected () : false);
        }
        // If no item was announced, a non-exclusive select of null still sends the list one
        // "selectionChanged". The list is checked again because the calls above may have removed
        // it.
        if (!announced && isListed (list))
            list->select (nullptr, false, false);
    }
}

void ItemListSynchronizer::syncOrder (IItemList* source, IUnknownList* moved, IListItem* after)
{
    if (orderBusy || !source || !moved)
        return;
    BusyScope busy (orderBusy);
    for (const Entry& entry : std::vector<Entry> (lists))
    {
        IItemList* list = entry.list;
        if (!isListed (list) || sameObject (list, source))
            continue;
        auto counterparts = makeAuto<UnknownList> ();
        AutoPtr<IUnknownIterator> iterator = adopt (moved->createIterator ());
        while (iterator && !iterator->done ())
        {
            UnknownPtr<IListItem> item (iterator->nextUnknown ());
            IListItem* counterpart = findCounterpart (item, list);
            // Duplicates are skipped, so each counterpart is moved once.
            if (counterpart && !counterparts->contains (counterpart))
                static_cast<void> (counterparts->add (counterpart, true));
        }
        if (counterparts->isEmpty ())
            continue;
        IListItem* target = after ? findCounterpart (after, list) : nullptr;
        // If after has no counterpart here, the search walks back through the source. Example:
        // with source [a, b, c, d], d moved behind c, and no counterpart for c, b's counterpart
        // becomes the target. If after is not in the source, no search is made.
        if (after && !target)
            for (int32 j = source->indexOf (after) - 1; j >= 0 && !target; j--)
                target = findCounterpart (source->getItem (j), list);
        list->moveItems (counterparts, target);
    }
}

} // namespace Tyx

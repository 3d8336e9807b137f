/*
 * Slots observe one subject each and hand matching messages to invoke; SignalSlotList owns them
 * through links stored in the slots themselves. A notify records a Delivery on its own stack, so a
 * destructor run from inside a handler can mark it. The list always unlinks a slot before
 * detaching and deleting it.
 */
#include "core/messages/SignalSlot.h"

#include "core/objects/Message.h"

#include <vector>

namespace Tyx {

SignalSlot::SignalSlot (ISubject* subject, const CString& messageID)
: messageID (messageID), subject (subject)
{}

SignalSlot::~SignalSlot ()
{
    // Each notify still running for this slot, nested ones included, is marked, so it returns
    // without touching the freed slot.
    for (Delivery* delivery = deliveries; delivery; delivery = delivery->outer)
        delivery->slotFreed = true;
    detach ();
}

tresult SignalSlot::queryInterface (UIDRef iid, void** object)
{
    if (!object)
        return kInvalidArgument;
    if (iid == IUnknown::iid || iid == IObserver::iid)
    {
        *object = static_cast<IObserver*> (this);
        return kResultOk;
    }
    *object = nullptr;
    return kNoInterface;
}

void SignalSlot::attach ()
{
    if (isAttached () || !subject)
        return;
    subject->addObserver (this);
    flags |= kAttached;
}

void SignalSlot::detach ()
{
    if (!isAttached ())
        return;
    subject->removeObserver (this);
    flags &= ~kAttached;
}

void SignalSlot::notify (ISubject*, IMessage& message)
{
    // "destroyed" is handed on whatever the slot's id: the subject is going away, and the slot lets go of it
    // after.
    const bool destroyed = isMessage (message, kDestroyed);
    // An empty id passes every message. Ids match as whole text, so a slot for "changed" skips
    // "propertyChanged".
    if (!destroyed && !messageID.isEmpty () && !isMessage (message, messageID.str ()))
        return;

    // A handler may free this very slot (its owner dropping the slots of a subject that goes away).
    Delivery delivery {deliveries};
    // Pushed before invoke and popped after it, so a handler that signals the same subject again
    // nests a second Delivery above this one.
    deliveries = &delivery;
    invoke (message);
    if (delivery.slotFreed)
        return;
    deliveries = delivery.outer;
    // Detaching here, during the announcement, leaves the later destructor's detach with nothing
    // to do on the departed subject.
    if (destroyed)
        detach ();
}

// SignalSlotList

SignalSlotList::~SignalSlotList ()
{
    removeAll ();
}

void SignalSlotList::add (SignalSlot* slot)
{
    // contains walks the whole list, so adding is linear in its length and a duplicate add changes
    // nothing.
    if (!slot || contains (slot))
        return;
    slot->previous = tail;
    slot->next = nullptr;
    if (tail)
        tail->next = slot;
    else
        head = slot;
    tail = slot;
    slot->attach ();
}

void SignalSlotList::remove (SignalSlot* slot)
{
    if (!slot || !contains (slot))
        return;
    unlink (slot);
    slot->detach ();
    delete slot;
}

void SignalSlotList::removeAllOf (ISubject* subject)
{
    // All are unlinked before the first goes: a slot's destructor may reach back into the list.
    std::vector<SignalSlot*> removed;
    for (SignalSlot* slot = head; slot;)
    {
        SignalSlot* following = slot->next;
        if (slot->subject == subject)
        {
            unlink (slot);
            removed.push_back (slot);
        }
        slot = following;
    }
    for (SignalSlot* slot : removed)
    {
        slot->detach ();
        delete slot;
    }
}

void SignalSlotList::removeAll ()
{
    // Takes the head each round because unlink clears the slot's links. Each slot is out of the
    // list before its destructor runs.
    while (SignalSlot* slot = head)
    {
        unlink (slot);
        slot->detach ();
        delete slot;
    }
}

int32 SignalSlotList::count () const
{
    int32 n = 0;
    for (const SignalSlot* slot = head; slot; slot = slot->next)
        n++;
    return n;
}

bool SignalSlotList::contains (const SignalSlot* slot) const
{
    for (const SignalSlot* s = head; s; s = s->next)
        if (s == slot)
            return true;
    return false;
}

void SignalSlotList::unlink (SignalSlot* slot)
{
    if (slot->previous)
        slot->previous->next = slot->next;
    else
        head = slot->next;
    // With a single slot both neighbours are null, so head and tail both become null and the list
    // is empty.
    if (slot->next)
        slot->next->previous = slot->previous;
    else
        tail = slot->previous;
    slot->next = slot->previous = nullptr;
}

} // namespace Tyx

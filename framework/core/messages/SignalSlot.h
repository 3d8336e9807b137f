#pragma once

#include "tyx/core/objects/IMessage.h"
#include "tyx/core/objects/IObject.h"
#include "tyx/strings/CString.h"

namespace Tyx {

/// An observer of one subject that hands it messages (all of them, or those of one id) to invoke. A slot
/// detaches itself after handing on "destroyed", so it never touches a subject that is gone. Kept by a
/// SignalSlotList; not reference counted.
class SignalSlot : public IObserver
{
public:
    /// Detached; an empty id takes every message. The subject is borrowed.
    SignalSlot (ISubject* subject, const CString& messageID);
    virtual ~SignalSlot ();     ///< detaches
    SignalSlot (const SignalSlot&) = delete;
    SignalSlot& operator= (const SignalSlot&) = delete;

    static constexpr int32 kAttached = 1 << 0;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return 1; }
    uint32 release () override { return 1; }

    // IObserver
    void notify (ISubject* subject, IMessage& message) override;

    /// The slot's handler.
    virtual void invoke (IMessage& message) = 0;

    /// Starts observing the subject; nothing when attached already or without a subject.
    void attach ();
    /// Stops observing; nothing when detached.
    void detach ();
    bool isAttached () const { return (flags & kAttached) != 0; }

    ISubject* getSubject () const { return subject; }
    const CString& getMessageID () const { return messageID; }

    SignalSlot* getNext () const { return next; }
    SignalSlot* getPrevious () const { return previous; }

private:
    friend class SignalSlotList;

    /// One notify under way, on the caller's stack. The destructor marks every one, so that a notify whose
    /// handler freed the slot returns without touching it again.
    struct Delivery
    {
        Delivery* outer;
        bool slotFreed = false;
    };

    SignalSlot* next = nullptr;         ///< the list's links, threaded through the slots
    SignalSlot* previous = nullptr;
    MutableCString messageID;
    ISubject* subject;
    int32 flags = 0;
    Delivery* deliveries = nullptr;     ///< the innermost notify under way, or null
};

/// A slot that calls a member function of its owner.
template <class T>
class MemberSignalSlot : public SignalSlot
{
public:
    using Handler = void (T::*) (IMessage&);

    MemberSignalSlot (ISubject* subject, const CString& messageID, T* owner, Handler handler)
    : SignalSlot (subject, messageID), owner (owner), handler (handler)
    {}

    void invoke (IMessage& message) override { (owner->*handler) (message); }

private:
    T* owner;
    Handler handler;
};

/// The slots of one owner (every component holds one), threaded through the slots' own links. It owns them.
class SignalSlotList
{
public:
    SignalSlotList () = default;
    ~SignalSlotList ();         ///< removeAll
    SignalSlotList (const SignalSlotList&) = delete;
    SignalSlotList& operator= (const SignalSlotList&) = delete;

    /// Takes the slot (made with new), appends it and attaches it. Null is ignored.
    void add (SignalSlot* slot);
    /// Unlinks, detaches and frees the slot; nothing when it is not in the list.
    void remove (SignalSlot* slot);
    /// Removes every slot of the subject.
    void removeAllOf (ISubject* subject);
    /// Detaches and frees every slot.
    void removeAll ();

    /// Makes a slot that calls owner->handler and adds it; answers the slot.
    template <class T>
    SignalSlot* advise (ISubject* subject, const CString& messageID, T* owner, void (T::*handler) (IMessage&))
    {
        SignalSlot* slot = new MemberSignalSlot<T> (subject, messageID, owner, handler);
        add (slot);
        return slot;
    }

    SignalSlot* getFirst () const { return head; }
    bool isEmpty () const { return head == nullptr; }
    int32 count () const;

private:
    SignalSlot* head = nullptr;
    SignalSlot* tail = nullptr;

    bool contains (const SignalSlot* slot) const;
    void unlink (SignalSlot* slot);
};

} // namespace Tyx

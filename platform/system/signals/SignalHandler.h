#pragma once

#include "tyx/system/ISignalHandler.h"
#include "tyx/base/Unknown.h"

#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace Tyx {

/// The module's signal handler: observer lists per subject, and one queue of deferred signals and posted
/// messages. One lock guards everything; it is never held while an observer runs, so observers may
/// signal, post, add, remove and forget from inside notify.
class SignalHandler : public Unknown, public ISignalHandler
{
public:
    SignalHandler ();
    ~SignalHandler () override;

    /// Drops everything queued (releasing the messages) and every observer list: the module's end.
    void clear ();

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // ISignalHandler
    tresult addObserver (ISubject* subject, IObserver* observer) override;
    tresult removeObserver (ISubject* subject, IObserver* observer) override;
    tresult signal (ISubject* subject, IMessage& message) override;
    tresult deferSignal (ISubject* subject, IMessage& message) override;
    tresult announceChange (ISubject* subject) override;
    tresult forgetSubject (ISubject* subject) override;
    tresult forgetObserver (IObserver* observer) override;
    tresult postMessage (IObserver* observer, IMessage* message, int32 delay) override;
    int32 dispatchPending () override;
    int32 flush () override;
    int32 countPending () override;
    bool waitForPending (uint32 milliseconds) override;

private:
    /// The observers of one subject. While a delivery walks the list, removal leaves a null in place (so the
    /// walk's indices stay valid) and additions go to the end (beyond the walk's count).
    struct SubjectEntry
    {
        std::vector<IObserver*> observers;
        int32 delivering = 0;           ///< walks under way, on any thread
        bool hasGaps = false;           ///< nulls left by removals during a walk
        bool forgotten = false;         ///< the subject was forgotten: walks stop
    };
    using EntryPtr = std::shared_ptr<SubjectEntry>;

    /// A deferred signal (subject set) or a posted message (observer set); holds one message reference.
    struct QueuedItem
    {
        uint64 sequence;
        int64 due;                      ///< system ticks
        ISubject* subject;
        IObserver* observer;
        IMessage* message;
    };

    /// A notify under way; forgetting its subject or observer on another thread waits for its end.
    struct Delivery
    {
        ISubject* subject;
        IObserver* observer;
        std::thread::id thread;
    };

    std::mutex lock;
    std::condition_variable queueChanged;
    std::condition_variable deliveryEnded;
    std::unordered_map<ISubject*, EntryPtr> subjects;
    std::unordered_map<IObserver*, std::vector<ISubject*>> subjectsOfObserver;
    std::list<QueuedItem> queue;                        ///< posting order
    std::unordered_map<ISubject*, int32> queuedForSubject;
    std::unordered_map<IObserver*, int32> queuedForObserver;
    std::vector<Delivery> deliveries;
    uint64 nextSequence = 1;
    IMessage* changedMessage;                           ///< "changed", shared by every announceChange

    using Guard = std::unique_lock<std::mutex>;

    /// Runs observer->notify with the lock released, recorded as a delivery under way.
    void notifyUnlocked (Guard& guard, ISubject* subject, IObserver* observer, IMessage& message);
    /// Walks the subject's observers; the lock is held on entry and on return.
    void signalLocked (Guard& guard, ISubject* subject, IMessage& message);
    /// Leaves a walk of the entry: compacts it and drops it when nothing observes the subject any more.
    void endWalk (ISubject* subject, const EntryPtr& entry);
    /// Takes the observer out of the entry's list; false when it was not in it.
    bool detach (ISubject* subject, SubjectEntry& entry, IObserver* observer);
    void unlinkObserver (IObserver* observer, ISubject* subject);      ///< from the reverse index
    void dropEntryIfUnused (ISubject* subject, const EntryPtr& entry);
    tresult enqueue (ISubject* subject, IObserver* observer, IMessage* message, int32 delay);
    QueuedItem takeItem (std::list<QueuedItem>::iterator it);
    /// Takes out what is queued for a subject or an observer; the caller releases the messages unlocked.
    void purge (ISubject* subject, IObserver* observer, std::vector<IMessage*>& messages);
    /// Waits until no other thread is delivering to the subject or the observer.
    void waitForDeliveries (Guard& guard, ISubject* subject, IObserver* observer);
    int32 deliverQueued (bool dueOnly);
};

} // namespace Tyx

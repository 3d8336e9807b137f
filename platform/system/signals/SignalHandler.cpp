/*
 * Keeps, for each subject, the list of its observers and, for each observer, the subjects it
 * watches, plus one queue of deferred signals and posted messages in posting order. A synchronous
 * signal walks a subject's list and releases the lock around each notify, recording every notify
 * under way so that forgetting a subject or observer on another thread waits for it to end. Queued
 * items are drained by dispatchPending or flush. Message releases also happen outside the lock,
 * because a last release can end an object whose destructor calls back in.
 */
#include "signals/SignalHandler.h"
#include "signals/SystemMessage.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <ctime>
#include <new>

namespace Tyx {

namespace {

/// The queue's clock: monotonic microseconds, so that a delay is never cut short by rounding to ticks.
int64 nowMicroseconds ()
{
    timespec now {};
    clock_gettime (CLOCK_MONOTONIC, &now);
    // Example: 2 s and 1,500,000 ns give 2,001,500 µs.
    return static_cast<int64> (now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// Gives back one reference per message; its callers run it only after their lock scope has ended.
void releaseAll (std::vector<IMessage*>& messages)
{
    for (IMessage* message : messages)
        message->release ();
    messages.clear ();
}

} // namespace

// The one message every announceChange sends; the destructor gives back this reference.
SignalHandler::SignalHandler ()
: changedMessage (new SystemMessage ("changed"))
{
}

SignalHandler::~SignalHandler ()
{
    clear ();
    if (changedMessage)
        changedMessage->release ();
}

tresult SignalHandler::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<ISignalHandler> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

void SignalHandler::clear ()
{
    std::vector<IMessage*> messages;
    {
        Guard guard (lock);
        for (auto& item : queue)
            messages.push_back (item.message);
        queue.clear ();
        queuedForSubject.clear ();
        queuedForObserver.clear ();
        for (auto& [subject, entry] : subjects)
        {
            // Walks still under way hold their own entry pointer, so marking it forgotten and
            // nulling its observers stops them without touching any observer again.
            entry->forgotten = true;
            std::fill (entry->observers.begin (), entry->observers.end (), nullptr);
        }
        subjects.clear ();
        subjectsOfObserver.clear ();
    }
    releaseAll (messages);
}

//------------------------------------------------------------------------------------------------
// Observer lists
//------------------------------------------------------------------------------------------------

tresult SignalHandler::addObserver (ISubject* subject, IObserver* observer)
{
    if (!subject || !observer)
        return kInvalidArgument;
    try
    {
        Guard guard (lock);
        // Creates the subject's entry on first use; adding the same observer twice keeps it listed
        // once and still succeeds.
        EntryPtr& entry = subjects[subject];
        if (!entry)
            entry = std::make_shared<SubjectEntry> ();
        auto& observers = entry->observers;
        if (std::find (observers.begin (), observers.end (), observer) != observers.end ())
            return kResultOk;
        auto& reverse = subjectsOfObserver[observer];
        // Reserving first means the reverse push_back cannot throw once the observer is listed, so
        // the pair is never listed without its reverse link.
        reverse.reserve (reverse.size () + 1);
        observers.push_back (observer);
        reverse.push_back (subject);
    }
    catch (const std::bad_alloc&)
    {
        // Any failed map or vector allocation above ends here.
        return kOutOfMemory;
    }
    return kResultOk;
}

tresult SignalHandler::removeObserver (ISubject* subject, IObserver* observer)
{
    if (!subject || !observer)
        return kInvalidArgument;
    Guard guard (lock);
    auto found = subjects.find (subject);
    if (found == subjects.end ())
        return kResultFalse;
    // Copying the pointer keeps the entry alive even if dropEntryIfUnused erases it from the map.
    EntryPtr entry = found->second;
    // An observer that was not listed gives kResultFalse and changes nothing.
    if (!detach (subject, *entry, observer))
        return kResultFalse;
    unlinkObserver (observer, subject);
    dropEntryIfUnused (subject, entry);
    return kResultOk;
}

bool SignalHandler::detach (ISubject* /*subject*/, SubjectEntry& entry, IObserver* observer)
{
    auto& observers = entry.observers;
    auto it = std::find (observers.begin (), observers.end (), observer);
    if (it == observers.end ())
        return false;
    // A walk reads the list by index, so erasing now would shift observers it has not reached; the
    // null is compacted by the last endWalk.
    if (entry.delivering > 0)
    {
        *it = nullptr;
        entry.hasGaps = true;
    }
    else
        observers.erase (it);
    return true;
}

void SignalHandler::unlinkObserver (IObserver* observer, ISubject* subject)
{
    auto found = subjectsOfObserver.find (observer);
    if (found == subjectsOfObserver.end ())
        return;
    auto& reverse = found->second;
    auto it = std::find (reverse.begin (), reverse.end (), subject);
    // One link is removed, matching addObserver, which never lists a pair twice.
    if (it != reverse.end ())
        reverse.erase (it);
    if (reverse.empty ())
        subjectsOfObserver.erase (found);
}

void SignalHandler::dropEntryIfUnused (ISubject* subject, const EntryPtr& entry)
{
    if (entry->delivering > 0 || !entry->observers.empty ())
        return;
    auto found = subjects.find (subject);
    // The map may hold a newer entry at the same address (the subject forgotten and observed again
    // during a walk); only this entry is erased.
    if (found != subjects.end () && found->second == entry)
        subjects.erase (found);
}

void SignalHandler::endWalk (ISubject* subject, const EntryPtr& entry)
{
    // Only the last of several nested or concurrent walks compacts and drops the entry.
    if (--entry->delivering > 0)
        return;
    if (entry->hasGaps)
    {
        auto& observers = entry->observers;
        observers.erase (std::remove (observers.begin (), observers.end (), nullptr), observers.end ());
        entry->hasGaps = false;
    }
    // A forgotten entry was already taken out of the map.
    if (!entry->forgotten)
        dropEntryIfUnused (subject, entry);
}

tresult SignalHandler::forgetSubject (ISubject* subject)
{
    if (!subject)
        return kInvalidArgument;
    std::vector<IMessage*> messages;
    {
        Guard guard (lock);
        auto found = subjects.find (subject);
        if (found != subjects.end ())
        {
            EntryPtr entry = found->second;
            // Erased at once so that later observers start a fresh entry, while walks holding the
            // old one see it forgotten and stop.
            subjects.erase (found);
            entry->forgotten = true;
            for (IObserver*& observer : entry->observers)
            {
                if (observer)
                    unlinkObserver (observer, subject);
                observer = nullptr;
            }
            entry->hasGaps = true;
        }
        // Deferred signals for the subject leave the queue; posted messages carry no subject and
        // stay.
        purge (subject, nullptr, messages);
        // The wait releases the lock meanwhile; once it returns, no other thread is inside a
        // notify for this subject.
        waitForDeliveries (guard, subject, nullptr);
    }
    releaseAll (messages);
    return kResultOk;
}

tresult SignalHandler::forgetObserver (IObserver* observer)
{
    if (!observer)
        return kInvalidArgument;
    std::vector<IMessage*> messages;
    {
        Guard guard (lock);
        auto found = subjectsOfObserver.find (observer);
        if (found != subjectsOfObserver.end ())
        {
            std::vector<ISubject*> observed;
            // Taken out of the reverse index first, so detach below needs no unlinkObserver.
            observed.swap (found->second);
            subjectsOfObserver.erase (found);
            for (ISubject* subject : observed)
            {
                auto entry = subjects.find (subject);
                if (entry == subjects.end ())
                    continue;
                EntryPtr held = entry->second;
                detach (subject, *held, observer);
                dropEntryIfUnused (subject, held);
            }
        }
        // Posted messages for the observer are dropped; deferred signals stay queued for the
        // subject's other observers.
        purge (nullptr, observer, messages);
        waitForDeliveries (guard, nullptr, observer);
    }
    releaseAll (messages);
    return kResultOk;
}

//------------------------------------------------------------------------------------------------
// Delivery
//------------------------------------------------------------------------------------------------

void SignalHandler::notifyUnlocked (Guard& guard, ISubject* subject, IObserver* observer, IMessage& message)
{
    const auto self = std::this_thread::get_id ();
    // Nested deliveries can stack several records for the same pair on one thread.
    deliveries.push_back ({subject, observer, self});
    guard.unlock ();
    observer->notify (subject, message);
    guard.lock ();
    // Searching from the end finds this call's record, since inner calls on this thread have
    // already removed theirs.
    for (auto it = deliveries.rbegin (); it != deliveries.rend (); ++it)
        if (it->thread == self && it->subject == subject && it->observer == observer)
        {
            // std::next (it).base () is the forward iterator to the same element.
            deliveries.erase (std::next (it).base ());
            break;
        }
    // Wakes forgetSubject and forgetObserver blocked in waitForDeliveries.
    deliveryEnded.notify_all ();
}

void SignalHandler::waitForDeliveries (Guard& guard, ISubject* subject, IObserver* observer)
{
    // A notify running on this very thread is the caller itself (an object going away inside its notify):
    // waiting for it would never end, and it does not touch the object after returning.
    const auto self = std::this_thread::get_id ();
    // Only another thread's delivery to this subject or this observer blocks; a null subject or
    // observer matches nothing.
    deliveryEnded.wait (guard, [&] {
        return std::none_of (deliveries.begin (), deliveries.end (), [&] (const Delivery& d) {
            return d.thread != self && ((subject && d.subject == subject) || (observer && d.observer == observer));
        });
    });
}

tresult SignalHandler::signal (ISubject* subject, IMessage& message)
{
    if (!subject)
        return kInvalidArgument;
    Guard guard (lock);
    signalLocked (guard, subject, message);
    return kResultOk;
}

void SignalHandler::signalLocked (Guard& guard, ISubject* subject, IMessage& message)
{
    auto found = subjects.find (subject);
    if (found == subjects.end ())
        return;
    // The shared pointer keeps the entry through the walk even if the subject is forgotten or its
    // last observer removed meanwhile.
    EntryPtr entry = found->second;
    entry->delivering++;
    // Observers added during the walk sit beyond `count` and wait for the next message.
    const size_t count = entry->observers.size ();
    // Stops before the next observer once forgetSubject or clear marks the entry; nulls left by
    // removals are skipped.
    for (size_t i = 0; i < count && !entry->forgotten; i++)
        if (IObserver* observer = entry->observers[i])
            notifyUnlocked (guard, subject, observer, message);
    endWalk (subject, entry);
}

tresult SignalHandler::announceChange (ISubject* subject)
{
    // Every observer gets the same message object; signal delivers before returning, so no
    // reference is taken.
    return signal (subject, *changedMessage);
}

//------------------------------------------------------------------------------------------------
// Queue
//------------------------------------------------------------------------------------------------

tresult SignalHandler::deferSignal (ISubject* subject, IMessage& message)
{
    if (!subject)
        return kInvalidArgument;
    // The caller keeps its reference; the queue holds this one until delivery or purge.
    message.retain ();
    return enqueue (subject, nullptr, &message, 0);
}

tresult SignalHandler::postMessage (IObserver* observer, IMessage* message, int32 delay)
{
    if (!message)
        return kInvalidArgument;
    if (!observer)
    {
        // postMessage takes over the caller's reference, so it is given back even when nothing is
        // queued.
        message->release ();
        return kInvalidArgument;
    }
    return enqueue (nullptr, observer, message, delay);
}

tresult SignalHandler::enqueue (ISubject* subject, IObserver* observer, IMessage* message, int32 delay)
{
    // A zero or negative delay is due at once. Example: a delay of 250 ms sets due 250,000 µs
    // after now.
    int64 due = nowMicroseconds () + static_cast<int64> (delay > 0 ? delay : 0) * 1000;
    try
    {
        Guard guard (lock);
        // These counts let purge skip the queue walk for objects with nothing queued.
        if (subject)
            queuedForSubject[subject]++;
        else
            queuedForObserver[observer]++;
        try
        {
            queue.push_back ({nextSequence++, due, subject, observer, message});
        }
        catch (const std::bad_alloc&)
        {
            if (subject && --queuedForSubject[subject] == 0)
                queuedForSubject.erase (subject);
            if (observer && --queuedForObserver[observer] == 0)
                queuedForObserver.erase (observer);
            // Rethrown so the outer handler, once the lock is gone, releases the message and
            // reports kOutOfMemory.
            throw;
        }
    }
    catch (const std::bad_alloc&)
    {
        message->release ();
        return kOutOfMemory;
    }
    queueChanged.notify_all ();
    return kResultOk;
}

SignalHandler::QueuedItem SignalHandler::takeItem (std::list<QueuedItem>::iterator it)
{
    // Copied out before the node is erased; a count reaching zero is erased with its last item.
    QueuedItem item = *it;
    queue.erase (it);
    if (item.subject)
    {
        auto count = queuedForSubject.find (item.subject);
        if (count != queuedForSubject.end () && --count->second == 0)
            queuedForSubject.erase (count);
    }
    if (item.observer)
    {
        auto count = queuedForObserver.find (item.observer);
        if (count != queuedForObserver.end () && --count->second == 0)
            queuedForObserver.erase (count);
    }
    return item;
}

void SignalHandler::purge (ISubject* subject, IObserver* observer, std::vector<IMessage*>& messages)
{
    // Every object's end forgets it, so the queue is only walked when it holds something for this one.
    bool forSubject = subject && queuedForSubject.count (subject);
    bool forObserver = observer && queuedForObserver.count (observer);
    if (!forSubject && !forObserver)
        return;
    for (auto it = queue.begin (); it != queue.end ();)
    {
        if ((forSubject && it->subject == subject) || (forObserver && it->observer == observer))
        {
            // The next iterator is taken first because takeItem erases the current node.
            auto next = std::next (it);
            messages.push_back (takeItem (it).message);
            it = next;
        }
        else
            ++it;
    }
}

int32 SignalHandler::deliverQueued (bool dueOnly)
{
    int32 delivered = 0;
    Guard guard (lock);
    // What is queued while delivering (an observer posting again) waits for the next call.
    const uint64 limit = nextSequence;
    // One time for the whole call: items falling due during delivery wait for the next call.
    const int64 now = nowMicroseconds ();
    for (;;)
    {
        auto it = queue.begin ();
        // With dueOnly, items not yet due are passed over and keep their place; flush takes the
        // first item whatever its time. Example: limit 10 and sequences 8 (not due), 9, 11: the
        // first pass delivers 9, the next skips 8, meets 11 and stops.
        while (it != queue.end () && it->sequence < limit && dueOnly && it->due > now)
            ++it;
        if (it == queue.end () || it->sequence >= limit)
            break;

        // Taken out before delivery, so a forget during notify cannot purge and release this
        // message.
        QueuedItem item = takeItem (it);
        // A posted message goes to its one observer with no subject; a deferred signal walks the
        // subject's current list.
        if (item.observer)
            notifyUnlocked (guard, nullptr, item.observer, *item.message);
        else
            signalLocked (guard, item.subject, *item.message);
        delivered++;

        // The last reference may end a framework object, whose destructor comes back here.
        guard.unlock ();
        item.message->release ();
        guard.lock ();
    }
    return delivered;
}

int32 SignalHandler::dispatchPending ()
{
    return deliverQueued (true);
}

int32 SignalHandler::flush ()
{
    return deliverQueued (false);
}

// Counts every queued item, due or not.
int32 SignalHandler::countPending ()
{
    Guard guard (lock);
    return static_cast<int32> (queue.size ());
}

bool SignalHandler::waitForPending (uint32 milliseconds)
{
    using Clock = std::chrono::steady_clock;
    // 0xffffffff means no deadline.
    const bool forever = milliseconds == 0xffffffffu;
    const auto deadline = Clock::now () + std::chrono::milliseconds (forever ? 0 : milliseconds);
    Guard guard (lock);
    for (;;)
    {
        int64 earliest = INT64_MAX;
        for (auto& item : queue)
            earliest = std::min (earliest, item.due);
        const int64 now = nowMicroseconds ();
        // True as soon as any item is due; an empty queue leaves earliest at INT64_MAX, which
        // never passes.
        if (earliest <= now)
            return true;

        auto wake = forever ? Clock::time_point::max () : deadline;
        if (!forever && Clock::now () >= deadline)
            return false;
        // The sleep ends at the deadline or when the earliest item falls due, whichever comes
        // first. Example: a 100 ms wait with an item due in 30,000 µs sleeps about 30 ms.
        if (earliest != INT64_MAX)
            wake = std::min (wake, Clock::now () + std::chrono::microseconds (earliest - now));
        // Waiting forever on an empty queue ends only with enqueue's notify.
        if (wake == Clock::time_point::max ())
            queueChanged.wait (guard);
        else
            queueChanged.wait_until (guard, wake);
    }
}

} // namespace Tyx

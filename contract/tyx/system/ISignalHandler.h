#pragma once

#include "tyx/core/objects/IMessage.h"
#include "tyx/core/objects/IObject.h"

namespace Tyx {

/// Keeps the observer lists of every subject and delivers messages: at once (signal), or queued for the
/// loop that drains the queue (deferSignal, postMessage), in posting order and not before their delay.
///
/// Observers and subjects are not retained: an object that goes away forgets itself (forgetSubject,
/// forgetObserver), which also drops whatever is queued for it, so nothing reaches a freed object.
/// Every operation may be called from any thread; notify runs on the thread that signals or drains.
class ISignalHandler : public IUnknown
{
public:
    /// Adds an observer of a subject; adding it again changes nothing. Null arguments are refused.
    virtual tresult addObserver (ISubject* subject, IObserver* observer) = 0;
    /// kResultFalse when the observer did not observe the subject.
    virtual tresult removeObserver (ISubject* subject, IObserver* observer) = 0;
    /// Notifies the subject's observers before returning. Observers added meanwhile wait for the next message;
    /// observers removed meanwhile are not notified any more.
    virtual tresult signal (ISubject* subject, IMessage& message) = 0;
    /// Queues the message for the subject's observers (as they are when it is delivered); retains the message.
    virtual tresult deferSignal (ISubject* subject, IMessage& message) = 0;
    /// Signals "changed" (no arguments) to the subject's observers at once.
    virtual tresult announceChange (ISubject* subject) = 0;
    /// Drops the subject's observer list and its queued signals.
    virtual tresult forgetSubject (ISubject* subject) = 0;
    /// Removes the observer from every list and drops the messages queued for it.
    virtual tresult forgetObserver (IObserver* observer) = 0;
    /// Queues the message for observer->notify (null subject) after at least `delay` milliseconds. Takes over
    /// the caller's reference to the message, also when it fails.
    virtual tresult postMessage (IObserver* observer, IMessage* message, int32 delay) = 0;

    /// Delivers, in posting order, what was queued before the call and is due; answers the number delivered.
    /// What is queued meanwhile waits for the next call. The event loop calls this on every turn.
    virtual int32 dispatchPending () = 0;
    /// Delivers everything queued before the call, due or not; answers the number delivered.
    virtual int32 flush () = 0;
    /// The number of queued signals and messages, due or not.
    virtual int32 countPending () = 0;
    /// Waits until something queued is due or the time has passed; true when something is due.
    virtual bool waitForPending (uint32 milliseconds) = 0;

    static constexpr UIDBytes iid = uidFromText ("{0c9e7a54-2d1b-4f63-8e0a-b47c19d5f283}");
};

} // namespace Tyx

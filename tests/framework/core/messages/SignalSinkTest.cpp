/*
 * Covers the sink, source and activation helpers of the messaging layer. A SignalSink subscribes
 * its observer to a named channel only while enabled, and a SignalSource sends on that channel
 * either at once or through the signal handler's queue, which flush empties. AutoSignalSink and
 * ActivationDelegate watch an IActivatable object's activate, deactivate and destroyed messages,
 * then switch themselves or drive a target. Each test starts with an empty queue. The helper heard
 * sends one "ping" and counts the recorder entries it added, so 1 means subscribed exactly once
 * and 0 means not subscribed.
 */
#include "core/messages/SignalSink.h"
#include "core/messages/SignalSource.h"
#include "core/objects/Message.h"

#include "tyx/system/ISignalHandler.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tyx {
namespace {

// Observer that appends the id of every message it is notified of; its destructor detaches so no
// subject keeps notifying a freed recorder.
class SinkRecorder : public Object
{
public:
    std::vector<std::string> ids;
    ~SinkRecorder () override { detachSignals (); }
    void notify (ISubject*, IMessage& message) override { ids.push_back (message.getID ().str ()); }
};

// Something switched on and off that announces it; it also records what it is told as a target.
class Switchable : public Object, public IActivatable
{
public:
    // Answered by isActive; the tests expect a sink to be enabled at once when it starts watching
    // an object whose flag is true.
    bool active = false;
    // Order of activate and deactivate calls received while this object is an ActivationDelegate's
    // target.
    std::vector<std::string> calls;

    explicit Switchable (bool active = false) : active (active) {}
    // kDestroyed is signalled before detaching, because after detachSignals no watcher would hear
    // it and could not drop its pointer to this object.
    ~Switchable () override
    {
        AutoPtr<Message> message (new Message (kDestroyed));
        signal (*message);
        detachSignals ();
    }

    // Answers IActivatable so watchers can ask this object for its state; every other interface
    // falls through to Object.
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IActivatable> (this, iid, object))
            return kResultOk;
        return Object::queryInterface (iid, object);
    }
    // Both inherited bases declare retain and release, so each is routed to Object's single
    // reference count.
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    bool isActive () override { return active; }
    void activate () override { calls.push_back ("activate"); }
    void deactivate () override { calls.push_back ("deactivate"); }

    // The flag is set before signalling, so a watcher that calls isActive while handling the
    // message sees the new state.
    void announce (bool state)
    {
        active = state;
        AutoPtr<Message> message (new Message (state ? kActivate : kDeactivate));
        signal (*message);
    }
};

class SignalSinks : public ::testing::Test
{
protected:
    // Flushes anything an earlier test deferred, so a queued message cannot land in this test's
    // recorder.
    void SetUp () override { GetSignalHandler ()->flush (); }

    // How many times the observer hears one message sent on the channel.
    static size_t heard (const char* channel, SinkRecorder& recorder)
    {
        // Counting the difference rather than the size lets the same recorder be reused across
        // several checks in one test.
        const size_t before = recorder.ids.size ();
        SignalSource source (CString {channel});
        AutoPtr<Message> message (new Message (CString ("ping")));
        // signal delivers synchronously, so the count is final by the time it is read.
        source.signal (*message);
        return recorder.ids.size () - before;
    }
};

TEST_F (SignalSinks, EnablingTwiceSubscribesOnceAndDisablingTwiceDoesNothing)
{
    AutoPtr<SinkRecorder> recorder (new SinkRecorder);
    SignalSink sink (CString ("Test.Sinks.Twice"));
    sink.setObserver (recorder);
    EXPECT_FALSE (sink.isEnabled ());
    EXPECT_EQ (heard ("Test.Sinks.Twice", *recorder), 0u);

    sink.enable (true);
    // The second enable must not subscribe again, or heard would return 2.
    sink.enable (true);
    EXPECT_TRUE (sink.isEnabled ());
    EXPECT_EQ (heard ("Test.Sinks.Twice", *recorder), 1u);

    sink.enable (false);
    // Disabling an already disabled sink must leave it unsubscribed and not fail.
    sink.enable (false);
    EXPECT_FALSE (sink.isEnabled ());
    EXPECT_EQ (heard ("Test.Sinks.Twice", *recorder), 0u);
}

TEST_F (SignalSinks, DestroyedSinkUnsubscribes)
{
    AutoPtr<SinkRecorder> recorder (new SinkRecorder);
    {
        SignalSink sink (CString ("Test.Sinks.Scope"));
        sink.setObserver (recorder);
        sink.enable (true);
        EXPECT_EQ (heard ("Test.Sinks.Scope", *recorder), 1u);
    }
    // The sink's destructor ran at the end of the inner scope and unsubscribed the observer, which
    // is still alive.
    EXPECT_EQ (heard ("Test.Sinks.Scope", *recorder), 0u);
}

TEST_F (SignalSinks, SourceSignalsAtOnceOrDefersToTheLoop)
{
    AutoPtr<SinkRecorder> recorder (new SinkRecorder);
    SignalSink sink (CString ("Test.Sinks.Source"));
    sink.setObserver (recorder);
    sink.enable (true);

    SignalSource source (CString ("Test.Sinks.Source"));
    AutoPtr<Message> now (new Message (CString ("now")));
    AutoPtr<Message> later (new Message (CString ("later")));
    // signal reaches the recorder now, while deferSignal only queues and returns true; "later"
    // arrives at the flush.
    source.signal (*now);
    EXPECT_TRUE (source.deferSignal (*later));
    EXPECT_EQ (recorder->ids, (std::vector<std::string> {"now"}));
    GetSignalHandler ()->flush ();
    EXPECT_EQ (recorder->ids, (std::vector<std::string> {"now", "later"}));

    SignalSource nameless (CString (""));       // no channel: nothing happens
    nameless.signal (*now);
    // With no channel, deferSignal refuses and queues nothing, so the flush in the next test's
    // SetUp has nothing to deliver.
    EXPECT_FALSE (nameless.deferSignal (*now));
    EXPECT_EQ (recorder->ids.size (), 2u);
}

TEST_F (SignalSinks, AutoSinkFollowsTheWatchedObjectsActivation)
{
    AutoPtr<SinkRecorder> recorder (new SinkRecorder);
    AutoPtr<Switchable> watched (new Switchable (true));
    AutoPtr<Switchable> other (new Switchable (false));
    {
        AutoSignalSink sink (CString ("Test.Sinks.Auto"));
        sink.setObserver (recorder);
        sink.setWatchedObject (watched);
        EXPECT_TRUE (sink.isEnabled ());        // active when watched

        // A deactivate announcement from the watched object disables the sink, so the channel is
        // no longer heard.
        watched->announce (false);
        EXPECT_FALSE (sink.isEnabled ());
        EXPECT_EQ (heard ("Test.Sinks.Auto", *recorder), 0u);

        AutoPtr<Message> activate (new Message (kActivate));
        sink.notify (other, *activate);         // not the watched object: ignored
        EXPECT_FALSE (sink.isEnabled ());

        watched->announce (true);
        EXPECT_TRUE (sink.isEnabled ());
        EXPECT_EQ (heard ("Test.Sinks.Auto", *recorder), 1u);

        sink.setWatchedObject (other);          // inactive: unsubscribes, and the first one is no longer heard
        EXPECT_FALSE (sink.isEnabled ());
        // The old object is no longer watched, so its announcement changes nothing.
        watched->announce (true);
        EXPECT_FALSE (sink.isEnabled ());
        // Watching nothing leaves the sink disabled.
        sink.setWatchedObject (nullptr);
        EXPECT_FALSE (sink.isEnabled ());
        // Watching the active object again enables the sink, so the check after the scope proves
        // the destructor unsubscribes an enabled sink.
        sink.setWatchedObject (watched);
    }
    EXPECT_EQ (heard ("Test.Sinks.Auto", *recorder), 0u);   // the destructor unsubscribed
}

TEST_F (SignalSinks, AutoSinkLetsGoOfAWatchedObjectThatIsDestroyed)
{
    AutoPtr<SinkRecorder> recorder (new SinkRecorder);
    AutoSignalSink sink (CString ("Test.Sinks.Destroyed"));
    sink.setObserver (recorder);
    // Raw new with a single reference, so the one release below destroys the object.
    auto* watched = new Switchable (true);
    sink.setWatchedObject (watched);
    EXPECT_TRUE (sink.isEnabled ());
    watched->release ();                        // announces "destroyed" on its way out
    EXPECT_EQ (sink.getWatchedObject (), nullptr);
    EXPECT_FALSE (sink.isEnabled ());
    sink.setWatchedObject (nullptr);            // must not reach for the freed object
}

TEST_F (SignalSinks, ActivationDelegateDrivesItsTarget)
{
    AutoPtr<Switchable> watched (new Switchable (false));
    AutoPtr<Switchable> target (new Switchable);
    ActivationDelegate delegate;
    EXPECT_FALSE (delegate.isActive ());
    delegate.setWatchedObject (watched);
    // Without a target the delegate still tracks the watched object's state.
    watched->announce (true);                   // no target yet
    EXPECT_TRUE (delegate.isActive ());
    EXPECT_TRUE (target->calls.empty ());

    delegate.setTarget (target);
    // Only announcements made after setTarget reach the target, and in the order they were sent.
    watched->announce (false);
    watched->announce (true);
    EXPECT_EQ (target->calls, (std::vector<std::string> {"deactivate", "activate"}));

    AutoPtr<Message> changed (new Message (kChanged));
    // kChanged is not an activation message, so the target gets no call.
    watched->signal (*changed);
    EXPECT_EQ (target->calls.size (), 2u);

    auto* dying = new Switchable (true);
    // Watching a new object drops the previous one; neither this switch nor the destruction below
    // adds a call to the target.
    delegate.setWatchedObject (dying);
    dying->release ();
    EXPECT_FALSE (delegate.isActive ());        // let go of the destroyed object
    watched->announce (false);                  // no longer watched
    EXPECT_EQ (target->calls.size (), 2u);
}

TEST_F (SignalSinks, EmbeddedObserversAnswerOnlyTheObserverInterface)
{
    AutoSignalSink sink (CString ("Test.Sinks.Query"));
    ActivationDelegate delegate;
    // Both helpers are embedded stack objects; each answers IObserver with its own address and
    // IUnknown, refuses ISubject and nulls the out pointer, and retain and release both answer 1.
    for (IObserver* observer : {static_cast<IObserver*> (&sink), static_cast<IObserver*> (&delegate)})
    {
        void* part = nullptr;
        EXPECT_EQ (observer->queryInterface (IObserver::iid, &part), kResultOk);
        EXPECT_EQ (part, observer);
        EXPECT_EQ (observer->queryInterface (IUnknown::iid, &part), kResultOk);
        EXPECT_EQ (observer->queryInterface (ISubject::iid, &part), kNoInterface);
        EXPECT_EQ (part, nullptr);
        EXPECT_EQ (observer->retain (), 1u);
        EXPECT_EQ (observer->release (), 1u);
    }
}

} // namespace
} // namespace Tyx

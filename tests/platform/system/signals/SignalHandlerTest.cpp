/*
 * Tests the process-wide signal handler that carries messages from subjects to observers, either
 * at once through signal or through a queue filled by deferSignal and postMessage and drained by
 * dispatchPending or flush. Observers append "name:id:value" entries to a Journal whose summary
 * the tests compare. The fixture flushes the queue before and after each test so nothing queued in
 * one test reaches the next. Several tests free observers or subjects in the middle of delivery
 * and check that the handler then neither calls them nor keeps what was queued for them.
 */
#include "platform/system/SignalTestObjects.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace Tyx;
using namespace Tyx::Testing;

namespace {

class SignalHandlerTest : public ::testing::Test
{
protected:
    ISignalHandler& handler = *GetSignalHandler ();
    Journal journal;

    void SetUp () override { handler.flush (); }
    void TearDown () override { handler.flush (); }

    /// A heap message with one reference, as posting hands it over.
    static IMessage* message (const char* id, int64 value = 0) { return new TestMessage (id, value); }
};

TEST_F (SignalHandlerTest, SignalReachesEveryObserverOnceBeforeReturning)
{
    AutoPtr<TestSubject> subject (new TestSubject);
    AutoPtr<TestObserver> a (new TestObserver ("a", journal));
    AutoPtr<TestObserver> b (new TestObserver ("b", journal));
    subject->addObserver (a);
    subject->addObserver (b);
    // A second add is ignored, so each observer gets one entry per signal.
    subject->addObserver (a);       // a second add changes nothing

    TestMessage hello ("hello", 7);
    subject->signal (hello);
    EXPECT_EQ (journal.summary (), "a:hello:7 b:hello:7");
    ASSERT_EQ (journal.get ().size (), 2u);
    // Observers receive the signalling subject itself.
    EXPECT_EQ (journal.get ()[0].subject, subject.get ());

    EXPECT_EQ (handler.removeObserver (subject, a), kResultOk);
    // Removing an observer that is no longer there answers kResultFalse.
    EXPECT_EQ (handler.removeObserver (subject, a), kResultFalse);
    subject->signal (hello);
    EXPECT_EQ (journal.summary (), "a:hello:7 b:hello:7 b:hello:7");
}

TEST_F (SignalHandlerTest, AnnounceChangeSignalsChangedAtOnce)
{
    AutoPtr<TestSubject> subject (new TestSubject);
    AutoPtr<TestObserver> a (new TestObserver ("a", journal));
    subject->addObserver (a);
    // The "changed" message is delivered during the call with value 0, and nothing is queued.
    EXPECT_EQ (handler.announceChange (subject), kResultOk);
    EXPECT_EQ (journal.summary (), "a:changed:0");
    EXPECT_EQ (handler.countPending (), 0);
}

TEST_F (SignalHandlerTest, RefusesNullArguments)
{
    AutoPtr<TestSubject> subject (new TestSubject);
    AutoPtr<TestObserver> a (new TestObserver ("a", journal));
    TestMessage hello ("hello");
    EXPECT_EQ (handler.addObserver (nullptr, a), kInvalidArgument);
    EXPECT_EQ (handler.addObserver (subject, nullptr), kInvalidArgument);
    EXPECT_EQ (handler.signal (nullptr, hello), kInvalidArgument);
    EXPECT_EQ (handler.deferSignal (nullptr, hello), kInvalidArgument);
    EXPECT_EQ (handler.postMessage (a, nullptr, 0), kInvalidArgument);

    // A post without an observer still takes over the message's reference.
    auto* orphan = new TestMessage ("orphan");
    orphan->retain ();
    EXPECT_EQ (handler.postMessage (nullptr, orphan, 0), kInvalidArgument);
    EXPECT_EQ (orphan->getRetainCount (), 1);
    orphan->release ();
    EXPECT_EQ (handler.countPending (), 0);
}

TEST_F (SignalHandlerTest, ObserversAddedDuringDeliveryWaitForTheNextSignal)
{
    AutoPtr<TestSubject> subject (new TestSubject);
    AutoPtr<TestObserver> a (new TestObserver ("a", journal));
    AutoPtr<TestObserver> late (new TestObserver ("late", journal));
    // late is added during delivery of first and receives only second, so additions wait for the
    // next signal.
    a->onNotify = [&] (ISubject*, IMessage&) { subject->addObserver (late); };
    subject->addObserver (a);

    TestMessage first ("first");
    TestMessage second ("second");
    subject->signal (first);
    subject->signal (second);
    EXPECT_EQ (journal.summary (), "a:first:0 a:second:0 late:second:0");
}

TEST_F (SignalHandlerTest, ObserversRemovedDuringDeliveryAreSkipped)
{
    AutoPtr<TestSubject> subject (new TestSubject);
    AutoPtr<TestObserver> a (new TestObserver ("a", journal));
    AutoPtr<TestObserver> b (new TestObserver ("b", journal));
    AutoPtr<TestObserver> c (new TestObserver ("c", journal));
    // a removes itself and b; c stays. Nothing may be skipped or repeated because the list changed.
    a->onNotify = [&] (ISubject*, IMessage&) {
        subject->removeObserver (a);
        subject->removeObserver (b);
    };
    subject->addObserver (a);
    subject->addObserver (b);
    subject->addObserver (c);

    TestMessage first ("first");
    TestMessage second ("second");
    subject->signal (first);
    subject->signal (second);
    EXPECT_EQ (journal.summary (), "a:first:0 c:first:0 c:second:0");
}

TEST_F (SignalHandlerTest, ObserverFreedDuringDeliveryIsNotNotified)
{
    // Under the address sanitizer a notify of the freed observer would be reported.
    AutoPtr<TestSubject> subject (new TestSubject);
    AutoPtr<TestObserver> a (new TestObserver ("a", journal));
    // Holds one reference; the release inside a's notify frees it, and a runs first because it was
    // added first.
    auto* doomed = new TestObserver ("doomed", journal);
    a->onNotify = [&] (ISubject*, IMessage&) {
        if (doomed)
        {
            doomed->release ();     // its destructor forgets it
            doomed = nullptr;
        }
    };
    subject->addObserver (a);
    subject->addObserver (doomed);

    TestMessage hello ("hello");
    subject->signal (hello);
    EXPECT_EQ (journal.summary (), "a:hello:0");
}

TEST_F (SignalHandlerTest, SubjectFreedDuringDeliveryStopsTheWalk)
{
    auto* subject = new TestSubject;
    AutoPtr<TestObserver> a (new TestObserver ("a", journal));
    AutoPtr<TestObserver> b (new TestObserver ("b", journal));
    // Frees the subject during delivery, so b must not be reached. The handler is called directly
    // because the subject does not survive the call.
    a->onNotify = [&] (ISubject*, IMessage&) { subject->release (); };
    subject->addObserver (a);
    subject->addObserver (b);

    TestMessage hello ("hello");
    handler.signal (subject, hello);
    EXPECT_EQ (journal.summary (), "a:hello:0");
}

TEST_F (SignalHandlerTest, QueuedDeliveriesKeepPostingOrderAndWaitForTheDrain)
{
    AutoPtr<TestSubject> subject (new TestSubject);
    AutoPtr<TestObserver> a (new TestObserver ("a", journal));
    AutoPtr<TestObserver> b (new TestObserver ("b", journal));
    subject->addObserver (a);

    AutoPtr<TestMessage> deferred (new TestMessage ("deferred", 1));
    // Posts and deferred signals share one queue, delivered in posting order whatever their kind.
    handler.postMessage (b, message ("post", 1), 0);
    subject->deferSignal (*deferred);
    handler.postMessage (a, message ("post", 2), 0);
    handler.postMessage (b, message ("post", 3), 0);
    EXPECT_EQ (journal.summary (), "");
    EXPECT_EQ (handler.countPending (), 4);
    // Two references: this AutoPtr and the one the queue keeps until delivery.
    EXPECT_EQ (deferred->getRetainCount (), 2);     // the queue holds its own reference

    EXPECT_EQ (handler.dispatchPending (), 4);
    EXPECT_EQ (journal.summary (), "b:post:1 a:deferred:1 a:post:2 b:post:3");
    EXPECT_EQ (journal.get ()[0].subject, nullptr);  // a posted message comes without a subject
    EXPECT_EQ (journal.get ()[1].subject, subject.get ());
    EXPECT_EQ (deferred->getRetainCount (), 1);
    EXPECT_EQ (handler.countPending (), 0);
}

TEST_F (SignalHandlerTest, DeferredSignalReachesTheObserversOfDeliveryTime)
{
    AutoPtr<TestSubject> subject (new TestSubject);
    AutoPtr<TestObserver> a (new TestObserver ("a", journal));
    AutoPtr<TestObserver> b (new TestObserver ("b", journal));
    subject->addObserver (a);
    AutoPtr<IMessage> deferred (message ("deferred"));
    // Observers are looked up at delivery time: a is removed and b added before the drain, so only
    // b gets the message.
    subject->deferSignal (*deferred);
    subject->removeObserver (a);
    subject->addObserver (b);
    handler.dispatchPending ();
    EXPECT_EQ (journal.summary (), "b:deferred:0");
}

TEST_F (SignalHandlerTest, WhatIsPostedDuringADrainWaitsForTheNextOne)
{
    AutoPtr<TestObserver> a (new TestObserver ("a", journal));
    // An observer that posts to itself on every message must not keep one drain going for ever.
    a->onNotify = [&] (ISubject*, IMessage& received) {
        // Each round posts the next value; a drain delivers only what was queued when it began, so
        // every dispatch returns 1 and one message is still left at the end.
        handler.postMessage (a, message ("again", received.getArg (0).getInt () + 1), 0);
    };
    handler.postMessage (a, message ("again", 1), 0);
    EXPECT_EQ (handler.dispatchPending (), 1);
    EXPECT_EQ (handler.dispatchPending (), 1);
    EXPECT_EQ (journal.summary (), "a:again:1 a:again:2");
    // Cleared so the flush in TearDown delivers the last message without posting another.
    a->onNotify = nullptr;
    EXPECT_EQ (handler.countPending (), 1);
}

TEST_F (SignalHandlerTest, DelayedMessagesWaitTheirTimeWithoutHoldingUpOthers)
{
    AutoPtr<TestObserver> a (new TestObserver ("a", journal));
    const auto posted = std::chrono::steady_clock::now ();
    // Delayed 60 ms; soon, posted after it, is due first, and a drain delivers only what is due.
    handler.postMessage (a, message ("late", 1), 60);
    handler.postMessage (a, message ("soon", 2), 0);

    EXPECT_EQ (handler.dispatchPending (), 1);
    EXPECT_EQ (journal.summary (), "a:soon:2");
    EXPECT_EQ (handler.countPending (), 1);

    // Blocks for up to 5000 ms until an entry is due; true means it became due, at least 60 ms
    // after posting.
    EXPECT_TRUE (handler.waitForPending (5000));
    EXPECT_GE (std::chrono::steady_clock::now () - posted, std::chrono::milliseconds (60));
    EXPECT_EQ (handler.dispatchPending (), 1);
    EXPECT_EQ (journal.summary (), "a:soon:2 a:late:1");
}

TEST_F (SignalHandlerTest, WaitForPendingTimesOutWhenNothingIsDue)
{
    AutoPtr<TestObserver> a (new TestObserver ("a", journal));
    // With nothing queued the wait times out; a message delayed 10 s is still not due within 20
    // ms.
    EXPECT_FALSE (handler.waitForPending (10));
    handler.postMessage (a, message ("late"), 10000);
    EXPECT_FALSE (handler.waitForPending (20));
    EXPECT_EQ (handler.dispatchPending (), 0);
    // flush delivers entries not yet due as well and returns how many it delivered.
    EXPECT_EQ (handler.flush (), 1);        // a flush does not wait for the delay
    EXPECT_EQ (journal.summary (), "a:late:0");
}

TEST_F (SignalHandlerTest, PostsFromAWorkerArriveInOrderOnTheDrainingThread)
{
    AutoPtr<TestObserver> a (new TestObserver ("a", journal));
    std::thread::id deliveredOn;
    a->onNotify = [&] (ISubject*, IMessage&) { deliveredOn = std::this_thread::get_id (); };

    // The worker posts values 0 to 199 while this thread waits and drains until all arrive or 10 s
    // pass; the checks below demand posting order and delivery on the draining thread.
    constexpr int kCount = 200;
    std::thread worker ([&] {
        for (int i = 0; i < kCount; i++)
            handler.postMessage (a, message ("result", i), 0);
    });

    int delivered = 0;
    const auto giveUp = std::chrono::steady_clock::now () + std::chrono::seconds (10);
    while (delivered < kCount && std::chrono::steady_clock::now () < giveUp)
    {
        handler.waitForPending (50);
        delivered += handler.dispatchPending ();
    }
    worker.join ();

    ASSERT_EQ (delivered, kCount);
    auto received = journal.get ();
    for (int i = 0; i < kCount; i++)
        EXPECT_EQ (received[static_cast<size_t> (i)].value, i) << "message " << i;
    EXPECT_EQ (deliveredOn, std::this_thread::get_id ());
}

TEST_F (SignalHandlerTest, ForgettingAnObserverDropsWhatWasPostedToIt)
{
    auto* doomed = new TestObserver ("doomed", journal);
    AutoPtr<TestObserver> other (new TestObserver ("other", journal));
    auto* kept = new TestMessage ("kept");
    // The extra reference lets the test see the count come back to 1 once the queue drops the
    // message.
    kept->retain ();

    handler.postMessage (doomed, kept, 0);
    handler.postMessage (doomed, message ("delayed"), 30);
    handler.postMessage (other, message ("other"), 0);
    // Releasing the last reference drops both entries posted to doomed, so only the one for other
    // is still pending.
    doomed->release ();     // forgets itself; the queue must not reach it afterwards

    EXPECT_EQ (kept->getRetainCount (), 1);     // the dropped message was given back
    kept->release ();
    EXPECT_EQ (handler.countPending (), 1);
    EXPECT_EQ (handler.flush (), 1);
    EXPECT_EQ (journal.summary (), "other:other:0");
}

TEST_F (SignalHandlerTest, ForgettingASubjectDropsItsDeferredSignals)
{
    auto* doomed = new TestSubject;
    AutoPtr<TestSubject> other (new TestSubject);
    AutoPtr<TestObserver> a (new TestObserver ("a", journal));
    doomed->addObserver (a);
    other->addObserver (a);

    AutoPtr<TestMessage> first (new TestMessage ("first"));
    AutoPtr<IMessage> second (message ("second"));
    doomed->deferSignal (*first);
    other->deferSignal (*second);
    // Freeing the subject drops its deferred signal and the queue's reference to first, so only
    // second is delivered.
    doomed->release ();

    EXPECT_EQ (first->getRetainCount (), 1);
    EXPECT_EQ (handler.flush (), 1);
    EXPECT_EQ (journal.summary (), "a:second:0");
}

TEST_F (SignalHandlerTest, ObserverFreedByAnEarlierQueuedDeliveryGetsNothingMore)
{
    auto* doomed = new TestObserver ("doomed", journal);
    AutoPtr<TestObserver> killer (new TestObserver ("killer", journal));
    // killer frees doomed during the drain; the entry posted to doomed is dropped, not delivered,
    // so the drain counts 1 and nothing stays pending.
    killer->onNotify = [&] (ISubject*, IMessage&) {
        if (doomed)
        {
            doomed->release ();
            doomed = nullptr;
        }
    };
    handler.postMessage (killer, message ("kill"), 0);
    handler.postMessage (doomed, message ("never"), 0);
    EXPECT_EQ (handler.dispatchPending (), 1);
    EXPECT_EQ (journal.summary (), "killer:kill:0");
    EXPECT_EQ (handler.countPending (), 0);
}

TEST_F (SignalHandlerTest, ForgettingOnAnotherThreadWaitsForADeliveryUnderWay)
{
    AutoPtr<TestSubject> subject (new TestSubject);
    auto* observer = new TestObserver ("slow", journal);
    // Atomic flags because the notify runs on the signaller thread while this thread reads them.
    std::atomic<bool> inside {false};
    std::atomic<bool> finished {false};
    observer->onNotify = [&] (ISubject*, IMessage&) {
        inside = true;
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
        finished = true;
    };
    subject->addObserver (observer);

    std::thread signaller ([&] {
        TestMessage hello ("hello");
        handler.signal (subject, hello);
    });
    // Waits until delivery is under way so the release below races with a running notify.
    while (!inside)
        std::this_thread::yield ();
    observer->release ();           // forgets itself: must not return while its notify still runs
    // finished being true shows that the release waited for the notify on the other thread to
    // return.
    EXPECT_TRUE (finished);
    signaller.join ();
}

} // namespace

/*
 * Tests the UserThread lifecycle with small subclasses. Polling loops until asked to stop, Quick
 * returns at once, Stubborn ignores the request until an outside flag is set, and Poster posts
 * messages to a Collector. Tests start threads, poll their state with eventually, and stop them
 * with timeouts. They cover a second start, restarting after a stop, a stop that times out while
 * the thread keeps running, and a thread that outlives its object. Each subclass destructor calls
 * stopThread with a bound.
 */
#include "core/threads/UserThread.h"

#include "core/objects/Message.h"
#include "tyx/system/ISignalHandler.h"
#include "tyx/system/IThread.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace Tyx::Threading {
namespace {

using namespace std::chrono_literals;

// Waits (bounded) until the condition holds; answers whether it did.
template <class Condition>
bool eventually (Condition condition)
{
    // 2000 tries a millisecond apart, then one last check after the final sleep.
    for (int i = 0; i < 2000; i++)
    {
        if (condition ())
            return true;
        std::this_thread::sleep_for (1ms);
    }
    return condition ();
}

// Works until asked to stop, counting how often its work began.
class Polling : public UserThread
{
public:
    std::atomic<int> runs {0};
    std::atomic<bool> entered {false};

    Polling () : UserThread ("Polling") {}
    ~Polling () { stopThread (1000); }

    int run () override
    {
        runs++;
        entered = true;
        while (!shouldTerminate ())
            std::this_thread::sleep_for (1ms);
        return 7;
    }
};

// Returns at once.
class Quick : public UserThread
{
public:
    Quick () : UserThread ("Quick") {}
    ~Quick () { stopThread (1000); }
    int run () override { return 0; }
};

// Ignores the termination request until a flag outside it is set; touches nothing of itself afterwards.
class Stubborn : public UserThread
{
public:
    std::atomic<bool>* release;
    std::atomic<bool>* entered;
    std::atomic<bool>* left;

    Stubborn (std::atomic<bool>* release, std::atomic<bool>* entered, std::atomic<bool>* left)
    : UserThread ("Stubborn"), release (release), entered (entered), left (left)
    {}
    ~Stubborn () { stopThread (1000); }

    int run () override
    {
        // The pointers are copied into locals before waiting, so once the owner is destroyed the
        // run touches only the outside atomics, never its own members.
        std::atomic<bool>* until = release;
        std::atomic<bool>* done = left;
        entered->store (true);
        while (!until->load ())
            std::this_thread::sleep_for (1ms);
        done->store (true);
        return 0;
    }
};

TEST (UserThread, StopBeforeStartAnswersTrueAndChangesNothing)
{
    Polling worker;
    // Stopping a never-started worker answers true and leaves every state flag false.
    EXPECT_TRUE (worker.stopThread (0));
    EXPECT_FALSE (worker.isThreadStarted ());
    EXPECT_FALSE (worker.isThreadRunning ());
    EXPECT_FALSE (worker.shouldTerminate ());
    EXPECT_STREQ (worker.getName (), "Polling");
}

TEST (UserThread, StartsOnceRunsUntilAskedAndStartsAgainAfterAStop)
{
    Polling worker;
    worker.startThread (kThreadPriorityBelowNormal, -1);
    // runs staying at 1 after the stop confirms the second start made no thread.
    worker.startThread (kThreadPriorityBelowNormal, -1);     // a thread exists: nothing
    EXPECT_TRUE (worker.isThreadStarted ());
    EXPECT_TRUE (worker.isThreadRunning ());
    ASSERT_TRUE (eventually ([&] { return worker.entered.load (); }));
    EXPECT_FALSE (worker.shouldTerminate ());

    EXPECT_TRUE (worker.stopThread (5000));
    EXPECT_EQ (worker.runs.load (), 1);
    EXPECT_FALSE (worker.isThreadStarted ());
    EXPECT_FALSE (worker.isThreadRunning ());
    // The termination request stays set after the stop until the next start clears it.
    EXPECT_TRUE (worker.shouldTerminate ());

    worker.startThread (kThreadPriorityNormal, 0);           // affinity is best effort
    EXPECT_FALSE (worker.shouldTerminate ());
    ASSERT_TRUE (eventually ([&] { return worker.runs.load () == 2; }));
    worker.requestTerminate ();
    // requestTerminate only asks; the run ends, yet the object counts as started until stopThread.
    EXPECT_TRUE (eventually ([&] { return !worker.isThreadRunning (); }));
    EXPECT_TRUE (worker.isThreadStarted ());
    EXPECT_TRUE (worker.stopThread (1000));
}

TEST (UserThread, FinishedRunLeavesTheThreadStartedUntilStopped)
{
    Quick worker;
    worker.startThread (kThreadPriorityNormal, -1);
    ASSERT_TRUE (eventually ([&] { return !worker.isThreadRunning (); }));
    EXPECT_TRUE (worker.isThreadStarted ());
    EXPECT_TRUE (worker.stopThread (1000));
    EXPECT_FALSE (worker.isThreadStarted ());
}

TEST (UserThread, ThreadThatIgnoresTheRequestIsLeftRunningAndStopAnswersFalse)
{
    std::atomic<bool> release {false}, entered {false}, left {false};
    Stubborn worker (&release, &entered, &left);
    worker.startThread (kThreadPriorityNormal, -1);
    ASSERT_TRUE (eventually ([&] { return entered.load (); }));

    // The 20 ms wait runs out with the thread still in its loop: stop answers false and clears
    // started, but the thread keeps running.
    EXPECT_FALSE (worker.stopThread (20));
    EXPECT_FALSE (worker.isThreadStarted ());
    EXPECT_TRUE (worker.isThreadRunning ());     // never killed
    EXPECT_FALSE (left.load ());

    worker.startThread (kThreadPriorityNormal, -1);          // the earlier work still runs: nothing
    EXPECT_FALSE (worker.isThreadStarted ());

    release = true;
    EXPECT_TRUE (eventually ([&] { return !worker.isThreadRunning (); }));
    EXPECT_TRUE (left.load ());

    worker.startThread (kThreadPriorityNormal, -1);          // ended: the object can start again
    EXPECT_TRUE (worker.isThreadStarted ());
    EXPECT_TRUE (worker.stopThread (1000));
}

TEST (UserThread, ThreadThatOutlivesItsOwnerEndsWithoutTouchingIt)
{
    std::atomic<bool> release {false}, entered {false}, left {false};
    {
        Stubborn worker (&release, &entered, &left);
        worker.startThread (kThreadPriorityNormal, -1);
        ASSERT_TRUE (eventually ([&] { return entered.load (); }));
        // Stop fails, so the destructor's stopThread at scope end meets a thread that still runs;
        // the run relies only on its local copies of the flag pointers.
        EXPECT_FALSE (worker.stopThread (10));
    }   // the owner goes first; its destructor's stop has nothing left to wait for
    release = true;
    ASSERT_TRUE (eventually ([&] { return left.load (); }));
    std::this_thread::sleep_for (50ms);      // lets the thread's last write to the shared flags land
}

// Like the search worker: results made and posted on the worker's thread, delivered on the draining one.
class Poster : public UserThread
{
public:
    IObserver* target;
    Poster (IObserver* target) : UserThread ("Search"), target (target) {}
    ~Poster () { stopThread (5000); }

    int run () override
    {
        // Up to 50 messages carrying their index, cut short if termination is requested.
        for (int i = 0; i < 50 && !shouldTerminate (); i++)
            (new Message (CString ("result"), Variant (i)))->post (target);
        return 0;
    }
};

class Collector : public Object
{
public:
    std::vector<int64> values;
    ~Collector () override { detachSignals (); }
    void notify (ISubject*, IMessage& message) override
    {
        // Other messages are ignored; each "result" adds its integer argument.
        if (isMessage (message, "result"))
            values.push_back (message.getArg (0).getInt ());
    }
};

TEST (UserThread, WorkerPostsItsResultsToTheOwnersThread)
{
    ISignalHandler* handler = GetSignalHandler ();
    // Flushing first keeps messages left over from earlier work out of the count.
    handler->flush ();
    AutoPtr<Collector> collector (new Collector);
    {
        Poster worker (collector);
        worker.startThread (kThreadPriorityBelowNormal, -1);
        // Loops until the worker has ended and nothing is pending, so messages posted just before
        // the run returns are still dispatched; each wait is bounded to 5 ms.
        while (worker.isThreadRunning () || handler->countPending () > 0)
        {
            handler->waitForPending (5);
            handler->dispatchPending ();
        }
        EXPECT_TRUE (worker.stopThread (5000));
    }
    handler->flush ();
    // All 50 values arrive, in the order they were posted.
    ASSERT_EQ (collector->values.size (), 50u);
    for (int64 i = 0; i < 50; i++)
        EXPECT_EQ (collector->values[i], i);     // in posting order
}

} // namespace
} // namespace Tyx::Threading

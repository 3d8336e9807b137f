/*
 * Tests the native threads made by CreateNativeThread from an entry function, a name and an
 * argument. Each entry function gets a Shared record or its own struct, and that record must
 * outlive the thread. The tests go through creation, the single start, requestStop, timed join,
 * results and priority and affinity settings. They also check release of a thread while it still
 * runs, which threads and sanitizers must survive without leaks.
 */
#include "tyx/system/IThread.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <pthread.h>
#include <thread>

using namespace Tyx;
using namespace Tyx::Threading;

namespace {

/// What a test thread shares with the test; it must outlive the thread.
struct Shared
{
    IThread* thread = nullptr;          ///< set before start, for the stop request
    std::atomic<bool> release {false};  ///< lets a stubborn thread end
    std::atomic<int> rounds {0};
    // Filled by the thread itself with the name the system gave it.
    char name[32] = {};
};

int32 runUntilStopped (void* argument)
{
    auto* shared = static_cast<Shared*> (argument);
    // Reads its own name from inside the thread, where the system's setting is visible.
    pthread_getname_np (pthread_self (), shared->name, sizeof (shared->name));
    // Needs shared->thread to be set before start.
    while (!shared->thread->shouldStop ())
    {
        shared->rounds++;
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return 42;
}

// Ignores stop requests and ends only when release is set.
int32 ignoreStop (void* argument)
{
    auto* shared = static_cast<Shared*> (argument);
    while (!shared->release)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    return 7;
}

int32 returnAtOnce (void*)
{
    return 3;
}

TEST (SystemThread, RunsNamedAndStopsWhenAsked)
{
    Shared shared;
    AutoPtr<IThread> thread (CreateNativeThread (runUntilStopped, "NetParamListener", &shared));
    ASSERT_NE (thread.get (), nullptr);
    // Set before start, as runUntilStopped calls shouldStop on it.
    shared.thread = thread;
    EXPECT_STREQ (thread->getName (), "NetParamListener");
    EXPECT_FALSE (thread->isRunning ());

    ASSERT_EQ (thread->start (), kResultOk);
    EXPECT_TRUE (thread->isRunning ());
    EXPECT_EQ (thread->start (), kResultFalse);       // once only
    // Waits for one round, so the thread has already stored its name before the stop.
    while (shared.rounds == 0)
        std::this_thread::yield ();

    thread->requestStop ();
    EXPECT_TRUE (thread->join (5000));
    EXPECT_FALSE (thread->isRunning ());
    EXPECT_EQ (thread->getResult (), 42);
    EXPECT_STREQ (shared.name, "NetParamListene");  // the system keeps 15 bytes of a thread's name
    EXPECT_TRUE (thread->join (0));                 // joining an ended thread again is harmless
}

TEST (SystemThread, JoinTimesOutAndNothingIsKilled)
{
    // Allocated on the heap and deleted only after the join at the end, since the thread uses it
    // after the test's AutoPtr is gone.
    Shared* shared = new Shared;
    AutoPtr<IThread> thread (CreateNativeThread (ignoreStop, "Search", shared));
    shared->thread = thread;
    ASSERT_EQ (thread->start (), kResultOk);

    thread->requestStop ();
    const auto started = std::chrono::steady_clock::now ();
    // The thread ignores the stop, so the 50 ms join must time out and take at least that long.
    EXPECT_FALSE (thread->join (50));
    EXPECT_GE (std::chrono::steady_clock::now () - started, std::chrono::milliseconds (50));
    EXPECT_EQ (thread->terminate (), kNotImplemented);
    EXPECT_TRUE (thread->isRunning ());

    // The owner lets go of a thread that did not stop; the thread keeps its state until it ends.
    IThread* weak = thread;
    // Keeps its own reference, so clearing the AutoPtr does not end the test's access.
    weak->retain ();
    thread = nullptr;
    // Only now can ignoreStop return its 7.
    shared->release = true;
    EXPECT_TRUE (weak->join (5000));
    EXPECT_EQ (weak->getResult (), 7);
    weak->release ();
    delete shared;
}

TEST (SystemThread, ReleasedWhileRunningEndsCleanly)
{
    // The last reference goes on the thread itself; the sanitizers check that nothing leaks or is reused.
    static std::atomic<bool> done {false};
    auto entry = [] (void*) -> int32 {
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
        done = true;
        return 0;
    };
    IThread* thread = CreateNativeThread (entry, "Detached", nullptr);
    ASSERT_EQ (thread->start (), kResultOk);
    thread->release ();
    const auto giveUp = std::chrono::steady_clock::now () + std::chrono::seconds (5);
    while (!done && std::chrono::steady_clock::now () < giveUp)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    EXPECT_TRUE (done);
    // Gives the thread time to finish returning after it set done.
    std::this_thread::sleep_for (std::chrono::milliseconds (20));
}

TEST (SystemThread, FinishedWorkLeavesTheThreadEndedUntilJoined)
{
    AutoPtr<IThread> thread (CreateNativeThread (returnAtOnce, "Quick", nullptr));
    ASSERT_EQ (thread->start (), kResultOk);
    const auto giveUp = std::chrono::steady_clock::now () + std::chrono::seconds (5);
    // Polls for up to 5 seconds until the entry has returned.
    while (thread->isRunning () && std::chrono::steady_clock::now () < giveUp)
        std::this_thread::yield ();
    EXPECT_FALSE (thread->isRunning ());
    EXPECT_EQ (thread->getResult (), 3);
    EXPECT_TRUE (thread->join (0));
}

TEST (SystemThread, NeverStartedThreadJoinsAtOnce)
{
    AutoPtr<IThread> thread (CreateNativeThread (returnAtOnce, "Idle", nullptr));
    // A thread that never started has nothing to wait for and reports result 0.
    EXPECT_TRUE (thread->join (0));
    EXPECT_EQ (thread->getResult (), 0);
    // Without an entry function, no thread is made.
    EXPECT_EQ (CreateNativeThread (nullptr, "NoEntry", nullptr), nullptr);
}

TEST (SystemThread, PrioritiesAndAffinityAreBestEffort)
{
    Shared shared;
    AutoPtr<IThread> thread (CreateNativeThread (runUntilStopped, "Tuned", &shared));
    shared.thread = thread;

    // Before start: kept and applied when the thread begins.
    EXPECT_EQ (thread->setPriority (kThreadPriorityBelowNormal), kResultOk);
    EXPECT_EQ (thread->getPriority (), kThreadPriorityBelowNormal);
    EXPECT_EQ (thread->setAffinity (-1), kResultOk);
    // -1 is accepted as an affinity below but is refused as a priority; -2 is refused as an
    // affinity.
    EXPECT_EQ (thread->setPriority (-1), kInvalidArgument);
    EXPECT_EQ (thread->setAffinity (-2), kInvalidArgument);
    ASSERT_EQ (thread->start (), kResultOk);

    // While running: the system may refuse; the answer says so and nothing else changes.
    const tresult raised = thread->setPriority (kThreadPriorityHigh);
    EXPECT_TRUE (raised == kResultOk || raised == kResultFalse);
    // The requested priority is reported even when the system refused it.
    EXPECT_EQ (thread->getPriority (), kThreadPriorityHigh);
    EXPECT_EQ (thread->setPriority (kThreadPriorityLowest), kResultOk);   // lowering is always allowed
    EXPECT_EQ (thread->setAffinity (0), kResultOk);
    // CPU_SETSIZE - 1 is the highest index a cpu_set_t holds, and that CPU may not exist.
    const tresult farAway = thread->setAffinity (CPU_SETSIZE - 1);
    EXPECT_TRUE (farAway == kResultOk || farAway == kResultFalse);

    thread->requestStop ();
    EXPECT_TRUE (thread->join (5000));
}

TEST (SystemThread, ThreadCannotJoinItself)
{
    struct Self
    {
        IThread* thread = nullptr;
        std::atomic<bool> ready {false};
        // Starts as true, so false can only come from the thread's own join call.
        bool joined = true;
    } self;
    auto entry = [] (void* argument) -> int32 {
        auto* s = static_cast<Self*> (argument);
        while (!s->ready)
            std::this_thread::yield ();
        // A thread joining itself must answer false within its 10 ms.
        s->joined = s->thread->join (10);
        return 0;
    };
    AutoPtr<IThread> thread (CreateNativeThread (entry, "SelfJoin", &self));
    self.thread = thread;
    ASSERT_EQ (thread->start (), kResultOk);
    // The thread waits for this, which is set only after start has returned.
    self.ready = true;
    EXPECT_TRUE (thread->join (5000));
    EXPECT_FALSE (self.joined);
}

} // namespace

/*
 * Tests the library's native thread wrapper and its registry of threads. Threads are made with
 * createThread, then started and joined. Worker is the usual entry point: it publishes what the
 * thread sees of itself and then waits for a flag, so the test can inspect a live thread. The
 * registry is read through getThreadStatistics, which lists the main thread, started threads and
 * registered foreign threads with name, priority and CPU share. Further tests cover what
 * getCurrentThread answers on the main thread, on library-made threads and on unknown threads, and
 * the floating-point mode set on each thread.
 */
#include "threading/NativeThread.h"
#include "threading/TLS.h"
#include "tyx/base/Time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include <xmmintrin.h>

using namespace Tyx;
using namespace Tyx::Threading;

namespace {

const char* nameOfThread (INativeThread* thread)
{
    // Casts to the concrete NativeThread to read the name, so it holds only for records made by
    // this library.
    return static_cast<NativeThread*> (thread)->getName ();
}

/// The registered threads' statistics, by name.
std::vector<ThreadStatistics> statistics ()
{
    // Room for 64 records; the vector is then cut to the count getThreadStatistics reports as
    // filled, so at most 64 threads are seen.
    std::vector<ThreadStatistics> records (64);
    records.resize (static_cast<size_t> (getThreadStatistics (records.data (), static_cast<int32> (records.size ()))));
    return records;
}

const ThreadStatistics* findByHandle (const std::vector<ThreadStatistics>& records, ThreadHandle handle)
{
    for (const auto& record : records)
        if (record.nativeHandle == static_cast<uint64> (handle))
            return &record;
    return nullptr;
}

/// A thread body that stays until told to go, reporting what it sees of itself.
struct Worker
{
    std::atomic<bool> go {false};
    std::atomic<bool> running {false};
    INativeThread* current = nullptr;          ///< the thread's own record as getCurrentThread answered it
    unsigned int mode = 0;               ///< the thread's MXCSR

    // Stores MXCSR and the current-thread record before setting running, so a test that waited for
    // running may read both; the record is released by the tests. The entry then polls go every
    // millisecond and answers 42 once it is set.
    static uint32 main (void* argument)
    {
        auto* self = static_cast<Worker*> (argument);
        self->mode = _mm_getcsr ();
        self->current = getCurrentThread ();
        self->running = true;
        while (!self->go.load ())
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        return 42;
    }
};

bool waitFor (const std::atomic<bool>& flag)
{
    // Up to 5000 one-millisecond sleeps, at least about five seconds, before answering with the
    // flag still false.
    for (int waited = 0; waited < 5000 && !flag.load (); waited++)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    return flag.load ();
}

} // namespace

TEST (NativeThread, CreateNeedsAnEntry)
{
    EXPECT_EQ (createThread (nullptr, "none", nullptr), nullptr);
}

TEST (NativeThread, RunsItsEntryAndJoins)
{
    Worker worker;
    AutoPtr<INativeThread> thread (createThread (&Worker::main, "Worker", &worker));
    ASSERT_TRUE (thread);
    EXPECT_FALSE (thread->join ()) << "nothing to wait for before start";

    ASSERT_EQ (thread->start (), kResultOk);
    EXPECT_NE (thread->start (), kResultOk) << "a thread starts once";
    ASSERT_TRUE (waitFor (worker.running));
    EXPECT_EQ (worker.current, thread.get ()) << "the thread finds its own record";
    EXPECT_TRUE (pthread_equal (thread->getNativeHandle (), worker.current->getNativeHandle ()));
    EXPECT_EQ (thread->terminate (), kNotImplemented) << "threads are never killed";

    worker.go = true;
    EXPECT_TRUE (thread->join ());
    EXPECT_TRUE (thread->join ()) << "joining an ended thread again answers at once";
    // getCurrentThread gave the worker a reference of its own, which the test drops here.
    worker.current->release ();
}

TEST (NativeThread, OutlivesItsCreatorsReference)
{
    Worker worker;
    INativeThread* thread = createThread (&Worker::main, "Detached", &worker);
    ASSERT_TRUE (thread);
    ASSERT_EQ (thread->start (), kResultOk);
    ASSERT_TRUE (waitFor (worker.running));
    worker.current->release ();
    thread->release ();             // the running thread keeps its record until it ends
    worker.go = true;

    // Nothing joins it: the thread frees its record when it ends, which takes the record off the list.
    auto listed = [] {
        for (const auto& record : statistics ())
            if (std::strcmp (record.name, "Detached") == 0)
                return true;
        return false;
    };
    // Polls for up to about five seconds, since the record goes only once the thread has seen go
    // and ended.
    for (int waited = 0; waited < 5000 && listed (); waited++)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    EXPECT_FALSE (listed ());
}

TEST (NativeThread, NamesAreCutAt255)
{
    std::string longName (300, 'n');
    // 300 bytes are cut to the first 255; neither thread is started, so Worker::main never runs
    // with its null argument.
    AutoPtr<INativeThread> thread (createThread (&Worker::main, longName.c_str (), nullptr));
    ASSERT_TRUE (thread);
    EXPECT_EQ (std::string (nameOfThread (thread)), longName.substr (0, 255));

    AutoPtr<INativeThread> unnamed (createThread (&Worker::main, nullptr, nullptr));
    ASSERT_TRUE (unnamed);
    EXPECT_STREQ (nameOfThread (unnamed), "");
}

TEST (NativeThread, MainThreadRecordAndForeignThreads)
{
    AutoPtr<INativeThread> main (getCurrentThread ());
    ASSERT_TRUE (main);
    EXPECT_STREQ (nameOfThread (main), "Main");
    EXPECT_EQ (main->getPriority (), kPriorityNormal);
    EXPECT_TRUE (pthread_equal (main->getNativeHandle (), pthread_self ()));
    AutoPtr<INativeThread> again (getCurrentThread ());
    EXPECT_EQ (again.get (), main.get ());
    EXPECT_FALSE (main->join ()) << "the main thread is not ours to join";

    INativeThread* first = nullptr;
    INativeThread* second = nullptr;
    // A thread made with std::thread is unknown to the library: each call makes a fresh record
    // named Thread, and both are released after the join.
    std::thread ([&] {
        first = getCurrentThread ();
        second = getCurrentThread ();
    }).join ();
    ASSERT_TRUE (first && second);
    EXPECT_STREQ (nameOfThread (first), "Thread");
    EXPECT_NE (first, second) << "an unknown thread gets a new record each time";
    first->release ();
    second->release ();
}

TEST (NativeThread, FloatingPointModeOnMainAndStartedThreads)
{
    EXPECT_EQ (_mm_getcsr () & kFloatingPointModeBits, kFloatingPointModeBits) << "loading the library sets the main thread's mode";

    // volatile keeps the compiler from folding these products at compile time, so they run under
    // the thread's live MXCSR; DBL_MIN × 0.5 would otherwise be a denormal.
    volatile double smallest = DBL_MIN;
    volatile double half = 0.5;
    EXPECT_EQ (smallest * half, 0.0) << "a denormal result is flushed to zero";
    volatile double denormal;
    uint64 bits = 1;            // the smallest denormal, made without computing it
    std::memcpy (const_cast<double*> (&denormal), &bits, sizeof (bits));
    volatile double one = 1.0;
    EXPECT_EQ (denormal * one, 0.0) << "a denormal input counts as zero";

    // A new thread copies its creator's mode: clear it here to see the thread set it itself.
    unsigned int saved = _mm_getcsr ();
    _mm_setcsr (saved & ~kFloatingPointModeBits);
    Worker worker;
    // go is set before start, so the worker stores its mode and returns at once, and join only
    // waits for it to end.
    worker.go = true;
    AutoPtr<INativeThread> thread (createThread (&Worker::main, "Mode", &worker));
    ASSERT_TRUE (thread);
    tresult started = thread->start ();
    bool joined = thread->join ();
    // MXCSR is restored before the ASSERTs, since a failed ASSERT returns early and would leave
    // this thread with its mode cleared.
    _mm_setcsr (saved);
    ASSERT_EQ (started, kResultOk);
    ASSERT_TRUE (joined);
    worker.current->release ();
    EXPECT_EQ (worker.mode & kFloatingPointModeBits, kFloatingPointModeBits) << std::hex << worker.mode;

    _mm_setcsr (saved & ~kFloatingPointModeBits);
    // Called through the record of an ended thread; the check shows it changes the calling
    // thread's MXCSR.
    thread->setFloatingPointMode ();
    unsigned int set = _mm_getcsr ();
    _mm_setcsr (saved);
    EXPECT_EQ (set & kFloatingPointModeBits, kFloatingPointModeBits) << "on the calling thread";
}

TEST (ThreadRegistry, ListsTheLibrarysThreadsWithStatistics)
{
    Worker worker;
    AutoPtr<INativeThread> thread (createThread (&Worker::main, "Statistics", &worker));
    ASSERT_TRUE (thread);
    EXPECT_EQ (thread->setPriority (kPriorityBelowNormal), kResultOk) << "before start: stored for it";
    ASSERT_EQ (thread->start (), kResultOk);
    ASSERT_TRUE (waitFor (worker.running));
    worker.current->release ();

    auto records = statistics ();
    // At least the main thread and this worker.
    ASSERT_GE (records.size (), 2u);
    const ThreadStatistics* main = findByHandle (records, pthread_self ());
    ASSERT_NE (main, nullptr) << "the main thread is registered at load";
    EXPECT_STREQ (main->name, "Main");
    EXPECT_EQ (main->priority, kPriorityNormal);

    const ThreadStatistics* record = findByHandle (records, thread->getNativeHandle ());
    ASSERT_NE (record, nullptr);
    EXPECT_STREQ (record->name, "Statistics");
    EXPECT_EQ (record->priority, kPriorityBelowNormal);
    for (const auto& r : records)
        EXPECT_TRUE (r.cpuShare >= 0.0f && r.cpuShare <= 1.0f) << r.name << " " << r.cpuShare;

    ThreadStatistics one[1];
    // With room for one record, one is written; a null buffer or a count of 0 writes none.
    EXPECT_EQ (getThreadStatistics (one, 1), 1) << "filled up to the given count";
    EXPECT_EQ (getThreadStatistics (nullptr, 5), 0);
    EXPECT_EQ (getThreadStatistics (one, 0), 0);

    AutoPtr<INativeThread> found (getThreadForHandle (thread->getNativeHandle ()));
    EXPECT_EQ (found.get (), thread.get ());

    worker.go = true;
    ASSERT_TRUE (thread->join ());
    EXPECT_EQ (findByHandle (statistics (), thread->getNativeHandle ()), nullptr) << "an ended thread reports no handle";
}

TEST (ThreadRegistry, BusyThreadShowsCpuShare)
{
    std::atomic<bool> stop {false};
    std::atomic<bool> busy {false};
    std::thread spinner ([&] {
        busy = true;
        volatile uint64 sink = 0;
        while (!stop.load ())
            sink = sink + 1;
    });
    // Registering the std::thread as foreign lets the registry measure it; it is unregistered
    // before it is stopped and joined.
    registerForeignThread (spinner.native_handle ());
    ASSERT_TRUE (waitFor (busy));
    // Each call's share is measured since the one before: on a loaded machine the spinner may not have run in a
    // short window yet, so windows are taken until it shows, within a deadline.
    statistics ();
    std::vector<ThreadStatistics> records;
    const ThreadStatistics* record = nullptr;
    const auto giveUp = std::chrono::steady_clock::now () + std::chrono::seconds (10);
    do
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        records = statistics ();
        record = findByHandle (records, spinner.native_handle ());
    } while (record && record->cpuShare <= 0.0f && std::chrono::steady_clock::now () < giveUp);
    unregisterForeignThread (spinner.native_handle ());
    stop = true;
    spinner.join ();

    ASSERT_NE (record, nullptr);
    EXPECT_GT (record->cpuShare, 0.0f);
    EXPECT_LE (record->cpuShare, 1.0f);
}

TEST (ThreadRegistry, ForeignThreadsRegisterOnce)
{
    std::atomic<bool> stop {false};
    std::thread other ([&] {
        while (!stop.load ())
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    });
    ThreadHandle handle = other.native_handle ();
    // The size before registering, so the check below sees exactly one new entry after two
    // registrations.
    size_t before = statistics ().size ();

    registerForeignThread (handle);
    registerForeignThread (handle);
    EXPECT_EQ (statistics ().size (), before + 1);
    AutoPtr<INativeThread> record (getThreadForHandle (handle));
    ASSERT_TRUE (record);
    EXPECT_STREQ (nameOfThread (record), "Thread");
    AutoPtr<INativeThread> same (getThreadForHandle (handle));
    EXPECT_EQ (same.get (), record.get ());

    unregisterForeignThread (handle);
    EXPECT_EQ (statistics ().size (), before);
    // After unregistering, the lookup no longer finds the old record and answers a different one
    // for the same native handle.
    AutoPtr<INativeThread> unknown (getThreadForHandle (handle));
    EXPECT_NE (unknown.get (), record.get ()) << "unregistered: a new record for the handle";
    EXPECT_TRUE (pthread_equal (unknown->getNativeHandle (), handle));

    stop = true;
    other.join ();
}

TEST (NativeThread, PriorityIsBestEffort)
{
    Worker worker;
    AutoPtr<INativeThread> thread (createThread (&Worker::main, "Priority", &worker));
    ASSERT_TRUE (thread);
    EXPECT_EQ (thread->getPriority (), kPriorityNormal);
    // Before start, a time constraint sets the priority to realtime and stores the period as
    // given.
    EXPECT_EQ (thread->setTimeConstraint (kPriorityRealtime, 1000), kResultOk);
    EXPECT_EQ (thread->getPriority (), kPriorityRealtime);
    EXPECT_EQ (static_cast<NativeThread*> (thread.get ())->getTimeConstraintPeriod (), 1000);
    ASSERT_EQ (thread->start (), kResultOk);
    ASSERT_TRUE (waitFor (worker.running));
    worker.current->release ();

    // Round-robin needs a privilege: granted, the table's priority shows; refused, the thread stays ordinary.
    const ThreadStatistics* record = nullptr;
    auto records = statistics ();
    record = findByHandle (records, thread->getNativeHandle ());
    ASSERT_NE (record, nullptr);
    // Both outcomes are accepted, so the test passes with or without the scheduling privilege.
    EXPECT_TRUE (record->schedulingPriority == 0 || record->schedulingPriority == 64) << record->schedulingPriority;

    EXPECT_EQ (thread->setPriority (99), kResultOk) << "an unknown priority keeps the scheduling as it is";
    EXPECT_EQ (thread->getPriority (), 99);
    worker.go = true;
    EXPECT_TRUE (thread->join ());
}

TEST (NativeThread, SleepWaitsAtLeastItsTime)
{
    double before = System::getSeconds ();
    Threading::sleep (30);
    // Allows one millisecond below the requested 30 in the measured time.
    EXPECT_GE (System::getSeconds () - before, 0.029);
}

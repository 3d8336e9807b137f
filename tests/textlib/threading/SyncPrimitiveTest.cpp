/*
 * Tests the native synchronization primitives and the SyncObject wrappers around them: recursive
 * critical sections and mutexes, signals with auto and manual reset, and a read-write lock. Most
 * checks start a second thread that blocks on a primitive and watch an atomic flag it sets. Short
 * pauses show that the thread is still blocked, and bounded polling waits for it to get through.
 * Primitives are made either through the wrappers or through createNativePrimitive with a class
 * ID, and operations a class does not support answer kNotImplemented. Checks that unlock a
 * primitive the caller does not hold are skipped under ThreadSanitizer.
 */
#include "tyx/threading/NativePrimitives.h"
#include "tyx/base/Time.h"
#include "tyx/threading/SyncObject.h"
#include "support/Sanitizers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

using namespace Tyx;
using namespace Tyx::Threading;

namespace {

/// Gives another thread time to reach a blocking call; used only to show that it is still blocked.
void pause (int milliseconds)
{
    std::this_thread::sleep_for (std::chrono::milliseconds (milliseconds));
}

/// Waits (bounded) until the flag is set; answers whether it was.
bool waitForFlag (const std::atomic<bool>& flag, int milliseconds = 5000)
{
    // Polls every 5 ms, so the default bound is about five seconds; the flag is read once more at
    // the end so a late set still counts.
    for (int waited = 0; waited < milliseconds && !flag.load (); waited += 5)
        pause (5);
    return flag.load ();
}

} // namespace

TEST (CriticalSection, SameThreadLocksAgainAndNeedsAsManyUnlocks)
{
    CriticalSection section;
    ASSERT_TRUE (section.isValid ());
    section.lock ();
    // Locked twice by this thread, so it takes two unlocks before another thread can get in.
    section.lock ();

    std::atomic<bool> acquired {false};
    // Starts true so that only a tryLock that really answered false passes the final check.
    std::atomic<bool> triedWhileHeld {true};
    std::thread other ([&] {
        triedWhileHeld = section.tryLock ();
        section.lock ();
        acquired = true;
        section.unlock ();
    });

    // The pauses give the other thread time to block in lock; they can show it is still blocked,
    // not prove it would stay so.
    pause (50);
    EXPECT_FALSE (acquired.load ());
    section.unlock ();
    pause (50);
    EXPECT_FALSE (acquired.load ()) << "one unlock of two released the section";
    section.unlock ();
    EXPECT_TRUE (waitForFlag (acquired));
    other.join ();
    EXPECT_FALSE (triedWhileHeld.load ()) << "tryLock took a section another thread held";
}

TEST (CriticalSection, TryLockAnswersTrueWhenTaken)
{
    AutoPtr<ISyncPrimitive> section (createNativePrimitive (kCriticalSectionClass, "section", 0));
    ASSERT_NE (section.get (), nullptr);
    ASSERT_TRUE (section->tryLock ());
    EXPECT_TRUE (section->tryLock ());          // recursive: the owner may take it again
    // One of the two levels remains, so this thread still holds the section for the checks below.
    EXPECT_EQ (section->unlock (), kResultOk);

    // ThreadSanitizer reports unlocking a lock the thread does not hold, so these checks run only
    // without it.
    if (!Testing::kThreadSanitizer)
    {
        tresult foreignUnlock = kResultOk;
        std::thread ([&] { foreignUnlock = section->unlock (); }).join ();
        EXPECT_EQ (foreignUnlock, kResultFailed) << "a thread that does not hold the section released it";
    }

    EXPECT_EQ (section->unlock (), kResultOk);
    if (!Testing::kThreadSanitizer)
    {
        EXPECT_EQ (section->unlock (), kResultFailed) << "unlocked more often than locked";
    }
}

TEST (Mutex, IsRecursiveAndHasNoTry)
{
    Mutex mutex (true, "mutex");
    ASSERT_TRUE (mutex.isValid ());
    mutex.lock ();
    mutex.lock ();
    // tryLock answers false even for the thread that holds the mutex.
    EXPECT_FALSE (mutex.getPrimitive ()->tryLock ());
    EXPECT_EQ (mutex.getPrimitive ()->signal (), kNotImplemented);
    EXPECT_EQ (mutex.getPrimitive ()->unlock (), kResultOk);
    EXPECT_EQ (mutex.getPrimitive ()->unlock (), kResultOk);
    if (!Testing::kThreadSanitizer)
    {
        EXPECT_EQ (mutex.getPrimitive ()->unlock (), kResultFailed);
    }
}

TEST (SyncPrimitive, UnsupportedOperationsAnswerNotImplemented)
{
    AutoPtr<ISyncPrimitive> section (createNativePrimitive (kCriticalSectionClass, nullptr, 0));
    AutoPtr<ISyncPrimitive> signal (createNativePrimitive (kSignalClass, nullptr, 0));
    ASSERT_TRUE (section && signal);

    EXPECT_EQ (section->signal (), kNotImplemented);
    EXPECT_EQ (section->reset (), kNotImplemented);
    EXPECT_TRUE (section->wait (0)) << "a section cannot be waited for, so it never reports a signal";
    EXPECT_EQ (signal->lock (), kNotImplemented);
    EXPECT_EQ (signal->unlock (), kNotImplemented);
    EXPECT_FALSE (signal->tryLock ());
    EXPECT_TRUE (section->isValid () && signal->isValid ());
}

TEST (SyncPrimitive, CreateFunctionKnowsThreeClasses)
{
    static constexpr UIDBytes unknownClass = uidFromText ("{00000000-0000-0000-0000-000000000001}");
    // Neither an unknown class ID nor an interface ID names a primitive class, so both give null.
    EXPECT_EQ (createNativePrimitive (unknownClass, "x", 0), nullptr);
    EXPECT_EQ (createNativePrimitive (ISyncPrimitive::iid, "x", 0), nullptr);

    for (const UIDBytes& classID : {kCriticalSectionClass, kSignalClass, kMutexClass})
    {
        AutoPtr<ISyncPrimitive> primitive (createNativePrimitive (classID, "named", 0));
        ASSERT_NE (primitive.get (), nullptr);
        EXPECT_STREQ (primitive->getName (), "named");
    }
}

TEST (SyncPrimitive, AnswersItsInterfacesOnly)
{
    AutoPtr<ISyncPrimitive> primitive (createNativePrimitive (kMutexClass, nullptr, 0));
    ASSERT_TRUE (primitive);

    void* object = nullptr;
    ASSERT_EQ (primitive->queryInterface (IUnknown::iid, &object), kResultOk);
    EXPECT_EQ (object, static_cast<void*> (primitive.get ())) << "IUnknown is answered with the primitive's interface";
    // Each successful query is paired with a release.
    primitive->release ();

    ASSERT_EQ (primitive->queryInterface (ISyncPrimitive::iid, &object), kResultOk);
    primitive->release ();

    // object is made non-null first so the check below shows that a failed query clears it.
    object = &object;
    EXPECT_EQ (primitive->queryInterface (uidFromText ("{00000000-0000-0000-0000-000000000002}"), &object), kNoInterface);
    EXPECT_EQ (object, nullptr);
}

TEST (SyncPrimitive, NamesAreCutToTheBufferWithoutSplittingCharacters)
{
    struct NameCase
    {
        std::string name;
        std::string expected;
    };
    const std::string e = "\xc3\xa9";      // two bytes
    // Names keep at most 255 bytes and are cut on a character boundary: 254 'c' plus the two-byte
    // é would need 256, so the é is dropped, while 253 'd' plus é fill exactly 255 and only the x
    // is dropped.
    const NameCase cases[] = {
        {"", ""},
        {"Lock", "Lock"},
        {std::string (255, 'a'), std::string (255, 'a')},
        {std::string (300, 'b'), std::string (255, 'b')},
        {std::string (254, 'c') + e, std::string (254, 'c')},          // the é would end at byte 256
        {std::string (253, 'd') + e + "x", std::string (253, 'd') + e},
    };
    for (const auto& c : cases)
    {
        AutoPtr<ISyncPrimitive> primitive (createNativePrimitive (kSignalClass, c.name.c_str (), 0));
        ASSERT_TRUE (primitive);
        EXPECT_EQ (primitive->getName (), c.expected) << "name of " << c.name.size () << " bytes";
    }

    AutoPtr<ISyncPrimitive> unnamed (createNativePrimitive (kSignalClass, nullptr, 0));
    ASSERT_TRUE (unnamed);
    EXPECT_STREQ (unnamed->getName (), "");
}

TEST (SyncObject, CopyHoldsNoPrimitive)
{
    CriticalSection original;
    CriticalSection copy (original);
    EXPECT_TRUE (original.isValid ());
    EXPECT_FALSE (copy.isValid ());
    EXPECT_EQ (copy.getPrimitive (), nullptr);
    copy.lock ();           // a lock-less copy: every call is a no-op, not a crash
    copy.unlock ();
    EXPECT_FALSE (copy.tryLock ());
}

//------------------------------------------------------------------------------------------------
// Signals
//------------------------------------------------------------------------------------------------

TEST (Signal, ModesAndWaitsWithoutTime)
{
    // Each step: an operation ('s' signal, 'r' reset, 'w' wait (0)) and, for waits, whether it timed out.
    struct SignalCase
    {
        bool manualReset;
        bool initiallySet;
        const char* steps;
        const char* expectedWaits;      // 't' timed out, 's' signalled, one per 'w'
    };
    // wait (0) answers true on timeout, recorded as 't'. Tracing auto-reset "swws": the signal is
    // set, the first wait consumes it ('s'), the second times out ('t'), and the last signal has
    // no wait after it. Under manual reset the signal stays set through waits until a reset, so
    // "swwwrw" gives "ssst".
    const SignalCase cases[] = {
        {false, false, "w", "t"},
        {false, true, "ww", "st"},          // an initially set auto-reset signal releases one wait
        {false, false, "swws", "st"},
        {false, false, "sswww", "stt"},     // signalling a set signal does not count twice
        {true, false, "swwwrw", "ssst"},
        {true, true, "wwrwsw", "ssts"},
        {false, false, "srw", "t"},
    };
    for (const auto& c : cases)
    {
        Signal signal (c.manualReset, c.initiallySet, "test");
        std::string waits;
        for (const char* step = c.steps; *step; step++)
        {
            if (*step == 's')
                signal.signal ();
            else if (*step == 'r')
                signal.reset ();
            else
                waits += signal.wait (0) ? 't' : 's';
        }
        EXPECT_EQ (waits, c.expectedWaits) << "manual " << c.manualReset << ", set " << c.initiallySet << ", steps " << c.steps;
    }
}

TEST (Signal, TimedWaitRunsOutAfterItsTime)
{
    Signal signal;
    double before = System::getSeconds ();
    // An unset signal times out; the upper bound is loose so a loaded machine does not fail it.
    EXPECT_TRUE (signal.wait (100));
    double waited = System::getSeconds () - before;
    EXPECT_GE (waited, 0.099);
    EXPECT_LT (waited, 2.0);

    signal.signal ();
    before = System::getSeconds ();
    EXPECT_FALSE (signal.wait (10000)) << "an already set signal returns at once";
    EXPECT_LT (System::getSeconds () - before, 1.0);
}

TEST (Signal, WaitEndsWhenAnotherThreadSignals)
{
    Signal signal;
    std::thread signaller ([&] {
        pause (30);
        signal.signal ();
    });
    EXPECT_FALSE (signal.wait (kWaitForever));
    signaller.join ();
    // wait answers false when signalled; the wait (0) that follows then times out.
    EXPECT_TRUE (signal.wait (0)) << "an auto-reset signal is 0 again after releasing a wait";
}

TEST (Signal, AutoResetReleasesOneWaiterPerSignalManualResetReleasesAll)
{
    for (bool manualReset : {false, true})
    {
        Signal signal (manualReset);
        std::atomic<int> released {0};
        std::thread waiters[3];
        for (auto& waiter : waiters)
            waiter = std::thread ([&] {
                if (!signal.wait (10000))
                    released++;
            });
        // 50 ms for all three waiters to block before the first signal.
        pause (50);
        EXPECT_EQ (released.load (), 0);

        signal.signal ();
        pause (100);
        // 100 ms to settle after one signal: 1 release under auto reset, 3 under manual reset.
        EXPECT_EQ (released.load (), manualReset ? 3 : 1) << (manualReset ? "manual" : "auto") << " reset";

        // Signals again until all three are out, so the joins below need not sit out the remaining
        // 10000 ms waits.
        for (int i = 0; i < 200 && released.load () < 3; i++)
        {
            signal.signal ();
            pause (10);
        }
        for (auto& waiter : waiters)
            waiter.join ();
        EXPECT_EQ (released.load (), 3);
    }
}

//------------------------------------------------------------------------------------------------
// Read-write lock
//------------------------------------------------------------------------------------------------

TEST (ReadWriteLock, ReadersShareWritersExclude)
{
    AutoPtr<NativeReadWriteLock> rwlock (new NativeReadWriteLock ("rw"));
    // The main thread holds this read lock through the reader and writer checks that follow.
    ASSERT_EQ (rwlock->lock (NativeReadWriteLock::kRead), kResultOk);

    std::atomic<bool> secondReader {false};
    std::thread reader ([&] {
        if (rwlock->lock (NativeReadWriteLock::kRead) == kResultOk)
        {
            secondReader = true;
            rwlock->unlock ();
        }
    });
    EXPECT_TRUE (waitForFlag (secondReader)) << "a second reader was kept out";
    reader.join ();

    std::atomic<bool> writer {false};
    std::thread writing ([&] {
        if (rwlock->lock (NativeReadWriteLock::kExclusive) == kResultOk)
        {
            writer = true;
            rwlock->unlock ();
        }
    });
    pause (50);
    EXPECT_FALSE (writer.load ()) << "a writer entered while a reader held the lock";
    // Releasing the main thread's read lock lets the blocked writer in.
    EXPECT_EQ (rwlock->unlock (), kResultOk);
    EXPECT_TRUE (waitForFlag (writer));
    writing.join ();

    // tryLock succeeds on the free lock; a write lock requested while it is held answers
    // kResultFailed instead of blocking.
    EXPECT_TRUE (rwlock->tryLock ());
    EXPECT_EQ (rwlock->lock (NativeReadWriteLock::kWrite), kResultFailed) << "a second write lock would deadlock";
    EXPECT_EQ (rwlock->unlock (), kResultOk);
    EXPECT_EQ (rwlock->unlock (), kResultFailed) << "unlocked a lock nobody holds";
}

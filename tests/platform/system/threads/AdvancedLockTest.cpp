/*
 * Tests the module's advanced lock, reached through the IAdvancedLock interface of a sync
 * primitive made by class ID. Holds are checked from a second thread, because a test thread cannot
 * see its own holds as an outsider would. otherThreadCanTake tries the lock from a fresh thread
 * and gives it back at once. The tests check that shared holds count up and down, that the
 * exclusive mode keeps every other thread out, and that unknown modes take nothing.
 */
#include "tyx/system/IAdvancedLock.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Tyx;
using namespace Tyx::Threading;

namespace {

/// The module's lock as its users see it: made by class ID, reached through IAdvancedLock.
struct AdvancedLockFixture : ::testing::Test
{
    void SetUp () override
    {
        // The name "advanced" is checked again in the first test.
        primitive = CreateSyncPrimitive (kAdvancedLockClass, "advanced", 0);
        ASSERT_NE (primitive, nullptr);
        // queryInterface gives lock its own reference, released separately in TearDown.
        ASSERT_EQ (primitive->queryInterface (IAdvancedLock::iid, reinterpret_cast<void**> (&lock)), kResultOk);
    }
    void TearDown () override
    {
        // Either pointer may still be null when SetUp stopped at a failed ASSERT.
        if (lock)
            lock->release ();
        if (primitive)
            primitive->release ();
    }

    /// Whether another thread could take the lock in `mode` right now (given back at once when it could).
    bool otherThreadCanTake (int32 mode)
    {
        std::atomic<bool> taken {false};
        // The attempt must come from another thread, because this thread's own holds would make
        // the answer about reentrancy instead.
        std::thread other ([&] {
            if (lock->tryLock (mode))
            {
                taken = true;
                lock->unlock ();
            }
        });
        // The thread is joined before taken is read, so the answer is final.
        other.join ();
        return taken;
    }

    ISyncPrimitive* primitive = nullptr;
    IAdvancedLock* lock = nullptr;
};

} // namespace

TEST_F (AdvancedLockFixture, SharedHoldersShareAndKeepTheExclusiveOut)
{
    EXPECT_STREQ (primitive->getName (), "advanced");
    ASSERT_EQ (lock->lock (kLockShared), kResultOk);
    // The same thread takes a second shared hold, so two unlocks are needed below.
    ASSERT_TRUE (lock->tryLock (kLockShared));
    EXPECT_TRUE (otherThreadCanTake (kLockShared));
    EXPECT_FALSE (otherThreadCanTake (kLockExclusive));
    EXPECT_EQ (lock->unlock (), kResultOk);
    EXPECT_FALSE (otherThreadCanTake (kLockExclusive)) << "one shared hold is still there";
    EXPECT_EQ (lock->unlock (), kResultOk);
    EXPECT_TRUE (otherThreadCanTake (kLockExclusive));
    // A third unlock after two holds has nothing left to give back.
    EXPECT_EQ (lock->unlock (), kResultFailed) << "nothing is held any more";
}

TEST_F (AdvancedLockFixture, ExclusiveHolderKeepsEveryoneOut)
{
    ASSERT_EQ (lock->lock (kLockExclusive), kResultOk);
    EXPECT_FALSE (otherThreadCanTake (kLockShared));
    EXPECT_FALSE (otherThreadCanTake (kLockExclusive));
    EXPECT_EQ (lock->lock (kLockExclusive), kResultFailed) << "taking it again would deadlock";
    EXPECT_EQ (lock->unlock (), kResultOk);
    EXPECT_TRUE (otherThreadCanTake (kLockShared));

    // The plain primitive lock is the exclusive one.
    ASSERT_EQ (primitive->lock (), kResultOk);
    EXPECT_FALSE (otherThreadCanTake (kLockShared));
    EXPECT_EQ (primitive->unlock (), kResultOk);
}

TEST_F (AdvancedLockFixture, WaitingWriterGetsTheLockWhenReadersLeave)
{
    ASSERT_EQ (lock->lock (kLockShared), kResultOk);
    std::atomic<bool> written {false};
    std::thread writer ([&] {
        if (lock->lock (kLockExclusive) == kResultOk)
        {
            written = true;
            lock->unlock ();
        }
    });
    // The writer cannot hold the lock while the shared hold is kept, started yet or not.
    EXPECT_FALSE (written);
    lock->unlock ();
    writer.join ();
    EXPECT_TRUE (written);
}

TEST_F (AdvancedLockFixture, UnknownModesAreRefused)
{
    // 0, 3 and -1 lie outside the shared and exclusive modes.
    for (int32 mode : {0, 3, -1})
    {
        EXPECT_EQ (lock->lock (mode), kInvalidArgument) << mode;
        EXPECT_FALSE (lock->tryLock (mode)) << mode;
    }
    EXPECT_TRUE (otherThreadCanTake (kLockExclusive)) << "a refused mode takes nothing";
}

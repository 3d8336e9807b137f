/*
 * Tests a slot API that keeps one pointer per thread and runs a destructor callback on a value
 * when the thread that set it ends, when the slot is freed, or when the thread module is cleaned
 * up. The fixture allocates a slot with a counting destructor before each test and frees it
 * afterwards. The namespace-level atomics record how often that destructor ran and on which value.
 * Worker threads run through runThread, which lets a test read what the worker saw before and
 * after it set its value.
 */
#include "threading/NativeThread.h"
#include "threading/TLS.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

using namespace Tyx;
using namespace Tyx::Threading;

namespace {

// Atomic because the destructor can run on a worker thread as it ends, while the main thread reads
// the count after the join.
std::atomic<int> destroyed {0};
std::atomic<void*> lastDestroyed {nullptr};

// Destructor handed to TLS::allocate; it keeps the last value so a test can tell whose value was
// destroyed.
void countDestruction (void* value)
{
    destroyed++;
    lastDestroyed = value;
}

/// A slot for one test, freed at its end.
class TLSTest : public ::testing::Test
{
protected:
    // The counters live at namespace scope and keep their values across tests, so they are reset
    // before the slot exists; 0 is checked as failure because slot 0 is one of the slots every
    // call rejects.
    void SetUp () override
    {
        destroyed = 0;
        lastDestroyed = nullptr;
        slot = TLS::allocate (&countDestruction);
        ASSERT_NE (slot, 0u);
    }

    // A test that frees the slot itself allocates a new one, so this free still has a live slot.
    void TearDown () override { TLS::free (slot); }

    TLS::Slot slot = 0;
};

// Argument block for one worker thread; seenBefore starts as a non-null marker so a null result
// proves the worker really ran the get.
struct SlotUser
{
    TLS::Slot slot;
    void* value;
    void* seenBefore = reinterpret_cast<void*> (1);
    void* seenAfter = nullptr;

    // Sets the slot only for a non-null value, so a worker with a null value never gives the
    // destructor anything to run on.
    static uint32 main (void* argument)
    {
        auto* self = static_cast<SlotUser*> (argument);
        self->seenBefore = TLS::get (self->slot);
        if (self->value)
            TLS::set (self->slot, self->value);
        self->seenAfter = TLS::get (self->slot);
        return 0;
    }
};

// Returns 1 if the thread cannot be created, started or joined; the join comes first so the
// worker's fields and the destructor count are final when the caller reads them.
uint32 runThread (SlotUser& user)
{
    AutoPtr<INativeThread> thread (createThread (&SlotUser::main, "TLS", &user));
    if (!thread || thread->start () != kResultOk || !thread->join ())
        return 1;
    return 0;
}

} // namespace

// Main sets &mainValue, the worker sees null and sets &threadValue, and its end destroys
// &threadValue once; a second worker that sets nothing leaves the count at 1.
TEST_F (TLSTest, ValuesArePerThreadAndDestroyedWhenTheThreadEnds)
{
    int mainValue = 0;
    int threadValue = 0;
    ASSERT_TRUE (TLS::set (slot, &mainValue));

    SlotUser user {slot, &threadValue};
    ASSERT_EQ (runThread (user), 0u);
    EXPECT_EQ (user.seenBefore, nullptr) << "a new thread starts without a value";
    EXPECT_EQ (user.seenAfter, &threadValue);
    EXPECT_EQ (destroyed.load (), 1);
    EXPECT_EQ (lastDestroyed.load (), &threadValue);
    EXPECT_EQ (TLS::get (slot), &mainValue) << "the thread's value did not touch this one";

    SlotUser idle {slot, nullptr};
    ASSERT_EQ (runThread (idle), 0u);
    EXPECT_EQ (destroyed.load (), 1) << "no destructor for a thread without a value";
    // Cleared so that TearDown's free finds no value on this thread to destroy.
    TLS::set (slot, nullptr);
}

TEST_F (TLSTest, FreeRunsTheDestructorOnTheCallersValue)
{
    int value = 0;
    ASSERT_TRUE (TLS::set (slot, &value));
    // Freeing destroys the calling thread's value once; after that, set fails, get gives null and
    // a repeat free adds nothing.
    TLS::free (slot);
    EXPECT_EQ (destroyed.load (), 1);
    EXPECT_EQ (lastDestroyed.load (), &value);

    EXPECT_FALSE (TLS::set (slot, &value)) << "a freed slot takes no value";
    EXPECT_EQ (TLS::get (slot), nullptr);
    TLS::free (slot);                   // a second free does nothing
    EXPECT_EQ (destroyed.load (), 1);
    slot = TLS::allocate (&countDestruction);     // for TearDown
}

TEST (TLS, InvalidSlotsAreHarmless)
{
    int value = 0;
    // Each of these slots must fail on set, read null on get, and survive free.
    for (TLS::Slot slot : {0u, 0xffffffffu, 100000u})
    {
        EXPECT_FALSE (TLS::set (slot, &value)) << slot;
        EXPECT_EQ (TLS::get (slot), nullptr) << slot;
        TLS::free (slot);
    }
}

TEST (TLS, SlotsWithoutDestructorAndManySlots)
{
    std::vector<TLS::Slot> slots;
    for (int i = 0; i < 50; i++)
    {
        TLS::Slot slot = TLS::allocate ();
        ASSERT_NE (slot, 0u);
        slots.push_back (slot);
    }
    for (size_t i = 0; i < slots.size (); i++)
        ASSERT_TRUE (TLS::set (slots[i], reinterpret_cast<void*> (i + 1)));
    for (size_t i = 0; i < slots.size (); i++)
        EXPECT_EQ (TLS::get (slots[i]), reinterpret_cast<void*> (i + 1)) << "slot " << slots[i];
    for (TLS::Slot slot : slots)
        TLS::free (slot);
}

TEST_F (TLSTest, ModuleCleanUpRunsTheMainThreadsDestructorsAndSetUpRestores)
{
    int value = 0;
    ASSERT_TRUE (TLS::set (slot, &value));

    // Looks for a record named "Main" among at most 64 thread records.
    auto mainListed = [] {
        ThreadStatistics records[64];
        int32 count = getThreadStatistics (records, 64);
        for (int32 i = 0; i < count; i++)
            if (std::strcmp (records[i].name, "Main") == 0)
                return true;
        return false;
    };
    ASSERT_TRUE (mainListed ());

    // Cleanup must destroy the main thread's value and drop "Main" from the records; setupThreads
    // must bring the name back.
    cleanupThreads ();
    EXPECT_EQ (destroyed.load (), 1);
    EXPECT_EQ (TLS::get (slot), nullptr);
    EXPECT_FALSE (mainListed ());

    setupThreads ();
    EXPECT_TRUE (mainListed ());
    AutoPtr<INativeThread> main (getCurrentThread ());
    EXPECT_STREQ (static_cast<NativeThread*> (main.get ())->getName (), "Main");
}

/*
 * Tests the intrusive lock-free stack together with the atomic helpers and spin locks beside it.
 * Records derive from AtomicStackElement and are linked through their own next field, so the stack
 * does not own them and each test keeps its records alive for the stack's whole life. The tests on
 * one thread check order, counts, null input, clearing and interface lookup. The threaded tests
 * check that concurrent pops and pushes neither lose nor duplicate records, and that the spin lock
 * keeps a plain counter exact.
 */
#include "threading/Atomic.h"
#include "threading/AtomicStack.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace Tyx;
using namespace Tyx::Threading;

namespace {

struct Item : AtomicStackElement
{
    int value = 0;
    std::atomic<int> holders {0};       ///< how many threads believe they popped it: never more than one
};

} // namespace

TEST (AtomicStack, PopsInReverseOrderAndCounts)
{
    AutoPtr<IAtomicStack> stack (new AtomicStackMacOS);
    // Pushing values 0, 1 and 2 must pop them as 2, 1 and 0, with the count falling in step.
    Item items[3];
    for (int i = 0; i < 3; i++)
    {
        items[i].value = i;
        EXPECT_EQ (stack->push (&items[i]), kResultOk);
        EXPECT_EQ (stack->count (), i + 1);
    }
    for (int expected = 2; expected >= 0; expected--)
    {
        auto* item = static_cast<Item*> (stack->pop ());
        ASSERT_NE (item, nullptr);
        EXPECT_EQ (item->value, expected);
        EXPECT_EQ (item->next, nullptr) << "a popped record keeps no link into the stack";
        EXPECT_EQ (stack->count (), expected);
    }
    EXPECT_EQ (stack->pop (), nullptr);
    EXPECT_EQ (stack->count (), 0);
}

TEST (AtomicStack, RefusesNullAndClears)
{
    AutoPtr<IAtomicStack> stack (new AtomicStackMacOS);
    EXPECT_EQ (stack->push (nullptr), kInvalidArgument);
    EXPECT_EQ (stack->count (), 0);

    Item a, b;
    stack->push (&a);
    stack->push (&b);
    // clear empties the stack without popping each record, and a following pop answers null.
    stack->clear ();
    EXPECT_EQ (stack->count (), 0);
    EXPECT_EQ (stack->pop (), nullptr);

    void* object = nullptr;
    ASSERT_EQ (stack->queryInterface (IUnknown::iid, &object), kResultOk);
    EXPECT_EQ (object, static_cast<void*> (stack.get ()));
    // Pairs with the successful query above.
    stack->release ();
}

TEST (AtomicStack, ConcurrentPushAndPopLoseAndDuplicateNothing)
{
    // Every thread pops a record and pushes it back at once, so the same records cycle through the top
    // while other threads read it: the pattern that breaks a bare compare-and-swap stack.
    constexpr int kThreads = 6;
    constexpr int kItems = 16;
    constexpr int kRounds = 20000;

    AutoPtr<IAtomicStack> stack (new AtomicStackMacOS);
    // Sixteen records for six threads, so a pop nearly always finds one; an empty stack is still
    // handled by skipping the round.
    std::vector<Item> items (kItems);
    for (int i = 0; i < kItems; i++)
    {
        items[i].value = i;
        stack->push (&items[i]);
    }

    std::atomic<int> doubleHolds {0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++)
        threads.emplace_back ([&] {
            for (int round = 0; round < kRounds; round++)
            {
                auto* item = static_cast<Item*> (stack->pop ());
                if (!item)
                    continue;
                // fetch_add answers the previous count, so any nonzero value means another thread
                // popped the same record and holds it at this moment.
                if (item->holders.fetch_add (1) != 0)
                    doubleHolds++;
                item->holders.fetch_sub (1);
                stack->push (item);
            }
        });
    for (auto& thread : threads)
        thread.join ();

    // After 6 × 20000 cycles the stack must hold exactly the 16 records again, and draining it
    // must see each value once.
    EXPECT_EQ (doubleHolds.load (), 0);
    EXPECT_EQ (stack->count (), kItems);
    std::vector<int> seen (kItems, 0);
    while (auto* item = static_cast<Item*> (stack->pop ()))
    {
        ASSERT_GE (item->value, 0);
        ASSERT_LT (item->value, kItems);
        seen[static_cast<size_t> (item->value)]++;
    }
    for (int i = 0; i < kItems; i++)
        EXPECT_EQ (seen[static_cast<size_t> (i)], 1) << "record " << i;
}

//------------------------------------------------------------------------------------------------
// Atomic operations and spin locks
//------------------------------------------------------------------------------------------------

TEST (Atomic, CompareAndSwapReplacesOnlyTheExpectedValue)
{
    int32 word = 5;
    EXPECT_FALSE (atomicCompareAndSwap (word, 4, 9));
    EXPECT_EQ (word, 5);
    EXPECT_TRUE (atomicCompareAndSwap (word, 5, 9));
    EXPECT_EQ (atomicLoad (word), 9);

    // 2^40 lives in the upper half of the 64-bit word, so the swap is checked beyond 32 bits;
    // comparing with 1 fails because the whole value must match.
    int64 wide = int64 (1) << 40;
    EXPECT_FALSE (atomicCompareAndSwap (wide, 1, 2));
    EXPECT_TRUE (atomicCompareAndSwap (wide, int64 (1) << 40, -1));
    EXPECT_EQ (atomicLoad (wide), -1);

    // 9 + 3: the call answers 9 and leaves 12.
    EXPECT_EQ (atomicAdd (word, 3), 9) << "add answers the previous value";
    EXPECT_EQ (word, 12);
    atomicStore (word, -7);
    EXPECT_EQ (atomicLoad (word), -7);
}

TEST (Atomic, AddAndSpinLockHoldUnderContention)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 50000;
    int32 counter = 0;
    int64 guarded = 0;          // changed only under the spin lock, without atomics
    SpinLock lock;

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++)
        threads.emplace_back ([&] {
            for (int i = 0; i < kRounds; i++)
            {
                atomicAdd (counter, 1);
                lock.lock ();
                // A plain read-modify-write: without the lock's mutual exclusion, concurrent
                // increments could be lost and the total would fall short of 4 × 50000 = 200000.
                guarded = guarded + 1;
                lock.unlock ();
            }
        });
    for (auto& thread : threads)
        thread.join ();
    EXPECT_EQ (counter, kThreads * kRounds);
    EXPECT_EQ (guarded, int64 (kThreads) * kRounds);
}

TEST (Atomic, SpinTryLockGivesUpWhileHeld)
{
    int32 word = 0;
    ASSERT_TRUE (spinTryLock (word));
    bool taken = true;
    std::thread ([&] { taken = spinTryLock (word); }).join ();
    EXPECT_FALSE (taken) << "the try took a held lock";
    spinUnlock (word);
    std::thread ([&] { taken = spinTryLock (word); }).join ();
    EXPECT_TRUE (taken);
    // The second thread took the lock and never released it, which is why the word reads 1.
    EXPECT_EQ (word, 1);
}

// The library's locks and atomic stack against the standard library doing the same work. Each benchmark
// times a batch of the library's operations and the same batch of the plain code, and reports the ratio
// (library time / plain time) as the counter "ratio".

#include "BenchSupport.h"

#include "threading/AtomicStack.h"
#include "tyx/threading/NativePrimitives.h"
#include "tyx/threading/SyncObject.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

using namespace Tyx;
using namespace Tyx::Threading;
using Tyx::Bench::Turns;
using Tyx::Bench::kBatch;
using Tyx::Bench::reportBatchRatio;
using Tyx::Bench::timeBatch;

namespace {

void CriticalSectionLockUnlock (benchmark::State& state)
{
    // A single thread locks and unlocks with no contention, and the plain side does the same with
    // a recursive mutex.
    CriticalSection section;
    std::recursive_mutex plainMutex;
    Turns turns;
    for (auto _ : state)
    {
        turns.time ([&] {
            return timeBatch ([&] (int) {
                section.lock ();
                section.unlock ();
            });
        }, [&] {
            return timeBatch ([&] (int) {
                plainMutex.lock ();
                plainMutex.unlock ();
            });
        });
    }
    reportBatchRatio (state, turns.library, turns.plain);
}
BENCHMARK (CriticalSectionLockUnlock);

void SignalSetAndWait (benchmark::State& state)
{
    Signal signal;
    std::mutex plainMutex;
    // The plain side keeps a flag guarded by plainMutex and announced through plainCondition.
    std::condition_variable plainCondition;
    bool plainState = false;
    Turns turns;
    for (auto _ : state)
    {
        turns.time ([&] {
            return timeBatch ([&] (int) {
                // The signal is set first, so the wait that follows finds it already set; this
                // pairs with the plain side's zero-length wait_for.
                signal.signal ();
                benchmark::DoNotOptimize (signal.wait (0));
            });
        }, [&] {
            return timeBatch ([&] (int) {
                {
                    // The guard's scope ends before unique_lock takes plainMutex again below,
                    // because std::mutex is not recursive and holding both would deadlock.
                    std::lock_guard<std::mutex> guard (plainMutex);
                    plainState = true;
                    plainCondition.notify_one ();
                }
                std::unique_lock<std::mutex> lock (plainMutex);
                // The predicate is already true, so wait_for returns true at once without
                // blocking.
                benchmark::DoNotOptimize (plainCondition.wait_for (lock, std::chrono::milliseconds (0), [&] { return plainState; }));
                // The flag is cleared while the lock is held, so the next call starts from an
                // unset flag.
                plainState = false;
            });
        });
    }
    reportBatchRatio (state, turns.library, turns.plain);
}
BENCHMARK (SignalSetAndWait);

void AtomicStackPushPop (benchmark::State& state)
{
    AutoPtr<IAtomicStack> stack (new AtomicStackMacOS);
    // Pushes take elements[i], so the batch index must stay below kBatch, the number of elements.
    std::vector<AtomicStackElement> elements (kBatch);
    std::mutex plainMutex;
    std::vector<AtomicStackElement*> plainStack;
    // The vector is reserved up front so push_back does not reallocate inside the timed batch
    // while it holds at most kBatch pointers.
    plainStack.reserve (kBatch);
    Turns turns;
    for (auto _ : state)
    {
        turns.time ([&] {
            const double pushes = timeBatch ([&] (int i) { stack->push (&elements[static_cast<size_t> (i)]); });
            // The library time is the push batch plus the pop batch, and the pop batch takes the
            // pushed elements off again before the next iteration pushes them.
            return pushes + timeBatch ([&] (int) { benchmark::DoNotOptimize (stack->pop ()); });
        }, [&] {
            const double pushes = timeBatch ([&] (int i) {
                // Every plain push and pop takes plainMutex, so each operation costs one lock and
                // one unlock.
                std::lock_guard<std::mutex> guard (plainMutex);
                plainStack.push_back (&elements[static_cast<size_t> (i)]);
            });
            return pushes + timeBatch ([&] (int) {
                std::lock_guard<std::mutex> guard (plainMutex);
                // back is read before pop_back so that the popped value is observed, just as
                // stack->pop's result is.
                benchmark::DoNotOptimize (plainStack.back ());
                plainStack.pop_back ();
            });
        });
    }
    reportBatchRatio (state, turns.library, turns.plain);
}
BENCHMARK (AtomicStackPushPop);

} // namespace

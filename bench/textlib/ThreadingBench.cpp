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
using Tyx::Bench::alternate;
using Tyx::Bench::kBatch;
using Tyx::Bench::reportBatchRatio;
using Tyx::Bench::timeBatch;

namespace {

void CriticalSectionLockUnlock (benchmark::State& state)
{
    CriticalSection section;
    std::recursive_mutex plainMutex;
    double library = 0;
    double plain = 0;
    int64_t round = 0;
    for (auto _ : state)
    {
        alternate (round++, [&] {
            library += timeBatch ([&] (int) {
                section.lock ();
                section.unlock ();
            });
        }, [&] {
            plain += timeBatch ([&] (int) {
                plainMutex.lock ();
                plainMutex.unlock ();
            });
        });
    }
    reportBatchRatio (state, library, plain);
}
BENCHMARK (CriticalSectionLockUnlock);

void SignalSetAndWait (benchmark::State& state)
{
    Signal signal;
    std::mutex plainMutex;
    std::condition_variable plainCondition;
    bool plainState = false;
    double library = 0;
    double plain = 0;
    int64_t round = 0;
    for (auto _ : state)
    {
        alternate (round++, [&] {
            library += timeBatch ([&] (int) {
                signal.signal ();
                benchmark::DoNotOptimize (signal.wait (0));
            });
        }, [&] {
            plain += timeBatch ([&] (int) {
                {
                    std::lock_guard<std::mutex> guard (plainMutex);
                    plainState = true;
                    plainCondition.notify_one ();
                }
                std::unique_lock<std::mutex> lock (plainMutex);
                benchmark::DoNotOptimize (plainCondition.wait_for (lock, std::chrono::milliseconds (0), [&] { return plainState; }));
                plainState = false;
            });
        });
    }
    reportBatchRatio (state, library, plain);
}
BENCHMARK (SignalSetAndWait);

void AtomicStackPushPop (benchmark::State& state)
{
    AutoPtr<IAtomicStack> stack (new AtomicStackMacOS);
    std::vector<AtomicStackElement> elements (kBatch);
    std::mutex plainMutex;
    std::vector<AtomicStackElement*> plainStack;
    plainStack.reserve (kBatch);
    double library = 0;
    double plain = 0;
    int64_t round = 0;
    for (auto _ : state)
    {
        alternate (round++, [&] {
            library += timeBatch ([&] (int i) { stack->push (&elements[static_cast<size_t> (i)]); });
            library += timeBatch ([&] (int) { benchmark::DoNotOptimize (stack->pop ()); });
        }, [&] {
            plain += timeBatch ([&] (int i) {
                std::lock_guard<std::mutex> guard (plainMutex);
                plainStack.push_back (&elements[static_cast<size_t> (i)]);
            });
            plain += timeBatch ([&] (int) {
                std::lock_guard<std::mutex> guard (plainMutex);
                benchmark::DoNotOptimize (plainStack.back ());
                plainStack.pop_back ();
            });
        });
    }
    reportBatchRatio (state, library, plain);
}
BENCHMARK (AtomicStackPushPop);

} // namespace

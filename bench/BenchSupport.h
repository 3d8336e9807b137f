#pragma once

// Timing the library and the plain code side by side, and the figures every benchmark reports: the counter
// "ratio" (library time / plain time) and the work behind it.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ctime>

namespace Tyx::Bench {

/// How many operations timeBatch runs between two clock readings, so that short operations are measurable.
constexpr int kBatch = 1000;

/// The seconds one run of the work takes.
template <class Work>
double seconds (Work&& work)
{
    auto start = std::chrono::steady_clock::now ();
    work ();
    return std::chrono::duration<double> (std::chrono::steady_clock::now () - start).count ();
}

/// The CPU seconds (user and system) the calling thread spends on one run of the work. On a loaded machine the
/// wall clock also counts the time the thread waited for a core; this does not.
template <class Work>
double cpuSeconds (Work&& work)
{
    auto now = [] {
        timespec time {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &time);
        return static_cast<double> (time.tv_sec) + static_cast<double> (time.tv_nsec) * 1e-9;
    };
    const double start = now ();
    work ();
    return now () - start;
}

/// The seconds kBatch runs of the work take; each run is given its index.
template <class Work>
double timeBatch (Work&& work)
{
    auto start = std::chrono::steady_clock::now ();
    for (int i = 0; i < kBatch; i++)
        work (i);
    return std::chrono::duration<double> (std::chrono::steady_clock::now () - start).count ();
}

/// Runs one round of both sides, the library's first in even rounds and the plain side's first in odd ones: the
/// side that runs second finds the caches warmer, and a busy moment of a shared machine or disk falls on either
/// side in turn. Benchmarks of a fixed number of rounds run an even number.
template <class Library, class Plain>
void alternate (int64_t round, Library&& library, Plain&& plain)
{
    if (round % 2 == 0)
    {
        library ();
        plain ();
    }
    else
    {
        plain ();
        library ();
    }
}

/// Both sides' totals over rounds taken in turns (see alternate). Each side's work runs once per round and returns
/// the time to count for it, in whatever clock and unit the benchmark measures by; any other figure it gathers on
/// the way stays the caller's.
struct Turns
{
    double library = 0; ///< the library side's total
    double plain = 0;   ///< the plain side's total
    int64_t rounds = 0; ///< the rounds run so far; the next one runs the library side first when it is even

    /// Runs one round of both sides and adds each side's time to its total.
    template <class LibraryWork, class PlainWork>
    void time (LibraryWork&& libraryWork, PlainWork&& plainWork)
    {
        alternate (rounds++, [&] { library += libraryWork (); }, [&] { plain += plainWork (); });
    }
};

/// Sets the counter "ratio": library time / plain time, 0 when the plain side took no time at all.
inline void reportRatio (benchmark::State& state, double library, double plain)
{
    state.counters["ratio"] = plain > 0 ? library / plain : 0;
}

/// The wall and CPU ratios of two sides timed in seconds over all iterations, each side's milliseconds per
/// iteration (the library side's counter named by the caller, the plain side's "plain_ms"), and the items of one
/// iteration as the items processed.
inline void reportRunRatios (benchmark::State& state, const char* libraryCounter, double library, double plain,
                             double libraryCPU, double plainCPU, int64_t itemsPerIteration)
{
    reportRatio (state, library, plain);
    state.counters["cpu ratio"] = plainCPU > 0 ? libraryCPU / plainCPU : 0;
    const double iterations = static_cast<double> (state.iterations ());
    state.counters[libraryCounter] = library / iterations * 1e3;
    state.counters["plain_ms"] = plain / iterations * 1e3;
    state.SetItemsProcessed (static_cast<int64_t> (state.iterations ()) * itemsPerIteration);
}

/// The ratio, with kBatch operations per side and iteration as the items processed.
inline void reportBatchRatio (benchmark::State& state, double library, double plain)
{
    reportRatio (state, library, plain);
    state.SetItemsProcessed (static_cast<int64_t> (state.iterations ()) * kBatch);
}

/// The ratio, with the given bytes per side and iteration as the bytes processed.
inline void reportBytesRatio (benchmark::State& state, double library, double plain, size_t bytes)
{
    reportRatio (state, library, plain);
    state.SetBytesProcessed (static_cast<int64_t> (state.iterations ()) * static_cast<int64_t> (bytes));
}

} // namespace Tyx::Bench

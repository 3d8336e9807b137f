#pragma once

// Atomic operations on plain words, every one with a full memory barrier, and spin locks on a 32-bit word.

#include "tyx/base/Types.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif
#include <sched.h>
#if __has_include(<sys/single_threaded.h>)
#include <sys/single_threaded.h>
#define TYX_HAS_SINGLE_THREADED 1
#endif

namespace Tyx::Threading {

/// True while the process has only its first thread (the C library clears it when a second one starts, and
/// never sets it again). Until then nothing else can touch a shared word, so counts and locks may change it
/// with plain stores, as the C library's own mutexes and the standard shared pointers do.
inline bool isSingleThreaded ()
{
#if TYX_HAS_SINGLE_THREADED
    return __libc_single_threaded != 0;
#else
    return false;
#endif
}

/// Adds to the word and answers its previous value.
inline int32 atomicAdd (int32& word, int32 delta) { return __atomic_fetch_add (&word, delta, __ATOMIC_SEQ_CST); }
inline int64 atomicAdd (int64& word, int64 delta) { return __atomic_fetch_add (&word, delta, __ATOMIC_SEQ_CST); }

/// Stores with a full barrier: nothing written before it is seen after it.
inline void atomicStore (int32& word, int32 value) { __atomic_store_n (&word, value, __ATOMIC_SEQ_CST); }
inline void atomicStore (int64& word, int64 value) { __atomic_store_n (&word, value, __ATOMIC_SEQ_CST); }

/// Loads after a full barrier.
inline int32 atomicLoad (const int32& word) { return __atomic_load_n (&word, __ATOMIC_SEQ_CST); }
inline int64 atomicLoad (const int64& word) { return __atomic_load_n (&word, __ATOMIC_SEQ_CST); }

/// Replaces the word by `value` when it holds `expected`; answers whether it did.
inline bool atomicCompareAndSwap (int32& word, int32 expected, int32 value)
{
    return __atomic_compare_exchange_n (&word, &expected, value, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
}

inline bool atomicCompareAndSwap (int64& word, int64 expected, int64 value)
{
    return __atomic_compare_exchange_n (&word, &expected, value, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
}

/// Tells the processor that this is a busy-wait loop.
inline void cpuPause ()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause ();
#endif
}

/// Tries to take a spin lock word (0 = free, 1 = taken) with a short, bounded spin; true when taken.
inline bool spinTryLock (int32& word)
{
    if (isSingleThreaded () && __atomic_load_n (&word, __ATOMIC_RELAXED) == 0)
    {
        __atomic_store_n (&word, 1, __ATOMIC_RELAXED);
        return true;
    }
    constexpr int kAttempts = 10;
    constexpr int kRounds = 5;
    for (int attempt = 0; attempt < kAttempts; attempt++)
    {
        if (atomicCompareAndSwap (word, 0, 1))
            return true;
        for (int round = 0; round < kRounds && __atomic_load_n (&word, __ATOMIC_RELAXED) != 0; round++)
            cpuPause ();
    }
    return false;
}

/// Takes a spin lock word, spinning until it is free.
inline void spinLock (int32& word)
{
    if (isSingleThreaded () && __atomic_load_n (&word, __ATOMIC_RELAXED) == 0)
    {
        __atomic_store_n (&word, 1, __ATOMIC_RELAXED);
        return;
    }
    constexpr int kRounds = 10;
    while (!atomicCompareAndSwap (word, 0, 1))
    {
        for (int round = 0; round < kRounds && __atomic_load_n (&word, __ATOMIC_RELAXED) != 0; round++)
            cpuPause ();
        // The holder may have been preempted: give it the processor instead of burning our time slice.
        if (__atomic_load_n (&word, __ATOMIC_RELAXED) != 0)
            sched_yield ();
    }
}

/// Releases a spin lock word taken by spinTryLock or spinLock.
inline void spinUnlock (int32& word)
{
    __atomic_store_n (&word, 0, __ATOMIC_RELEASE);
}

/// A spin lock for very short critical sections; usable with ScopedLock.
class SpinLock
{
public:
    bool tryLock () { return spinTryLock (word); }     ///< true when taken
    void lock () { spinLock (word); }
    void unlock () { spinUnlock (word); }

private:
    int32 word = 0;
};

} // namespace Tyx::Threading

/*
 * Builds the library's synchronisation objects on POSIX threads. Critical sections and mutexes are
 * recursive pthread mutexes, and a signal is a mutex, a condition variable and a 0/1 state. A
 * read-write lock is a pthread rwlock plus a record of who holds it. Each derives from
 * SyncPrimitive, which keeps a truncated copy of the name. createNativePrimitive picks the class
 * by id, and pthread error numbers reach callers only as kResultOk or kResultFailed.
 */
#include "tyx/threading/NativePrimitives.h"
#include "tyx/base/Backend.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>

namespace Tyx::Threading {

// Copies at most size - 1 bytes of name and terminates whenever size is positive; a null name
// gives an empty string. When it must cut, it backs up to a UTF-8 lead byte so no character is
// split.
void copyName (char* target, int32 size, const char* name)
{
    if (size <= 0)
        return;
    size_t length = name ? std::strlen (name) : 0;
    size_t limit = static_cast<size_t> (size) - 1;
    if (length > limit)
    {
        length = limit;
        // Step back over continuation bytes so the cut falls before the character they belong to.
        size_t end = length;
        // Example: "abé" (é as two bytes) into size 4 gives a limit of 3; name[3] is a
        // continuation byte, so end steps back to 2, the lead byte, and "ab" is kept.
        while (end > 0 && (static_cast<unsigned char> (name[end]) & 0xc0) == 0x80)
            end--;
        // When end reaches 0, the cut stays there only if name[0] is not a continuation byte: "é"
        // into size 2 yields an empty string, while a run of bare continuation bytes is cut at
        // limit.
        if (end > 0 || (static_cast<unsigned char> (name[0]) & 0xc0) != 0x80)
            length = end;
    }
    if (length > 0)
        std::memcpy (target, name, length);
    target[length] = 0;
}

namespace {

// Recursive, so the thread holding the mutex may lock it again; it is free only after as many
// unlocks as locks.
void initRecursiveMutex (pthread_mutex_t& mutex)
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init (&attributes);
    pthread_mutexattr_settype (&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init (&mutex, &attributes);
    pthread_mutexattr_destroy (&attributes);
}

tresult resultOf (int error)
{
    return error == 0 ? kResultOk : kResultFailed;
}

} // namespace

//------------------------------------------------------------------------------------------------
// SyncPrimitive
//------------------------------------------------------------------------------------------------

SyncPrimitive::SyncPrimitive (const char* name)
{
    copyName (this->name, kMaxNameSize, name);
}

tresult SyncPrimitive::queryInterface (UIDRef iid, void** object)
{
    // Both ids answer the same ISyncPrimitive pointer and add a reference; any other id sets the
    // out pointer to null.
    if (iid == IUnknown::iid || iid == ISyncPrimitive::iid)
    {
        *object = static_cast<ISyncPrimitive*> (this);
        retain ();
        return kResultOk;
    }
    *object = nullptr;
    return kNoInterface;
}

//------------------------------------------------------------------------------------------------
// NativeCriticalSection
//------------------------------------------------------------------------------------------------

NativeCriticalSection::NativeCriticalSection (const char* name)
: SyncPrimitive (name)
{
    initRecursiveMutex (mutex);
}

NativeCriticalSection::~NativeCriticalSection ()
{
    pthread_mutex_destroy (&mutex);
}

tresult NativeCriticalSection::lock ()
{
    return resultOf (pthread_mutex_lock (&mutex));
}

bool NativeCriticalSection::tryLock ()
{
    return pthread_mutex_trylock (&mutex) == 0;
}

tresult NativeCriticalSection::unlock ()
{
    return resultOf (pthread_mutex_unlock (&mutex));
}

//------------------------------------------------------------------------------------------------
// NativeSignal
//------------------------------------------------------------------------------------------------

NativeSignal::NativeSignal (const char* name, bool manualReset, bool initiallySet)
: SyncPrimitive (name),
  manualReset (manualReset),
  state (initiallySet ? 1 : 0)
{
    // A default mutex guarding only state, held briefly inside signal, reset and wait.
    pthread_mutex_init (&mutex, nullptr);

    // Deadlines on the monotonic clock, so that setting the wall clock neither cuts nor stretches a wait.
    pthread_condattr_t attributes;
    pthread_condattr_init (&attributes);
    pthread_condattr_setclock (&attributes, CLOCK_MONOTONIC);
    pthread_cond_init (&condition, &attributes);
    pthread_condattr_destroy (&attributes);
}

NativeSignal::~NativeSignal ()
{
    pthread_cond_destroy (&condition);
    pthread_mutex_destroy (&mutex);
}

// Signalling an already set signal does nothing, so repeated signals before a wait collapse into
// one. A manual-reset signal wakes every waiter; an auto-reset one wakes one, whose wait clears
// the state.
tresult NativeSignal::signal ()
{
    pthread_mutex_lock (&mutex);
    if (state == 0)
    {
        state = 1;
        if (manualReset)
            pthread_cond_broadcast (&condition);
        else
            pthread_cond_signal (&condition);
    }
    pthread_mutex_unlock (&mutex);
    return kResultOk;
}

// Clears the state without waking anyone; waiters keep waiting for the next signal.
tresult NativeSignal::reset ()
{
    pthread_mutex_lock (&mutex);
    state = 0;
    pthread_mutex_unlock (&mutex);
    return kResultOk;
}

// Answers true on timeout and false once the signal is seen; a signal already set returns at once.
// An auto-reset signal goes back to 0 after each successful wait.
bool NativeSignal::wait (uint32 milliseconds)
{
    bool timedOut = false;
    pthread_mutex_lock (&mutex);
    if (state == 0)
    {
        if (milliseconds == kWaitForever)
        {
            // A wake-up without the state set is spurious (or another waiter took an auto-reset signal).
            while (state == 0)
                pthread_cond_wait (&condition, &mutex);
        }
        else
        {
            timespec deadline {};
            clock_gettime (CLOCK_MONOTONIC, &deadline);
            // Example: 1500 ms from a reading of 700,000,000 ns adds 1 s and 500,000,000 ns; the
            // 1,200,000,000 ns carry into the seconds, leaving 200,000,000 ns.
            deadline.tv_sec += static_cast<time_t> (milliseconds / 1000);
            deadline.tv_nsec += static_cast<long> (milliseconds % 1000) * 1000000L;
            if (deadline.tv_nsec >= 1000000000L)
            {
                deadline.tv_sec += 1;
                deadline.tv_nsec -= 1000000000L;
            }
            while (state == 0)
            {
                if (pthread_cond_timedwait (&condition, &mutex, &deadline) == ETIMEDOUT)
                {
                    // A signal that arrived as the deadline passed still counts as success.
                    timedOut = state == 0;
                    break;
                }
            }
        }
    }
    if (!timedOut && !manualReset)
        state = 0;
    pthread_mutex_unlock (&mutex);
    return timedOut;
}

//------------------------------------------------------------------------------------------------
// NativeMutex
//------------------------------------------------------------------------------------------------

NativeMutex::NativeMutex (const char* name)
: SyncPrimitive (name)
{
    initRecursiveMutex (mutex);
}

NativeMutex::~NativeMutex ()
{
    pthread_mutex_destroy (&mutex);
}

tresult NativeMutex::lock ()
{
    return resultOf (pthread_mutex_lock (&mutex));
}

tresult NativeMutex::unlock ()
{
    return resultOf (pthread_mutex_unlock (&mutex));
}

//------------------------------------------------------------------------------------------------
// NativeReadWriteLock
//------------------------------------------------------------------------------------------------

NativeReadWriteLock::NativeReadWriteLock (const char* name)
: SyncPrimitive (name)
{
    pthread_rwlockattr_t attributes;
    pthread_rwlockattr_init (&attributes);
    pthread_rwlockattr_setpshared (&attributes, PTHREAD_PROCESS_PRIVATE);
    pthread_rwlock_init (&rwlock, &attributes);
    pthread_rwlockattr_destroy (&attributes);
}

NativeReadWriteLock::~NativeReadWriteLock ()
{
    pthread_rwlock_destroy (&rwlock);
}

// kWrite and kExclusive take the write lock and any other mode a read lock; the holder is recorded
// only after the lock is granted, for unlock to check.
tresult NativeReadWriteLock::lock (int32 mode)
{
    // The POSIX calls answer EDEADLK rather than hang when this thread already holds the write lock.
    int error = (mode == kWrite || mode == kExclusive) ? pthread_rwlock_wrlock (&rwlock) : pthread_rwlock_rdlock (&rwlock);
    if (error != 0)
        return kResultFailed;
    if (mode == kWrite || mode == kExclusive)
    {
        writer.store (pthread_self (), std::memory_order_relaxed);
        hasWriter.store (true, std::memory_order_relaxed);
    }
    else
        readers.fetch_add (1, std::memory_order_relaxed);
    return kResultOk;
}

bool NativeReadWriteLock::tryLock ()
{
    return tryLock (kWrite);
}

bool NativeReadWriteLock::tryLock (int32 mode)
{
    bool write = mode == kWrite || mode == kExclusive;
    if ((write ? pthread_rwlock_trywrlock (&rwlock) : pthread_rwlock_tryrdlock (&rwlock)) != 0)
        return false;
    if (write)
    {
        writer.store (pthread_self (), std::memory_order_relaxed);
        hasWriter.store (true, std::memory_order_relaxed);
    }
    else
        readers.fetch_add (1, std::memory_order_relaxed);
    return true;
}

tresult NativeReadWriteLock::unlock ()
{
    // An unlock by a thread that holds nothing would corrupt the lock's count: refuse the obvious cases.
    if (hasWriter.load (std::memory_order_relaxed))
    {
        // A write lock is given back only by the thread recorded as writer; the flag is cleared
        // before the pthread unlock so the next holder sets it afresh.
        if (!pthread_equal (writer.load (std::memory_order_relaxed), pthread_self ()))
            return kResultFailed;
        hasWriter.store (false, std::memory_order_relaxed);
    }
    else
    {
        // Takes one reader off the count in a compare-and-swap loop and refuses once it is 0: with
        // 2 readers, two unlocks succeed and a third fails without touching the rwlock.
        int32 held = readers.load (std::memory_order_relaxed);
        do
        {
            if (held <= 0)
                return kResultFailed;
        } while (!readers.compare_exchange_weak (held, held - 1, std::memory_order_relaxed));
    }
    return resultOf (pthread_rwlock_unlock (&rwlock));
}

//------------------------------------------------------------------------------------------------
// Create function
//------------------------------------------------------------------------------------------------

ISyncPrimitive* createNativePrimitive (UIDRef classID, const char* name, int32 flags)
{
    // An unknown class id yields null, and the flags shape only signals.
    SyncPrimitive* primitive = nullptr;
    if (classID == kCriticalSectionClass)
        primitive = new NativeCriticalSection (name);
    else if (classID == kSignalClass)
        primitive = new NativeSignal (name, (flags & kManualReset) != 0, (flags & kInitiallySet) != 0);
    else if (classID == kMutexClass)
        primitive = new NativeMutex (name);     // kInitiallySet is accepted and left unused: a mutex starts free
    return primitive;
}

} // namespace Tyx::Threading

namespace Tyx::Backend {

Threading::ISyncPrimitive* createSyncPrimitive (UIDRef classID, const char* name, int32 flags)
{
    return Threading::createNativePrimitive (classID, name, flags);
}

} // namespace Tyx::Backend

#pragma once

// The text library's own lock primitives over POSIX threads. The program gets its primitives from the
// system module instead; the library and the module stand-ins make these.

#include "tyx/threading/SyncPrimitive.h"

#include <atomic>
#include <pthread.h>

namespace Tyx::Threading {

/// Copies a name into a fixed buffer of `size` bytes: null counts as empty, and a longer text is cut at
/// size - 1 bytes, backing off so that a UTF-8 sequence is never split.
void copyName (char* target, int32 size, const char* name);

inline constexpr int32 kMaxNameSize = 256;         ///< a primitive's or a thread's name, terminator included

/// The common part of every native primitive: its name and the default answers for what it does not support.
class SyncPrimitive : public Unknown, public ISyncPrimitive
{
public:
    explicit SyncPrimitive (const char* name);

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // ISyncPrimitive
    bool isValid () override { return true; }
    const char* getName () override { return name; }
    tresult lock () override { return kNotImplemented; }
    bool tryLock () override { return false; }
    tresult unlock () override { return kNotImplemented; }
    tresult signal () override { return kNotImplemented; }
    tresult reset () override { return kNotImplemented; }
    bool wait (uint32) override { return true; }   ///< unsupported: reported as a wait that timed out

private:
    char name[kMaxNameSize];
};

/// A recursive lock: the owning thread may lock again, and each lock needs an unlock.
class NativeCriticalSection : public SyncPrimitive
{
public:
    explicit NativeCriticalSection (const char* name = nullptr);
    ~NativeCriticalSection () override;

    // ISyncPrimitive
    tresult lock () override;
    bool tryLock () override;                       ///< true when taken; the caller then unlocks
    tresult unlock () override;                     ///< kResultFailed when the caller does not hold it

private:
    pthread_mutex_t mutex;
};

/// An event: an auto-reset signal releases one wait per signal, a manual-reset signal stays set until reset.
class NativeSignal : public SyncPrimitive
{
public:
    NativeSignal (const char* name, bool manualReset, bool initiallySet);
    ~NativeSignal () override;

    // ISyncPrimitive
    tresult signal () override;
    tresult reset () override;
    bool wait (uint32 milliseconds) override;       ///< true when the time ran out, false when signalled

private:
    pthread_mutex_t mutex;
    pthread_cond_t condition;
    bool manualReset;
    int32 state;                                    ///< 1 while set; guarded by mutex
};

/// A recursive mutex without a try.
class NativeMutex : public SyncPrimitive
{
public:
    explicit NativeMutex (const char* name = nullptr);
    ~NativeMutex () override;

    // ISyncPrimitive
    tresult lock () override;
    tresult unlock () override;                     ///< kResultFailed when the caller does not hold it

private:
    pthread_mutex_t mutex;
};

/// A process-private read-write lock. Through the primitive interface it is an exclusive lock; `lock (mode)`
/// chooses between the write lock (modes 0 and 2) and the read lock (any other mode).
class NativeReadWriteLock : public SyncPrimitive
{
public:
    enum Mode : int32
    {
        kWrite = 0,
        kRead = 1,
        kExclusive = 2
    };

    explicit NativeReadWriteLock (const char* name = nullptr);
    ~NativeReadWriteLock () override;

    tresult lock (int32 mode);                      ///< write lock for modes 0 and 2, read lock otherwise
    bool tryLock (int32 mode);                      ///< as lock (mode) without waiting; true when taken

    // ISyncPrimitive
    tresult lock () override { return lock (kWrite); }
    bool tryLock () override;                       ///< tries the write lock; true when taken
    tresult unlock () override;                     ///< releases the read or write lock this thread holds

private:
    pthread_rwlock_t rwlock;
    std::atomic<pthread_t> writer {};               ///< the thread holding the write lock, while hasWriter
    std::atomic<bool> hasWriter {false};
    std::atomic<int32> readers {0};                 ///< read locks held, so an unmatched unlock is refused
};

/// The library's create function: a new primitive for the critical-section, signal or mutex class ID,
/// null for any other (or when memory runs out). The caller owns the reference.
ISyncPrimitive* createNativePrimitive (UIDRef classID, const char* name, int32 flags);

} // namespace Tyx::Threading

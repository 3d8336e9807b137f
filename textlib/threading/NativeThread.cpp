#include "threading/NativeThread.h"
#include "threading/TLS.h"
#include "tyx/base/Time.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <iterator>
#include <sched.h>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace Tyx::Threading {

//------------------------------------------------------------------------------------------------
// The thread list
//------------------------------------------------------------------------------------------------

/// The library's known threads in registration order, the main thread's record and the key under which
/// each thread of ours finds its own record. Everything here is guarded by `lock`.
struct ThreadList
{
    NativeCriticalSection* lock = nullptr;
    NativeThread* first = nullptr;
    NativeThread* last = nullptr;
    NativeThread* mainRecord = nullptr;         ///< holds one reference from loading to unloading
    pthread_key_t key {};
    bool hasKey = false;

    void add (NativeThread* thread)
    {
        thread->previous = last;
        thread->next = nullptr;
        if (last)
            last->next = thread;
        else
            first = thread;
        last = thread;
        thread->flags |= NativeThread::kInThreadList;
    }

    void remove (NativeThread* thread)
    {
        if (thread->previous)
            thread->previous->next = thread->next;
        else
            first = thread->next;
        if (thread->next)
            thread->next->previous = thread->previous;
        else
            last = thread->previous;
        thread->previous = thread->next = nullptr;
        thread->flags &= ~(NativeThread::kInThreadList | NativeThread::kReleaseOnCleanup);
    }

    NativeThread* find (ThreadHandle handle) const
    {
        for (NativeThread* thread = first; thread; thread = thread->next)
            if (thread->state != NativeThread::kNotStarted && thread->state != NativeThread::kJoined &&
                pthread_equal (thread->handle, handle))
                return thread;
        return nullptr;
    }

    /// Makes the key, stores the main record as the calling (main) thread's own and lists it.
    void setupMain ()
    {
        if (!hasKey && pthread_key_create (&key, nullptr) == 0)
            hasKey = true;
        if (!mainRecord)
            return;
        if (hasKey && pthread_equal (mainRecord->handle, pthread_self ()))
            pthread_setspecific (key, mainRecord);
        if (!(mainRecord->flags & NativeThread::kInThreadList))
            add (mainRecord);
    }

    void removeMain ()
    {
        if (mainRecord && (mainRecord->flags & NativeThread::kInThreadList))
            remove (mainRecord);
    }

    void registerForeign (ThreadHandle handle)
    {
        if (find (handle))
            return;
        if (NativeThread* thread = new NativeThread (handle, "Thread"))
        {
            add (thread);
            thread->flags |= NativeThread::kReleaseOnCleanup;
        }
    }

    void unregisterForeign (ThreadHandle handle)
    {
        for (NativeThread* thread = first; thread; thread = thread->next)
            if ((thread->flags & NativeThread::kReleaseOnCleanup) && pthread_equal (thread->handle, handle))
            {
                remove (thread);
                thread->release ();
                return;
            }
    }

    int32 fillStatistics (ThreadStatistics* records, int32 count)
    {
        double now = System::getSeconds ();
        int32 filled = 0;
        for (NativeThread* thread = first; thread && filled < count; thread = thread->next)
            thread->fillStatistics (records[filled++], now);
        return filled;
    }

    /// Unlinks every record; the list's own references (foreign threads) are given back.
    void releaseAll (bool keepOthers)
    {
        NativeThread* thread = first;
        while (thread)
        {
            NativeThread* following = thread->next;
            bool owned = (thread->flags & NativeThread::kReleaseOnCleanup) != 0;
            if (owned || !keepOthers)
            {
                remove (thread);
                if (owned)
                    thread->release ();
            }
            thread = following;
        }
    }
};

namespace {

ThreadList threadList;      // constant-initialised: usable (empty, unlocked) before the load-time set-up

/// Holds the list's lock for a scope; does nothing before the lock exists or after unloading.
class ListLock
{
public:
    ListLock () : section (threadList.lock) { if (section) section->lock (); }
    ~ListLock () { if (section) section->unlock (); }
    ListLock (const ListLock&) = delete;
    ListLock& operator= (const ListLock&) = delete;

private:
    NativeCriticalSection* section;
};

} // namespace

//------------------------------------------------------------------------------------------------
// Floating-point mode, sleep
//------------------------------------------------------------------------------------------------

void setFloatingPointMode ()
{
#if defined(__x86_64__) || defined(__i386__)
    unsigned int mode = _mm_getcsr ();
    if ((mode & kFloatingPointModeBits) != kFloatingPointModeBits)
        _mm_setcsr (mode | kFloatingPointModeBits);
#endif
}

void sleep (uint32 milliseconds)
{
    timespec remaining {static_cast<time_t> (milliseconds / 1000), static_cast<long> (milliseconds % 1000) * 1000000L};
    while (nanosleep (&remaining, &remaining) != 0 && errno == EINTR)
        ;
}

//------------------------------------------------------------------------------------------------
// NativeThread
//------------------------------------------------------------------------------------------------

NativeThread::NativeThread (ThreadFunction entry, const char* name, void* argument)
: lastStatisticsTime (System::getSeconds ()),
  entry (entry),
  argument (argument),
  state (kNotStarted),
  ownsHandle (false)
{
    copyName (this->name, kMaxNameSize, name);
    pthread_mutex_init (&joinLock, nullptr);
}

NativeThread::NativeThread (ThreadHandle running, const char* name)
: lastStatisticsTime (System::getSeconds ()),
  handle (running),
  state (kRunning),
  ownsHandle (false)
{
    copyName (this->name, kMaxNameSize, name);
    pthread_mutex_init (&joinLock, nullptr);
}

NativeThread::~NativeThread ()
{
    bool detach = false;
    {
        ListLock guard;
        if (flags & kInThreadList)
            threadList.remove (this);
        detach = ownsHandle && (state == kRunning || state == kEnded);
    }
    // Nobody joined: the system frees the thread's resources when it ends (it may be ending right now,
    // having given back its own reference, or this may be the thread itself).
    if (detach)
        pthread_detach (handle);
    pthread_mutex_destroy (&joinLock);
}

tresult NativeThread::queryInterface (UIDRef iid, void** object)
{
    if (iid == IUnknown::iid || iid == INativeThread::iid)
    {
        *object = static_cast<INativeThread*> (this);
        retain ();
        return kResultOk;
    }
    *object = nullptr;
    return kNoInterface;
}

uint32 NativeThread::release ()
{
    // Under the list's lock, so that a lookup in the list (which retains under the same lock) never
    // finds a record whose count has already reached 0.
    ListLock guard;
    return Unknown::release ();
}

ThreadHandle NativeThread::getNativeHandle ()
{
    ListLock guard;
    return handle;
}

int32 NativeThread::getTimeConstraintPeriod ()
{
    ListLock guard;
    return period;
}

int32 NativeThread::getPriority ()
{
    ListLock guard;
    return priority;
}

tresult NativeThread::setPriority (int32 newPriority)
{
    {
        ListLock guard;
        priority = newPriority;
    }
    applyScheduling ();
    return kResultOk;
}

tresult NativeThread::setTimeConstraint (int32 newPriority, int32 newPeriod)
{
    {
        ListLock guard;
        priority = newPriority;
        period = newPeriod;
    }
    applyScheduling ();
    return kResultOk;
}

void NativeThread::applyScheduling ()
{
    // Linux has neither a precedence nor a time-constraint policy: a time-constrained thread gets the
    // same round-robin priority as its priority number, which is the nearest the scheduler offers.
    // Ordinary threads have a single scheduling priority (0) here, so the lower rows all come to that.
    struct Row
    {
        int policy;
        int priority;
    };
    static constexpr Row table[] = {
        {SCHED_OTHER, 15}, {SCHED_OTHER, 27}, {SCHED_OTHER, 31}, {SCHED_RR, 35},
        {SCHED_RR, 39},    {SCHED_RR, 48},    {SCHED_RR, 64},    {SCHED_RR, 96},
    };

    ListLock guard;
    if (state != kRunning || priority < 0 || priority >= static_cast<int32> (std::size (table)))
        return;
    int policy = 0;
    sched_param parameters {};
    if (pthread_getschedparam (handle, &policy, &parameters) != 0)
        return;
    const Row& row = table[priority];
    int lowest = sched_get_priority_min (row.policy);
    int highest = sched_get_priority_max (row.policy);
    parameters.sched_priority = row.priority < lowest ? lowest : (row.priority > highest ? highest : row.priority);
    // Round-robin needs a privilege most users lack: a refusal leaves the thread as it was.
    pthread_setschedparam (handle, row.policy, &parameters);
}

void NativeThread::setFloatingPointMode ()
{
    Threading::setFloatingPointMode ();
}

tresult NativeThread::start ()
{
    pthread_mutex_lock (&joinLock);
    bool startable;
    {
        ListLock guard;
        startable = state == kNotStarted && entry != nullptr;
    }
    if (!startable)
    {
        pthread_mutex_unlock (&joinLock);
        return kResultFalse;
    }

    retain ();      // the running thread's own reference, given back when it ends
    pthread_t created {};
    pthread_attr_t attributes;
    pthread_attr_init (&attributes);
    pthread_attr_setdetachstate (&attributes, PTHREAD_CREATE_JOINABLE);
    int error = pthread_create (&created, &attributes, threadMain, this);
    pthread_attr_destroy (&attributes);
    if (error != 0)
    {
        pthread_mutex_unlock (&joinLock);
        release ();
        return kResultFailed;
    }

    int32 startPriority;
    {
        ListLock guard;
        handle = created;
        ownsHandle = true;
        if (state == kNotStarted)
            state = kRunning;
        startPriority = priority;
    }
    pthread_mutex_unlock (&joinLock);

    if (startPriority != kPriorityNormal)
        applyScheduling ();
    return kResultOk;
}

tresult NativeThread::terminate ()
{
    // Killing a thread would leave the locks and objects it holds behind: threads end cooperatively.
    return kNotImplemented;
}

bool NativeThread::join ()
{
    pthread_mutex_lock (&joinLock);
    State current;
    ThreadHandle joined;
    bool ours;
    {
        ListLock guard;
        current = state;
        joined = handle;
        ours = ownsHandle;
    }

    bool result = false;
    if (!ours || current == kNotStarted)
        result = false;                             // nothing of ours to wait for
    else if (current == kJoined)
        result = true;
    else if (pthread_equal (joined, pthread_self ()))
        result = false;                             // a thread cannot wait for its own end
    else if (pthread_join (joined, nullptr) == 0)
    {
        ListLock guard;
        state = kJoined;
        result = true;
    }
    pthread_mutex_unlock (&joinLock);
    return result;
}

void* NativeThread::threadMain (void* record)
{
    auto* thread = static_cast<NativeThread*> (record);
    Threading::setFloatingPointMode ();
    {
        // The creator may not have stored the handle yet; this thread needs it from its first step.
        ListLock guard;
        thread->handle = pthread_self ();
        if (thread->state == kNotStarted)
            thread->state = kRunning;
        if (threadList.hasKey)
            pthread_setspecific (threadList.key, thread);
    }
    char shortName[16];         // the system's limit for a thread name, terminator included
    copyName (shortName, sizeof (shortName), thread->name);
    if (shortName[0])
        pthread_setname_np (pthread_self (), shortName);

    uint32 result = thread->entry (thread->argument);

    TLS::runDestructors ();
    {
        ListLock guard;
        if (threadList.hasKey)
            pthread_setspecific (threadList.key, nullptr);
        thread->state = kEnded;
    }
    thread->release ();
    return reinterpret_cast<void*> (static_cast<uintptr_t> (result));
}

void NativeThread::fillStatistics (ThreadStatistics& record, double now)
{
    bool alive = state == kRunning;
    record.nativeHandle = alive ? static_cast<uint64> (handle) : 0;
    copyName (record.name, sizeof (record.name), name);
    record.priority = priority;

    int policy = 0;
    sched_param parameters {};
    record.schedulingPriority = alive && pthread_getschedparam (handle, &policy, &parameters) == 0 ? parameters.sched_priority : 0;

    double cpuTime = 0;
    clockid_t clock;
    timespec used {};
    if (alive && pthread_getcpuclockid (handle, &clock) == 0 && clock_gettime (clock, &used) == 0)
        cpuTime = static_cast<double> (used.tv_sec) + static_cast<double> (used.tv_nsec) * 1e-9;

    double elapsed = now - lastStatisticsTime;
    double share = elapsed > 0 ? (cpuTime - lastCpuTime) / elapsed : 0;
    record.cpuShare = static_cast<float> (share < 0 ? 0 : (share > 1 ? 1 : share));
    lastCpuTime = cpuTime;
    lastStatisticsTime = now;
}

//------------------------------------------------------------------------------------------------
// Library functions
//------------------------------------------------------------------------------------------------

INativeThread* createThread (ThreadFunction entry, const char* name, void* argument)
{
    if (!entry)
        return nullptr;
    NativeThread* thread = new NativeThread (entry, name, argument);
    if (!thread)
        return nullptr;
    ListLock guard;
    threadList.add (thread);
    return thread;
}

INativeThread* getCurrentThread ()
{
    {
        ListLock guard;
        if (threadList.hasKey)
            if (auto* thread = static_cast<NativeThread*> (pthread_getspecific (threadList.key)))
            {
                thread->retain ();
                return thread;
            }
    }
    return new NativeThread (pthread_self (), "Thread");
}

INativeThread* getThreadForHandle (ThreadHandle handle)
{
    {
        ListLock guard;
        if (NativeThread* thread = threadList.find (handle))
        {
            thread->retain ();
            return thread;
        }
    }
    return new NativeThread (handle, "Thread");
}

void registerForeignThread (ThreadHandle handle)
{
    ListLock guard;
    threadList.registerForeign (handle);
}

void unregisterForeignThread (ThreadHandle handle)
{
    ListLock guard;
    threadList.unregisterForeign (handle);
}

int32 getThreadStatistics (ThreadStatistics* records, int32 count)
{
    if (!records || count <= 0)
        return 0;
    ListLock guard;
    return threadList.fillStatistics (records, count);
}

void setupThreads ()
{
    ListLock guard;
    threadList.setupMain ();
}

void cleanupThreads ()
{
    {
        ListLock guard;
        threadList.removeMain ();
        threadList.releaseAll (true);
    }
    TLS::runDestructors ();
}

//------------------------------------------------------------------------------------------------
// Loading and unloading
//------------------------------------------------------------------------------------------------

namespace {

/// Runs when the library is loaded, before the library's other static objects: records the loading
/// thread as the main thread and gives it the system's floating-point mode.
struct LoadTimeSetup
{
    LoadTimeSetup ()
    {
        threadList.mainRecord = new NativeThread (pthread_self (), "Main");
        Threading::setFloatingPointMode ();
        threadList.lock = new NativeCriticalSection;
        setupThreads ();
    }

    ~LoadTimeSetup ()
    {
        NativeCriticalSection* section = threadList.lock;
        {
            ListLock guard;
            threadList.releaseAll (false);
            if (threadList.hasKey)
            {
                pthread_key_delete (threadList.key);
                threadList.hasKey = false;
            }
            threadList.lock = nullptr;     // records that outlive the library no longer reach the list
        }
        if (section)
            section->release ();
        if (NativeThread* mainRecord = threadList.mainRecord)
        {
            threadList.mainRecord = nullptr;
            mainRecord->release ();
        }
    }
};

__attribute__ ((init_priority (101))) LoadTimeSetup loadTimeSetup;

} // namespace

} // namespace Tyx::Threading

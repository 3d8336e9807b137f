#pragma once

// The text library's own threads: a thread class over POSIX threads, the registry of the library's known
// threads with their statistics, and the floating-point mode. The library starts no thread itself; these
// are for its own code and are not exported.

#include "tyx/threading/NativePrimitives.h"

#include <pthread.h>

namespace Tyx::Threading {

using ThreadHandle = pthread_t;
using ThreadFunction = uint32 (*) (void* argument);

/// Thread priorities, lowest to highest; 3 and above ask for round-robin scheduling.
enum ThreadPriority : int32
{
    kPriorityLowest = 0,
    kPriorityBelowNormal = 1,
    kPriorityNormal = 2,
    kPriorityAboveNormal = 3,
    kPriorityHigh = 4,
    kPriorityTimeCritical = 5,
    kPriorityRealtime = 6,
    kPriorityRealtimeTop = 7
};

/// The floating-point control bits every thread of the system computes with: flush-to-zero (0x8000),
/// underflow masked (0x0800) and denormals-are-zero (0x0040).
inline constexpr uint32 kFloatingPointModeBits = 0x8840;

/// A native thread, or the record of a thread that something else started. The library's own interface, not
/// the system module's `Threading::IThread`: the operations and the ID differ.
class INativeThread : public IUnknown
{
public:
    virtual ThreadHandle getNativeHandle () = 0;                    ///< 0 before start for a thread of ours
    virtual int32 getPriority () = 0;
    virtual tresult setPriority (int32 priority) = 0;               ///< best effort: a refusal by the system is ignored
    virtual tresult setTimeConstraint (int32 priority, int32 period) = 0;   ///< period in microseconds; best effort
    virtual void setFloatingPointMode () = 0;                       ///< on the calling thread
    virtual tresult start () = 0;                                   ///< once; kResultFailed when no thread could be made
    virtual tresult terminate () = 0;                               ///< never kills: kNotImplemented; threads end cooperatively
    virtual bool join () = 0;                                       ///< waits for the end; false when there is nothing to wait for

    static constexpr UIDBytes iid = uidFromText ("{eac9454e-9ca5-4d5e-a921-0bd58e0bbb76}");
};

/// One line of the thread statistics; the layout is fixed (152 bytes).
struct ThreadStatistics
{
    uint64 nativeHandle;
    char name[128];                 ///< cut to 127 bytes and terminated
    int32 priority;
    int32 schedulingPriority;       ///< the system's scheduling priority of the thread
    float cpuShare;                 ///< the share of one processor used since the previous statistics, 0..1
};

static_assert (sizeof (ThreadStatistics) == 152);

/// A thread of the library, or the record of the main thread or of a thread started elsewhere.
class NativeThread : public Unknown, public INativeThread
{
public:
    enum Flags : uint32
    {
        kInThreadList = 1 << 0,
        kReleaseOnCleanup = 1 << 1      ///< the list holds a reference that clean-up gives back
    };

    NativeThread (ThreadFunction entry, const char* name, void* argument);     ///< a thread to start
    NativeThread (ThreadHandle running, const char* name);                     ///< a record of a running thread
    ~NativeThread () override;

    const char* getName () const { return name; }
    int32 getTimeConstraintPeriod ();       ///< microseconds, 0 when none was asked for

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override;

    // INativeThread
    ThreadHandle getNativeHandle () override;
    int32 getPriority () override;
    tresult setPriority (int32 priority) override;
    tresult setTimeConstraint (int32 priority, int32 period) override;
    void setFloatingPointMode () override;
    tresult start () override;
    tresult terminate () override;
    bool join () override;

private:
    friend struct ThreadList;

    enum State : int32
    {
        kNotStarted,        ///< a thread of ours before start: no handle
        kRunning,           ///< the handle is valid (ours after start, or a record of a running thread)
        kEnded,             ///< our thread's function returned; the handle waits for a join
        kJoined             ///< joined: the handle is gone
    };

    double lastCpuTime = 0;         ///< CPU seconds at the previous statistics
    double lastStatisticsTime;      ///< monotonic seconds of the previous statistics (or of creation)
    int32 priority = kPriorityNormal;
    ThreadFunction entry = nullptr;
    void* argument = nullptr;
    char name[kMaxNameSize];
    uint32 flags = 0;               ///< guarded by the thread list's lock
    ThreadHandle handle {};
    int32 period = 0;               ///< time-constraint period in microseconds, 0 = none
    State state;                    ///< guarded by the thread list's lock
    bool ownsHandle;                ///< started here: ours to join or detach
    pthread_mutex_t joinLock;       ///< one join at a time
    NativeThread* previous = nullptr;   ///< thread list links, guarded by its lock
    NativeThread* next = nullptr;

    void applyScheduling ();       ///< the stored priority, on a running thread
    void fillStatistics (ThreadStatistics& record, double now);
    static void* threadMain (void* record);
};

/// A new thread of the library, registered in the thread list and not yet started; null when entry is null.
INativeThread* createThread (ThreadFunction entry, const char* name, void* argument);

/// The calling thread's record (retained); a thread the library does not know gets a new record "Thread".
INativeThread* getCurrentThread ();

/// The registered record with that handle (retained), else a new record for it.
INativeThread* getThreadForHandle (ThreadHandle handle);

/// Registers a thread started elsewhere, unless a record for it is registered already.
void registerForeignThread (ThreadHandle handle);

/// Removes and releases the record that registerForeignThread added for the handle.
void unregisterForeignThread (ThreadHandle handle);

/// Fills at most `count` records in the order the threads were registered; answers the number filled.
int32 getThreadStatistics (ThreadStatistics* records, int32 count);

/// Suspends the calling thread for that many milliseconds.
void sleep (uint32 milliseconds);

/// Sets the floating-point mode bits on the calling thread unless they are all set already.
void setFloatingPointMode ();

/// Makes the thread-local key, stores the main record as the main thread's and registers it in the list.
/// Runs when the library is loaded; calling it again does nothing more.
void setupThreads ();

/// Unregisters the main record, releases the records of foreign threads and runs the calling (main)
/// thread's thread-local destructors. For the module's end; the library does not call it on unloading,
/// when code that registered destructors may already be gone.
void cleanupThreads ();

} // namespace Tyx::Threading

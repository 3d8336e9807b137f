#pragma once

#include "tyx/system/IThread.h"
#include "tyx/threading/NativePrimitives.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <pthread.h>

namespace Tyx::Threading {

/// A native thread over POSIX threads. A running thread holds a reference to its own object, so the owner
/// may release it at any time: a thread that did not stop within a join keeps its state until it ends.
class SystemThread : public Unknown, public IThread
{
public:
    SystemThread (ThreadEntry entry, const char* name, void* argument);
    ~SystemThread () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IThread
    const char* getName () override { return name; }
    int32 getPriority () override;
    tresult setPriority (int32 priority) override;
    tresult setAffinity (int32 cpu) override;
    tresult start () override;
    tresult terminate () override;
    bool join (uint32 milliseconds) override;
    void requestStop () override { stopRequested.store (true, std::memory_order_release); }
    bool shouldStop () override { return stopRequested.load (std::memory_order_acquire); }
    bool isRunning () override;
    int32 getResult () override;

private:
    enum State
    {
        kNotStarted,
        kRunning,
        kEnded
    };

    ThreadEntry entry;
    void* argument;
    char name[kMaxNameSize];
    std::mutex lock;                    ///< guards everything below
    std::condition_variable ended;      ///< signalled when the work has returned
    State state = kNotStarted;
    int32 result = 0;
    int32 priority = kThreadPriorityNormal;
    int32 cpu = -1;
    pid_t threadID = 0;                 ///< the kernel's id of the running thread, for per-thread nice values
    pthread_t handle {};
    bool joined = false;                ///< the handle was reaped (or detached)
    std::atomic<bool> stopRequested {false};

    bool applyPriority ();              ///< with the lock held, on a started thread
    bool applyAffinity ();              ///< with the lock held, on a started thread
    static void* threadMain (void* self);
};

} // namespace Tyx::Threading

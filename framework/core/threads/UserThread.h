#pragma once

#include "tyx/base/Types.h"

#include <atomic>

namespace Tyx::Threading {

class IThread;

/// The base of an object that owns one named worker thread. The derived class implements run, polls
/// shouldTerminate while it works, and is stopped with a bounded wait. A thread is never killed: when it does
/// not end within the wait, stopThread answers false and logs it, and the flags the thread writes stay alive
/// until it ends. Derived classes call stopThread from their own destructors, before their data goes away.
class UserThread
{
public:
    explicit UserThread (const char* name);     ///< the name is not copied: the caller keeps it alive
    UserThread (const UserThread&) = delete;
    UserThread& operator= (const UserThread&) = delete;

    /// The thread's work; its result is the thread's result.
    virtual int run () = 0;

    /// Makes and starts the thread at a priority (kThreadPriority*), on one processor when cpu is 0 or more.
    /// Nothing when a thread exists, or while a thread that did not stop in time is still running.
    void startThread (int32 priority, int32 cpu);
    /// Asks the thread to end and waits for it up to the time; false when it did not end in time (the thread
    /// is left to end on its own). The object is idle afterwards either way.
    bool stopThread (uint32 milliseconds);

    bool isThreadStarted () const { return thread != nullptr; }   ///< from startThread until stopThread
    bool isThreadRunning () const;                                  ///< run has not returned yet
    bool shouldTerminate () const;                                  ///< the termination request that run polls
    void requestTerminate ();                                       ///< asks the thread to end without waiting

    const char* getName () const { return name; }

protected:
    /// stopThread (1000). Not virtual: a user thread is destroyed as its own class, never through this base.
    ~UserThread ();

private:
    /// Where the thread is with respect to run; it decides whether a thread that starts late may still run.
    enum Phase : int32
    {
        kBeforeRun = 0,
        kInRun = 1,
        kOwnerGone = 2      ///< the owner was destroyed before the thread reached run: it never will
    };

    /// The flags that the owner and the thread share. The thread holds a reference of its own, so that its
    /// last write lands in live memory even when the owner was destroyed after a stop that timed out.
    struct SharedState
    {
        std::atomic<int32> references {1};
        std::atomic<bool> running {false};
        std::atomic<bool> terminateRequested {false};
        std::atomic<int32> phase {kBeforeRun};
        UserThread* owner;

        explicit SharedState (UserThread* owner) : owner (owner) {}
        void retain () { references.fetch_add (1, std::memory_order_relaxed); }
        void release ();
    };

    const char* name;
    IThread* thread = nullptr;      ///< owns one reference while a thread exists
    SharedState* state = nullptr;   ///< owns one reference; null when memory ran out

    static int32 threadEntry (void* argument);
};

} // namespace Tyx::Threading

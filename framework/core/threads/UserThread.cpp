#include "core/threads/UserThread.h"

#include "tyx/base/Unknown.h"
#include "tyx/system/ILogger.h"
#include "tyx/system/IThread.h"
#include "tyx/system/SystemModule.h"

#include <cstdio>
#include <new>

namespace Tyx::Threading {

void UserThread::SharedState::release ()
{
    if (references.fetch_sub (1, std::memory_order_acq_rel) == 1)
        delete this;
}

UserThread::UserThread (const char* name)
: name (name ? name : ""), state (new (std::nothrow) SharedState (this))
{}

UserThread::~UserThread ()
{
    stopThread (1000);
    if (!state)
        return;
    int32 expected = kBeforeRun;
    if (!state->phase.compare_exchange_strong (expected, kOwnerGone, std::memory_order_acq_rel)
        && expected == kInRun && state->running.load (std::memory_order_acquire))
    {
        char text[256];
        std::snprintf (text, sizeof (text), "UserThread '%s' destroyed while its thread still runs", name);
        if (ILogger* logger = GetLogger ())
            logger->logCString (kLogError, text);
    }
    state->release ();
}

int32 UserThread::threadEntry (void* argument)
{
    auto* shared = static_cast<SharedState*> (argument);
    int32 result = 0;
    int32 expected = kBeforeRun;
    if (shared->phase.compare_exchange_strong (expected, kInRun, std::memory_order_acq_rel))
        result = shared->owner->run ();
    // From here on only the shared state is touched: the owner may be gone.
    shared->running.store (false, std::memory_order_release);
    shared->release ();
    return result;
}

void UserThread::startThread (int32 priority, int32 cpu)
{
    if (thread || !state || state->running.load (std::memory_order_acquire))
        return;
    state->terminateRequested.store (false, std::memory_order_release);
    state->phase.store (kBeforeRun, std::memory_order_release);
    state->running.store (true, std::memory_order_release);

    state->retain ();      // the thread's reference, given back when its work returns
    thread = CreateNativeThread (&threadEntry, name, state);
    if (!thread)
    {
        state->running.store (false, std::memory_order_release);
        state->release ();
        return;
    }
    thread->setPriority (priority);
    if (cpu >= 0)
        thread->setAffinity (cpu);
    if (thread->start () != kResultOk)
    {
        // No thread was made, so the entry will never give its reference back.
        state->running.store (false, std::memory_order_release);
        state->release ();
        thread->release ();
        thread = nullptr;
    }
}

bool UserThread::stopThread (uint32 milliseconds)
{
    if (!thread)
        return true;
    requestTerminate ();
    thread->requestStop ();
    const bool ended = thread->join (milliseconds);
    if (!ended)
    {
        char text[256];
        std::snprintf (text, sizeof (text), "UserThread '%s' did not stop within %u ms; it is left to end on its own",
                       name, static_cast<unsigned> (milliseconds));
        if (ILogger* logger = GetLogger ())
            logger->logCString (kLogWarning, text);
    }
    // The native thread keeps its own state while it runs, so letting go of it here is safe either way.
    thread->release ();
    thread = nullptr;
    return ended;
}

bool UserThread::isThreadRunning () const
{
    return state && state->running.load (std::memory_order_acquire);
}

bool UserThread::shouldTerminate () const
{
    return !state || state->terminateRequested.load (std::memory_order_acquire);
}

void UserThread::requestTerminate ()
{
    // Only the shared flag: the worker itself may call this while the owner lets go of the native thread.
    if (state)
        state->terminateRequested.store (true, std::memory_order_release);
}

} // namespace Tyx::Threading

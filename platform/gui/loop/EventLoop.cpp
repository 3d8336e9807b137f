/*
 * Runs the GUI event loop. Each turn calls every timer task, then dispatches the signal handler's
 * pending messages. Between turns, sleep waits on the handler's queue until the earliest task is
 * due, a caller's deadline comes, or something is posted. quitLoop sets atomic flags, and a loop
 * that is waiting gets woken by a posted "wake". runEventLoop, runOnce and runFor each drive
 * turns. takeQuitCode clears the request so that a later run can loop again.
 */
#include "loop/EventLoop.h"

#include "loop/Message.h"
#include "views/WindowManager.h"
#include "tyx/app/gui/ITimerTask.h"
#include "tyx/system/ISignalHandler.h"
#include "tyx/system/SystemModule.h"
#include "tyx/base/Variant.h"
#include "tyx/strings/CString.h"

#include <algorithm>
#include <climits>

namespace Tyx::Gui {

namespace {

// Returned when no task is listed; finite waits are capped one below it.
constexpr uint32 kForever = 0xffffffffu;

} // namespace

EventLoop::EventLoop (WindowManager& windows) : windows (windows) {}

tresult EventLoop::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IGUI> (this, iid, object) || answerInterface<IObserver> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

void EventLoop::end ()
{
    // Forgetting the observer drops queued wake-ups addressed to this loop.
    tasks.clear ();
    GetSignalHandler ()->forgetObserver (this);
    quitRequested = false;
    module = nullptr;
}

void EventLoop::quitLoop (int32 exitCode)
{
    // The code is stored before the flag is raised, so a loop that sees the request reads this
    // code.
    quitCode = exitCode;
    quitRequested = true;
    // The loop marks itself sleeping before it looks at the request, so either it sees the request or this
    // sees it sleeping and wakes it.
    if (sleeping)
        GetSignalHandler ()->postMessage (this, new Message ("wake"), 0);
}

bool EventLoop::isQuitting ()
{
    return quitRequested;
}

void EventLoop::addTimerTask (ITimerTask* task)
{
    tasks.add (task);
}

void EventLoop::removeTimerTask (ITimerTask* task)
{
    tasks.remove (task);
}

int32 EventLoop::countTimerTasks ()
{
    return tasks.count ();
}

void EventLoop::updateScreen ()
{
    windows.redrawInvalidViews ();
}

bool EventLoop::startup (void* moduleHandle)
{
    module = moduleHandle;
    return true;
}

void EventLoop::shutdown ()
{
    windows.closeAll ();
    module = nullptr;
}

void EventLoop::turn ()
{
    // Every task answers false, so the walk calls them all; a task may add or remove tasks, itself
    // included.
    tasks.walk ([] (ITimerTask* task, auto) {
        task->onTimer ();
        return false;
    });
    GetSignalHandler ()->dispatchPending ();
}

uint32 EventLoop::timeUntilDue (int64 now)
{
    int64 earliest = INT64_MAX;
    // Only reads due times, as forEachListed requires.
    tasks.forEachListed ([&earliest] (ITimerTask* task) { earliest = std::min (earliest, task->getDueTime ()); });
    if (earliest <= now)
        return 0;
    if (earliest == INT64_MAX)
        return kForever;
    // Due at 1500 with now at 1000 gives 500; a gap larger than the range is capped below
    // kForever.
    return static_cast<uint32> (std::min<int64> (earliest - now, kForever - 1));
}

void EventLoop::sleep (int64 deadline)
{
    // Set before the request is read, pairing with quitLoop's check of this flag.
    sleeping = true;
    if (!quitRequested)
    {
        const int64 now = GetSystemTicks ();
        uint32 timeout = timeUntilDue (now);
        if (deadline != INT64_MAX)
            timeout = static_cast<uint32> (std::clamp<int64> (deadline - now, 0, timeout));
        if (timeout > 0)
            GetSignalHandler ()->waitForPending (timeout);
    }
    sleeping = false;
}

int32 EventLoop::takeQuitCode ()
{
    const int32 code = quitCode;
    // The code stays stored; only the request is cleared.
    quitRequested = false;
    return code;
}

int32 EventLoop::runEventLoop ()
{
    while (!quitRequested)
    {
        turn ();
        // INT64_MAX means no deadline, so only tasks and posted messages end the wait.
        sleep (INT64_MAX);
    }
    return takeQuitCode ();
}

bool EventLoop::runOnce ()
{
    // Neither the request nor the code is consumed, so runOnce keeps answering false until a loop
    // takes the code.
    if (quitRequested)
        return false;
    turn ();
    return true;
}

bool EventLoop::runFor (uint32 milliseconds, int32& exitCode)
{
    const int64 deadline = GetSystemTicks () + milliseconds;
    while (!quitRequested)
    {
        turn ();
        // Checked after the turn, so at least one turn runs even for 0 milliseconds.
        if (GetSystemTicks () >= deadline)
            break;
        sleep (deadline);
    }
    // A timeout answers false and leaves exitCode untouched.
    if (!quitRequested)
        return false;
    exitCode = takeQuitCode ();
    return true;
}

void EventLoop::notify (ISubject*, IMessage&) {}

} // namespace Tyx::Gui

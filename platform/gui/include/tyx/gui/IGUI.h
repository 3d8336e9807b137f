#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class ITimerTask;

/// The GUI framework and its event loop. One turn of the loop calls every timer task, then delivers the
/// system module's due deferred signals and posted messages (ISignalHandler::dispatchPending). Between turns
/// the loop sleeps until the earliest task's due time or until a message is posted; with nothing due it
/// sleeps without a period. Everything but quitLoop belongs to the GUI thread, the thread that runs the loop.
class IGUI : public IUnknown
{
public:
    /// Asks the running (or next) loop to end after its current turn with the code; any thread.
    virtual void quitLoop (int32 exitCode) = 0;
    /// True from quitLoop until the loop it ended has returned.
    virtual bool isQuitting () = 0;
    /// Calls the task's onTimer on every turn from the next one on; not retained. Adding it twice changes nothing.
    virtual void addTimerTask (ITimerTask* task) = 0;
    /// The task is not called again, also when it is removed during a turn.
    virtual void removeTimerTask (ITimerTask* task) = 0;
    /// Brings the screen up to date now: every view with an invalid rectangle is redrawn.
    virtual void updateScreen () = 0;
    /// The flag the program sets around restoring its windows.
    virtual bool isRestoring () = 0;
    virtual void setRestoring (bool state) = 0;

    /// Starts the framework for the program's module; false when it cannot start.
    virtual bool startup (void* module) = 0;
    /// Stops it: open windows are closed.
    virtual void shutdown () = 0;
    /// Runs the loop until quitLoop; answers its code. A quit asked before the call ends it before any turn.
    virtual int32 runEventLoop () = 0;

    // Runs for tests
    /// One turn without sleeping; false (and nothing run) when a quit is pending.
    virtual bool runOnce () = 0;
    /// Runs turns for at most the time; true, with the code, when quitLoop ended them first.
    virtual bool runFor (uint32 milliseconds, int32& exitCode) = 0;
    /// The number of registered tasks.
    virtual int32 countTimerTasks () = 0;

    static constexpr UIDBytes iid = uidFromText ("{cd23ba31-134a-4656-aefc-c59040e44173}");
};

} // namespace Tyx

#pragma once

#include "tyx/app/gui/ITimerTask.h"

namespace Tyx {

/// The base of every periodic or one-shot job of the GUI thread. Registered with the GUI module's loop while
/// its timer runs; on each turn it decides from the clock in use (Clock::get) whether it is due and then calls
/// onIdleTimer.
/// queryInterface, retain and release come from the class that embeds it.
class IdleClient : public ITimerTask
{
public:
    IdleClient () = default;
    IdleClient (const IdleClient&) = delete;
    IdleClient& operator= (const IdleClient&) = delete;
    virtual ~IdleClient ();                                 ///< as stopTimer

    /// Stores period and flag, arms the next due time (now + period; 0 for period 0) and registers the task
    /// unless it is registered already.
    void startTimer (int64 period, bool repeating);
    /// Unregisters the task when it is registered; otherwise nothing.
    void stopTimer ();
    bool isRegistered () const { return registered; }      ///< true while the GUI loop calls it
    int64 getPeriod () const { return period; }            ///< milliseconds; 0 fires on every turn
    bool isRepeating () const { return repeating; }        ///< false: fires once, then unregisters

    // ITimerTask
    void onTimer () override;
    int64 getDueTime () override { return nextDue; }

    /// The hook of derived classes, called when the timer fires; empty by default.
    virtual void onIdleTimer () {}

private:
    int64 period = 0;
    int64 nextDue = 0;      ///< in ticks; 0 when the period is 0
    bool repeating = false;
    bool registered = false;
};

} // namespace Tyx

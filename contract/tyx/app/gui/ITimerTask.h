#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

/// A job the GUI module's event loop calls on its GUI thread: from addTimerTask until removeTimerTask,
/// onTimer runs on every turn of the loop. The loop does not retain its tasks.
class ITimerTask : public IUnknown
{
public:
    /// One turn of the loop; the task decides whether it is due. It may add or remove tasks, itself included.
    virtual void onTimer () = 0;
    /// The system tick (milliseconds) at which the task wants its next call, or 0 to be called on every turn.
    /// Between turns the loop sleeps until the earliest of these (or a posted message), so idle costs nothing.
    virtual int64 getDueTime () = 0;

    static constexpr UIDBytes iid = uidFromText ("{5b3e0f2a-8c71-4d96-a2e4-0f9b6d1c3a58}");
};

} // namespace Tyx

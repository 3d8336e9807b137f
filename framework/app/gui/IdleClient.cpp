#include "app/gui/IdleClient.h"

#include "core/kernel/GuiThread.h"
#include "core/time/Clock.h"

#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IGUI.h"

#include <cstdint>

namespace Tyx {

namespace {

int64 now ()
{
    return Clock::get ().now ();
}

/// The tick a period after the given one; a period beyond the clock's range saturates: such a timer never fires.
int64 idleDueTime (int64 ticks, int64 period)
{
    if (period > 0 && ticks > INT64_MAX - period)
        return INT64_MAX;
    if (period < 0 && ticks < INT64_MIN - period)
        return INT64_MIN;
    return ticks + period;
}

} // namespace

IdleClient::~IdleClient ()
{
    stopTimer ();
}

void IdleClient::startTimer (int64 newPeriod, bool repeat)
{
    period = newPeriod;
    repeating = repeat;
    nextDue = period != 0 ? idleDueTime (now (), period) : 0;
    if (!registered)
    {
        GetGUI ()->addTimerTask (this);
        registered = true;
    }
}

void IdleClient::stopTimer ()
{
    if (!registered)
        return;
    GetGUI ()->removeTimerTask (this);
    registered = false;
}

void IdleClient::onTimer ()
{
    TYX_ASSERT_GUI_THREAD ();
    if (period != 0)
    {
        const int64 ticks = now ();
        if (ticks < nextDue)
            return;
        // Counted from the moment it fired, so late turns do not pile up into a burst.
        if (repeating)
            nextDue = idleDueTime (ticks, period);
    }
    // A one-shot task leaves the loop before its hook runs, so the hook may start it again.
    if (!repeating)
        stopTimer ();
    onIdleTimer ();
}

} // namespace Tyx

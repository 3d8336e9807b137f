/*
 * Ticks while a firmware upgrade runs. Each tick first flushes pending reports, then feeds the
 * elapsed share of the expected duration to the progress callback.
 */
#include "controlpanel/app/mixer/FirmwareProgressTimer.h"

#include "controlpanel/app/mixer/FirmwareProgress.h"

#include "core/time/Clock.h"

namespace Veltaron {

TYX_DEFINE_CLASS (FirmwareProgressTimer, Tyx::Object);

FirmwareProgressTimer::FirmwareProgressTimer (Tyx::int32 duration, ProgressFunction callback)
: start (Tyx::Clock::get ().now ()),
  duration (duration),
  callback (callback)
{
    startTimer (kPeriod, true);
}

FirmwareProgressTimer::~FirmwareProgressTimer ()
{
    stopTimer ();
}

Tyx::tresult FirmwareProgressTimer::queryInterface (Tyx::UIDRef iid, void** object)
{
    if (Tyx::answerInterface<Tyx::ITimerTask> (static_cast<Tyx::IdleClient*> (this), iid, object))
        return Tyx::kResultOk;
    return Object::queryInterface (iid, object);
}

void FirmwareProgressTimer::onIdleTimer ()
{
    // What the plug-in reported from its own thread shows first, so the bar never runs backwards.
    FirmwareProgress::applyPending ();
    if (!callback)
        return;
    const Tyx::int64 elapsed = Tyx::Clock::get ().now () - start;
    // With duration 5000 and 1000 elapsed, the report is 0.2. Past the duration, 2.0 is reported,
    // which FirmwareProgress::callback shows as a full bar with kFullState. A zero duration at
    // zero elapsed gives NaN, which keeps the shown fraction.
    if (elapsed > duration)
        callback (nullptr, 0, 2.0);
    else
        callback (nullptr, 0, double (float (elapsed) / float (duration)));
}

} // namespace Veltaron

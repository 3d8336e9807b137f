/*
 * Keeps one shared reference to each of the three meter option parameters in a function-local
 * static record. publish fills the record and clear empties it. The meter queries read the held
 * parameter's current value on each call and give a fixed answer when a slot is empty.
 */
#include "controlpanel/app/shared/MeterOptions.h"

#include "tyx/app/params/IParameter.h"
#include "tyx/base/Unknown.h"

namespace Devices {

using Tyx::AutoPtr;
using Tyx::IParameter;

namespace {

struct Slots
{
    AutoPtr<IParameter> decay;
    AutoPtr<IParameter> peakHold;
    AutoPtr<IParameter> postFader;
};

// Made on first use, so the slots exist before any publish or query reaches them.
Slots& slots ()
{
    static Slots theSlots;
    return theSlots;
}

void hold (AutoPtr<IParameter>& slot, IParameter* parameter)
{
    slot.share (parameter);
}

// A null parameter, or one the slot does not hold, leaves the slot alone.
void clearIfHeld (AutoPtr<IParameter>& slot, IParameter* parameter)
{
    if (parameter && slot.get () == parameter)
        slot = nullptr;
}

} // namespace

void MeterOptions::publish (IParameter* decay, IParameter* peakHold, IParameter* postFader)
{
    hold (slots ().decay, decay);
    hold (slots ().peakHold, peakHold);
    hold (slots ().postFader, postFader);
}

void MeterOptions::clear (IParameter* decay, IParameter* peakHold, IParameter* postFader)
{
    clearIfHeld (slots ().decay, decay);
    clearIfHeld (slots ().peakHold, peakHold);
    clearIfHeld (slots ().postFader, postFader);
}

Tyx::int32 getMeterDecayIndex ()
{
    IParameter* decay = slots ().decay;
    if (!decay)
        return 1;
    const double value = decay->getValue ().asDouble ();
    // Compared exactly, so a value such as 0.5 or 3.0 gives the Normal index 1.
    return value == 0.0 ? 0 : value == 2.0 ? 2 : 1;
}

bool isMeterPeakHold ()
{
    IParameter* peakHold = slots ().peakHold;
    return !peakHold || peakHold->getValue ().asDouble () > 0.0;
}

bool isMeterPostFader ()
{
    IParameter* postFader = slots ().postFader;
    return postFader && postFader->getValue ().asDouble () > 0.0;
}

} // namespace Devices

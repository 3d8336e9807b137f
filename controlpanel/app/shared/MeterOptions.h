#pragma once

#include "tyx/base/Types.h"

namespace Tyx {
class IParameter;
}

namespace Devices {

/// The setup page's meter options as every meter reads them: three process-wide slots that the page publishes
/// its parameters into and clears when it goes. Read on every use, so a change applies at the next tick.
/// GUI thread only.
class MeterOptions
{
public:
    /// Holds the three parameters (any may be null), replacing what an earlier page published.
    static void publish (Tyx::IParameter* decay, Tyx::IParameter* peakHold, Tyx::IParameter* postFader);
    /// Empties each slot that still holds the given parameter, so a page that was replaced clears nothing of
    /// its successor's.
    static void clear (Tyx::IParameter* decay, Tyx::IParameter* peakHold, Tyx::IParameter* postFader);
};

/// The meter decay: 0 Slow, 1 Normal, 2 Fast; 1 for any other value and when nothing is published.
Tyx::int32 getMeterDecayIndex ();
/// Peak hold shown: the option above 0; on when nothing is published.
bool isMeterPeakHold ();
/// Post-fader metering: the option above 0; off when nothing is published.
bool isMeterPostFader ();

} // namespace Devices

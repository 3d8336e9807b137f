#pragma once

// A mixer for the strip tests: the interface strips of the device in the order the interface mixers make them,
// the mixer parameters the strips take as aliases, and a count of the channel-name updates.

#include "controlpanel/app/mixer/MixerComponent.h"

namespace Veltaron::Testing {

class StripMixer : public MixerComponent
{
public:
    /// Mixer parameters the strips stand for (15017 and 15018 deliberately missing, as on the real mixers).
    static constexpr Tyx::int32 kMixerTags[] = {15012, 15015, 15019, 15020, 15021, 15022, 15023, 15024, 15030, 15031};

    explicit StripMixer (uint64_t deviceID);

    /// A new mixer of the device (the caller's reference), with its strips made unless asked not to.
    static StripMixer* create (uint64_t deviceID, bool withStrips = true);
    /// The mixer's copy of the device information, for a test to make it disagree with itself.
    DeviceInfoRecord& editDeviceInfo () { return deviceInfo; }

    /// Appends the device's strips in strip order: analog, S/PDIF, ADAT, computer returns, effects returns,
    /// outputs, main, with the counts of the device information.
    void buildStrips ();
    void updateChannelNames () override; ///< every strip reads its name again

    Tyx::int32 channelNameUpdates = 0;
};

} // namespace Veltaron::Testing

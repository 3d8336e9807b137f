// The strip tests' mixer (named so the test executable's source pattern takes it in). TYX_THREADED_TEST: its
// strips drive the simulator, whose manager runs its own thread.
#include "tests/controlpanel/mixer/StripMixer.h"

#include "controlpanel/app/mixer/ChannelList.h"
#include "controlpanel/mixer/strips/OXChannelComponent.h"

#include "tyx/app/params/IParameter.h"

namespace Veltaron::Testing {

StripMixer::StripMixer (uint64_t deviceID) : MixerComponent (deviceID)
{
    Tyx::ParamContainer& list = getParameters ();
    for (Tyx::int32 tag : kMixerTags)
    {
        Tyx::MutableCString name;
        name.appendFormat ("mixer%d", int (tag));
        Tyx::IParameter* parameter = tag == 15012 ? list.addInteger (0, 100, name, tag) : list.addParam (name, tag);
        if (parameter && (tag == 15030 || tag == 15031))
            parameter->setState (Tyx::IParameter::kPersisted, true);
    }
}

StripMixer* StripMixer::create (uint64_t deviceID, bool withStrips)
{
    auto* mixer = new StripMixer (deviceID);
    if (withStrips)
        mixer->buildStrips ();
    return mixer;
}

void StripMixer::buildStrips ()
{
    const DeviceInfoRecord& info = getDeviceInfo ();
    const struct
    {
        int32_t type;
        int32_t count;
    } layout[] = {
        {kChannelAnalogIn, info.analogInputs},
        {kChannelSpdifIn, info.spdifInputs},
        {kChannelAdatIn, info.adatInputs},
        {kChannelComputerReturn, info.analogInputs},
        {kChannelEffectsReturn, info.effectsUnitCount},
        {kChannelOutput, info.outputCount - 1},
        {kChannelMain, 1},
    };
    for (const auto& part : layout)
        for (int32_t n = 0; n < part.count; n++)
            getChannelList ().addChannel (n, part.type, deviceID);
}

void StripMixer::updateChannelNames ()
{
    channelNameUpdates++;
    for (Tyx::int32 i = 0; i < getChannelList ().count (); i++)
        if (ChannelComponent* strip = getChannel (i))
            if (strip->canCast (OXChannelComponent::metaClass))
                static_cast<OXChannelComponent*> (strip)->updateNames ();
}

} // namespace Veltaron::Testing

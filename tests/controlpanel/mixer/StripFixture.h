#pragma once

// The strip rung of the fixture ladder (host -> device -> mixer -> strip): the simulated interface with a strip
// mixer over it, its strips by type and number, and a theme of strip forms written for the test.

#include "tests/controlpanel/app/MixerFixture.h"
#include "tests/controlpanel/mixer/StripMixer.h"

#include "controlpanel/mixer/strips/OXChannelComponent.h"

#include "tyx/app/params/IParameter.h"
#include "core/xml/XmlNode.h"

#include <string>

namespace Veltaron::Testing {

class StripFixture : public MixerFixture
{
protected:
    /// The simulator with the devices, and a strip mixer for the first one.
    StripMixer* startMixer (const std::string& deviceList, uint64_t deviceID)
    {
        openSimulator (deviceList);
        if (HasFatalFailure ())
            return nullptr;
        mixer = addMixer<StripMixer> (StripMixer::create (deviceID));
        return mixer;
    }

    /// The mixer's strip of a type and number, as the interface strip it is.
    OXChannelComponent* strip (int32_t channelType, Tyx::int32 n) const
    {
        ChannelComponent* found = mixer ? mixer->findChannel (channelType, n) : nullptr;
        return found && found->canCast (OXChannelComponent::metaClass) ? static_cast<OXChannelComponent*> (found)
                                                                       : nullptr;
    }

    /// Loads a theme with the given forms (the inside of <Forms>) as the current theme.
    void loadForms (const std::string& forms)
    {
        loadThemeText ("Strips", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Theme name=\"Strips\"><Forms>" + forms +
                                     "</Forms></Theme>\n");
    }

    /// The sets of record 109 since the last clearLog.
    std::vector<std::string> paramSets () { return setsOf (kRecordChannelParam); }

    static double value (Tyx::IParameter* parameter) { return parameter ? parameter->getValue ().asDouble () : -1.0; }

    StripMixer* mixer = nullptr;   ///< the test's registry holds it
};

/// Adds one "PARAM" child to a document group.
inline void addParam (Tyx::XmlNode& group, const char* name, const char* value)
{
    Tyx::XmlNode* node = group.addChildNode ("PARAM");
    node->setAttribute ("name", name);
    node->setAttribute ("value", value);
}

} // namespace Veltaron::Testing

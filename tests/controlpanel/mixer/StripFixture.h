#pragma once

// The simulated interface in the process-wide plug-in host with a strip mixer over it, and a theme of strip
// forms written for the test.

#include "StripMixer.h"
#include "controlpanel/app/MixerFixture.h"

#include "mixer/OXChannelComponent.h"


#include "tyx/app/params/IParameter.h"
#include "core/xml/XmlNode.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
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
        mixer = StripMixer::create (deviceID);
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
        const std::string folder = root + "/Strips.tyxtheme";
        std::filesystem::create_directories (folder);
        std::ofstream (folder + "/theme.xml")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Theme name=\"Strips\"><Forms>" << forms
            << "</Forms></Theme>\n";
        Tyx::Url location;
        location.fromPOSIXPath (folder.c_str (), Tyx::IUrl::kFolder);
        Tyx::ITheme* loaded = nullptr;
        ASSERT_EQ (::GetThemeManager ()->loadTheme (loaded, location, Tyx::CString ("Strips"), nullptr, nullptr),
                   Tyx::kResultOk);
        stripTheme = Tyx::adopt (loaded); // the loader's reference is ours to release
        Tyx::setCurrentTheme (stripTheme);
    }

    void TearDown () override
    {
        Tyx::setCurrentTheme (nullptr);
        stripTheme = nullptr;
        MixerFixture::TearDown ();
    }

    /// The sets of record 109 since the last clearLog.
    std::vector<std::string> paramSets () { return setsOf (kRecordChannelParam); }

    /// The log line of a record 109 ("<iiifi": id, number, channel type, value, parameter id).
    static std::string paramLine (uint64_t deviceID, int32_t number, int32_t channelType, float value, int32_t paramID)
    {
        ChannelParamRecord record;
        record.number = number;
        record.channelType = channelType;
        record.value = value;
        record.paramID = paramID;
        char head[64];
        std::snprintf (head, sizeof (head), "set %016llx 109 20 ", static_cast<unsigned long long> (deviceID));
        std::string line = head;
        for (size_t i = 0; i < sizeof (record); i++)
        {
            char hex[3];
            std::snprintf (hex, sizeof (hex), "%02x", reinterpret_cast<const unsigned char*> (&record)[i]);
            line += hex;
        }
        return line;
    }

    static double value (Tyx::IParameter* parameter) { return parameter ? parameter->getValue ().asDouble () : -1.0; }

    StripMixer* mixer = nullptr;
    Tyx::AutoPtr<Tyx::ITheme> stripTheme;
};

/// Adds one "PARAM" child to a document group.
inline void addParam (Tyx::XmlNode& group, const char* name, const char* value)
{
    Tyx::XmlNode* node = group.addChildNode ("PARAM");
    node->setAttribute ("name", name);
    node->setAttribute ("value", value);
}

} // namespace Veltaron::Testing

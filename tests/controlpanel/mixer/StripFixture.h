#pragma once

// The simulated interface in the process-wide plug-in host with a strip mixer over it, and a theme of strip
// forms written for the test.

#include "tests/controlpanel/app/MixerFixture.h"
#include "tests/controlpanel/mixer/StripMixer.h"

#include "controlpanel/mixer/strips/OXChannelComponent.h"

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

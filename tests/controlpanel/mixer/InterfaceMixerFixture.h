#pragma once

// The interface mixers over the simulated interface, on the mixer rung of the fixture ladder: the model classes'
// creators, a theme with the mixer and strip forms they ask for, and helpers to read the simulator's record log.

#include "tests/controlpanel/app/MixerFixture.h"

#include "controlpanel/mixer/mixers/OX2Component.h"
#include "controlpanel/mixer/mixers/OX4Component.h"
#include "controlpanel/mixer/mixers/OX8Component.h"
#include "controlpanel/mixer/mixers/OXU2Component.h"
#include "controlpanel/mixer/mixers/OXUComponent.h"
#include "controlpanel/mixer/mixers/OrvantixFXComponent.h"

#include "tests/support/TreeFolders.h"
#include "tyx/app/params/IParameter.h"

#include <cstdio>
#include <functional>
#include <string>

namespace Veltaron::Testing {

/// An OX 2 mixer whose device information a test changes before anything reads it.
class PatchedOX2 : public OX2Component
{
public:
    PatchedOX2 (uint64_t deviceID, const std::function<void (DeviceInfoRecord&)>& patch) : OX2Component (deviceID)
    {
        patch (deviceInfo);
    }
};

class InterfaceMixerFixture : public MixerFixture
{
protected:
    void SetUp () override
    {
        MixerFixture::SetUp ();
        if (HasFatalFailure ())
            return;
        // Tests elsewhere may take creators away: every model gets its class back here.
        MixerFactory::registerCreator (256, &OX2Component::create);
        MixerFactory::registerCreator (257, &OX4Component::create);
        MixerFactory::registerCreator (258, &OX8Component::create);
        MixerFactory::registerCreator (259, &OXUComponent::create);
        MixerFactory::registerCreator (260, &OXU2Component::create);
        loadMixerTheme ();
    }

    /// A started mixer of the model's class for the device (the test's registry holds it).
    OrvantixComponent* makeModelMixer (int32_t model, uint64_t deviceID)
    {
        auto* mixer = addMixer<OrvantixComponent> (MixerFactory::createMixer (model, deviceID));
        if (mixer)
            mixer->startup ();
        return mixer;
    }

    /// A started OX 2 mixer with the device information changed.
    OrvantixComponent* makePatchedMixer (uint64_t deviceID, const std::function<void (DeviceInfoRecord&)>& patch)
    {
        auto* mixer = addMixer<PatchedOX2> (new PatchedOX2 (deviceID, patch));
        mixer->startup ();
        return mixer;
    }

    /// The mixer and strip forms with the interface's suffixes; every strip is 74 pixels wide.
    void loadMixerTheme ()
    {
        std::string forms;
        for (const char* model : {"OX2", "OX4", "OX8"})
            forms += std::string ("<Form name=\"Castelmora") + model + R"(" width="1200" height="600" title="Mixer">
  <View name="ChannelContainer" left="0" top="20" width="0" height="560"/>
  <View name="droptargetview" left="0" top="20" width="0" height="0"/>
</Form>
)";
        loadThemeText ("Mixer", R"(<?xml version="1.0" encoding="UTF-8"?>
<Theme name="Mixer">
  <Images>
    <Image name="DeviceIcon:" width="16" height="16"/>
    <Image name="background" width="8" height="100"/>
    <Image name="reverseback" width="8" height="100"/>
  </Images>
  <Forms>
)" + forms + R"(
    <Form name="FullChannelOX" width="74" height="560" title="Strip"/>
    <Form name="StereoFXReturnChannelOX" width="74" height="560" title="FX"/>
    <Form name="MasterChannelOX" width="74" height="560" title="Out"/>
    <Form name="cmmixerdroptarget" width="740" height="0" title="Drop"/>
    <Form name="droptarget" width="10" height="10" title="Drop"/>
    <Form name="FXControlPanelOXSmall" width="264" height="180" title="FX"/>
    <Form name="FXControlPanelOX8" width="280" height="180" title="FX"/>
    <Form name="FXAContainerOX2" width="72" height="560" title="FX A"/>
    <Form name="FXBContainerOX2" width="72" height="560" title="FX B"/>
  </Forms>
</Theme>
)");
    }

    /// The record's sets as their hexadecimal bytes, in order.
    std::vector<std::string> setBytes (int32_t record)
    {
        std::vector<std::string> result;
        for (const std::string& line : setsOf (record))
            result.push_back (line.substr (line.rfind (' ') + 1));
        return result;
    }

    /// The records of the sets in log order.
    std::vector<int32_t> setRecords ()
    {
        std::vector<int32_t> result;
        for (const std::string& line : logLines ())
        {
            std::istringstream words (line);
            std::string verb, device;
            int32_t id = 0;
            if (words >> verb >> device >> id && verb == "set")
                result.push_back (id);
        }
        return result;
    }

    /// Loads the program's own theme, as it is shipped, and makes it the current one; null when it does not load.
    static Tyx::AutoPtr<Tyx::ITheme> loadShippedTheme ()
    {
        Tyx::Url location;
        location.fromPOSIXPath ((Tyx::Testing::sourceFolder () + "/controlpanel/resources/skin").c_str (), Tyx::IUrl::kFolder);
        Tyx::ITheme* loaded = nullptr;
        const Tyx::tresult result =
            ::GetThemeManager ()->loadTheme (loaded, location, Tyx::CString ("OXcontrolpanel"), nullptr, nullptr);
        EXPECT_EQ (result, Tyx::kResultOk);
        Tyx::AutoPtr<Tyx::ITheme> theme = Tyx::adopt (loaded);
        if (theme)
            Tyx::setCurrentTheme (theme);
        return theme;
    }

    static Tyx::IParameter* param (Tyx::Component* component, const char* name)
    {
        return component ? component->findParameter (name) : nullptr;
    }
    static double value (Tyx::IParameter* parameter) { return parameter ? parameter->getValue ().asDouble () : -1.; }

};

} // namespace Veltaron::Testing

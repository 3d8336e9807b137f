#pragma once

// The simulated plug-in opened in the process-wide plug-in host, its record log, a theme with the test mixer's
// forms, and the test mixer registered for a model code; everything made is released again after each test.

#include "tests/controlpanel/TestMixer.h"
#include "tests/controlpanel/app/DeviceHostFixture.h"

#include "controlpanel/app/DeviceManagerFactory.h"
#include "controlpanel/app/DeviceManagerModule.h"
#include "controlpanel/app/mixer/MixerComponent.h"
#include "controlpanel/app/mixer/MixerFactory.h"

#include "app/components/CurrentTheme.h"
#include "core/url/Url.h"
#include "devices/simulator/SimulatorControl.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/ITheme.h"
#include "tyx/gui/IThemeManager.h"

#include <dlfcn.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace Veltaron::Testing {

class MixerFixture : public DeviceHostFixture
{
protected:
    void SetUp () override
    {
        DeviceHostFixture::SetUp ();
        if (HasFatalFailure ())
            return;
        ASSERT_EQ (Tyx::Testing::callGuiModuleMain (1), 1);     // the classes made by name: the progress dialog
        logPath = root + "/sim.log";
        setVariable ("VELTARON_SIM_LOG", logPath);
    }

    void TearDown () override
    {
        MixerComponent::releaseAll ();
        for (int32_t model : registeredModels)
            MixerFactory::registerCreator (model, nullptr);
        DeviceManagerFactory* factory = DeviceManagerFactory::peekInstance ();
        if (factory && firstModule >= 0)
            for (int32_t i = firstModule; i < factory->countModules (); i++)
                factory->getModule (i)->unload ();
        if (copy)
            dlclose (copy);
        Tyx::setCurrentTheme (nullptr);
        if (theme)
        {
            ::GetThemeManager ()->unloadTheme (theme);
            theme->release ();
        }
        theme = nullptr;
        Tyx::Testing::callGuiModuleMain (2);
        DeviceHostFixture::TearDown ();
    }

    /// Opens one simulator bundle with the devices ("256:1001,260:1002").
    void openSimulator (const std::string& deviceList, const std::string& bundle = "orvantix-simulator.bundle")
    {
        setVariable ("VELTARON_SIM_DEVICES", deviceList);
        const std::string path = addBundle (bundle);
        DeviceManagerFactory* factory = DeviceManagerFactory::instance ();
        const int32_t before = factory->countModules ();
        if (firstModule < 0)
            firstModule = before;
        factory->scan (devices);
        // A scan of the folder lists earlier bundles again: only the new one is opened.
        for (int32_t i = before; i < factory->countModules (); i++)
        {
            DeviceManagerModule* module = factory->getModule (i);
            if (module->getPath () != path)
                continue;
            ASSERT_TRUE (module->load ());
            ASSERT_EQ (module->getManager ()->open (), 0);
            managers.push_back (module->getManager ());
        }
        if (!copy)
        {
            copy = dlopen (path.c_str (), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
            ASSERT_NE (copy, nullptr);
            controlFunction = reinterpret_cast<SimControlFunction> (dlsym (copy, "VeltaronSimControl"));
        }
    }

    /// Runs a control command on the first simulator.
    void control (const std::string& command)
    {
        ASSERT_NE (controlFunction, nullptr);
        ASSERT_EQ (controlFunction (managers.front (), command.c_str ()), 0) << command;
    }

    void registerTestMixer (int32_t modelCode)
    {
        TestMixer::registerFor (modelCode);
        registeredModels.push_back (modelCode);
    }

    /// A started test mixer for the device, its window view prepared.
    TestMixer* makeMixer (uint64_t deviceID)
    {
        auto* mixer = static_cast<TestMixer*> (TestMixer::create (deviceID));
        mixer->startup ();
        mixer->prepareWindow ();
        return mixer;
    }

    /// A theme with the forms the test mixer and the device components use.
    void loadTheme ()
    {
        std::filesystem::create_directories (root + "/Test.tyxtheme");
        std::ofstream (root + "/Test.tyxtheme/theme.xml") << R"(<?xml version="1.0" encoding="UTF-8"?>
<Theme name="Test">
  <Images>
    <Image name="DeviceIcon:" width="16" height="16"/>
    <Image name="DeviceIcon:lit" width="16" height="16"/>
  </Images>
  <Forms>
    <Form name="TestMixer" width="400" height="300" title="Mixer"/>
    <Form name="droptarget" width="10" height="10" title="Drop"/>
    <Form name="StripForm" width="60" height="300" title="Strip"/>
  </Forms>
</Theme>
)";
        Tyx::Url location;
        location.fromPOSIXPath ((root + "/Test.tyxtheme").c_str (), Tyx::IUrl::kFolder);
        ASSERT_EQ (::GetThemeManager ()->loadTheme (theme, location, Tyx::CString ("Test"), nullptr, nullptr), Tyx::kResultOk);
        Tyx::setCurrentTheme (theme);
    }

    /// The record log's lines since the last clearLog.
    std::vector<std::string> logLines ()
    {
        std::ifstream in (logPath);
        std::vector<std::string> lines;
        for (std::string line; std::getline (in, line);)
            lines.push_back (line);
        return {lines.begin () + std::min (lines.size (), logMark), lines.end ()};
    }
    void clearLog () { logMark += logLines ().size (); }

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

    /// The log lines of sets of one record.
    std::vector<std::string> setsOf (int32_t record)
    {
        std::vector<std::string> result;
        for (const std::string& line : logLines ())
        {
            std::istringstream words (line);
            std::string verb, device;
            int32_t id = 0;
            if (words >> verb >> device >> id && verb == "set" && id == record)
                result.push_back (line);
        }
        return result;
    }

    std::string logPath;
    size_t logMark = 0;
    int32_t firstModule = -1;
    std::vector<IDeviceManager*> managers;
    std::vector<int32_t> registeredModels;
    void* copy = nullptr;
    SimControlFunction controlFunction = nullptr;
    Tyx::ITheme* theme = nullptr;
};

} // namespace Veltaron::Testing

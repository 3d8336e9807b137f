#pragma once

// The mixer rung of the fixture ladder (host -> device -> mixer -> strip): the GUI module's classes (the progress
// dialog), a theme written for the test, the test mixer registered for model codes, and the registry the test's
// mixers live in (the application's, once a test starts one). Every mixer, creator and theme is released again
// after each test, so no test sees another's.

#include "tests/controlpanel/TestMixer.h"
#include "tests/controlpanel/app/DeviceFixture.h"

#include "controlpanel/app/ControlPanelApp.h"
#include "controlpanel/app/mixer/MixerComponent.h"
#include "controlpanel/app/mixer/MixerFactory.h"
#include "controlpanel/app/mixer/MixerRegistry.h"

#include "app/components/CurrentTheme.h"
#include "core/url/Url.h"
#include "tests/platform/gui/GuiTestSupport.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/ITheme.h"
#include "tyx/gui/IThemeManager.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace Veltaron::Testing {

class MixerFixture : public DeviceFixture
{
protected:
    void SetUp () override
    {
        DeviceFixture::SetUp ();
        if (HasFatalFailure ())
            return;
        ASSERT_EQ (Tyx::Testing::callGuiModuleMain (1), 1);     // the classes made by name: the progress dialog
        mixers = Tyx::makeAuto<MixerRegistry> ();
    }

    void TearDown () override
    {
        if (mixers)
            mixers->releaseAll ();
        mixers = nullptr;
        application = nullptr;
        // The process's creators as the test found them: a later test's connection pass makes the model classes.
        for (auto replaced = replacedCreators.rbegin (); replaced != replacedCreators.rend (); ++replaced)
            MixerFactory::registerCreator (replaced->first, replaced->second);
        replacedCreators.clear ();
        unloadTheme ();
        Tyx::Testing::callGuiModuleMain (2);
        DeviceFixture::TearDown ();
    }

    /// An application that hears the bus changes and makes mixers in its connection pass; from here on the
    /// test's mixers live in its registry.
    ControlPanelApp& startApplication ()
    {
        application = Tyx::makeAuto<ControlPanelApp> ();
        mixers->releaseAll ();
        mixers.share (&application->getMixers ());
        return *application;
    }

    /// Enters a new mixer (the caller's reference) into the test's registry; the mixer as its class.
    template <class M = MixerComponent>
    M* addMixer (MixerComponent* made)
    {
        return static_cast<M*> (mixers->addMixer (made));
    }

    /// Makes the model code's mixers test mixers until the test ends.
    void registerTestMixer (int32_t modelCode)
    {
        replacedCreators.emplace_back (modelCode, MixerFactory::findCreator (modelCode));
        TestMixer::registerFor (modelCode);
    }

    /// A started test mixer for the device, its window view prepared.
    TestMixer* makeMixer (uint64_t deviceID)
    {
        auto* mixer = addMixer<TestMixer> (TestMixer::create (deviceID));
        mixer->startup ();
        mixer->prepareWindow ();
        return mixer;
    }

    /// Writes a theme (the whole "theme.xml") into the folder of that name in the test's tree and makes it the
    /// current theme, under the folder's name or the one given, in place of the one loaded before.
    void loadThemeText (const std::string& folderName, const std::string& xml, std::string name = {})
    {
        if (name.empty ())
            name = folderName;
        const std::string folder = root + "/" + folderName + ".tyxtheme";
        std::filesystem::create_directories (folder);
        std::ofstream (folder + "/theme.xml") << xml;
        unloadTheme ();
        Tyx::Url location;
        location.fromPOSIXPath (folder.c_str (), Tyx::IUrl::kFolder);
        ASSERT_EQ (::GetThemeManager ()->loadTheme (theme, location, Tyx::CString (name.c_str ()), nullptr, nullptr),
                   Tyx::kResultOk);
        Tyx::setCurrentTheme (theme);
    }

    /// A theme with the forms the test mixer and the device components use.
    void loadTheme ()
    {
        loadThemeText ("Test", R"(<?xml version="1.0" encoding="UTF-8"?>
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
)");
    }

    void unloadTheme ()
    {
        Tyx::setCurrentTheme (nullptr);
        if (theme)
        {
            ::GetThemeManager ()->unloadTheme (theme);
            theme->release ();
        }
        theme = nullptr;
    }

    Tyx::AutoPtr<MixerRegistry> mixers;         ///< the test's, or its application's
    Tyx::AutoPtr<ControlPanelApp> application;  ///< null until startApplication
    std::vector<std::pair<int32_t, MixerFactory::Creator>> replacedCreators;   ///< model, creator before, in order
    Tyx::ITheme* theme = nullptr;               ///< the current theme, or null
};

} // namespace Veltaron::Testing

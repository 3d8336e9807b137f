// TYX_THREADED_TEST: the simulator's manager runs its own thread.
#include "tests/controlpanel/mixer/InterfaceMixerFixture.h"

#include "controlpanel/app/library/BinInfo.h"
#include "controlpanel/app/library/FactoryPresets.h"
#include "controlpanel/mixer/strips/YVMChannelComponent.h"

#include <regex>

using namespace Veltaron;
using namespace Veltaron::Testing;

namespace {

/// The installed factory presets loaded the way users load them: onto a strip, an effects unit, the mixer.
class FactoryPresetLoadingTest : public InterfaceMixerFixture
{
protected:
    void SetUp () override
    {
        InterfaceMixerFixture::SetUp ();
        if (HasFatalFailure ())
            return;
        openSimulator ("256:1001");
        mixer = makeModelMixer (256, 0x1001);
        ASSERT_NE (mixer, nullptr);
        library = root + "/Library";
        Tyx::Url folder;
        folder.fromPOSIXPath (library.c_str (), Tyx::IUrl::kFolder);
        ASSERT_EQ (FactoryPresets::installAll (folder), 82);
    }

    void TearDown () override
    {
        BinInfo::releaseAll ();
        InterfaceMixerFixture::TearDown ();
    }

    /// The installed files of a library folder ("Kesh", "FX"), by name.
    std::vector<std::string> filesIn (const std::string& kind) const
    {
        std::vector<std::string> files;
        for (auto& entry : std::filesystem::directory_iterator (library + "/" + kind))
            files.push_back (entry.path ().string ());
        std::sort (files.begin (), files.end ());
        return files;
    }

    /// Each "PARAM" of a file as (name, value text), in document order.
    static std::vector<std::pair<std::string, std::string>> paramsOf (const std::string& path, const std::string& group = "")
    {
        std::string text = readFile (path);
        if (!group.empty ())
        {
            const size_t start = text.find ("<PGROUP name=\"" + group + "\"");
            text = start == std::string::npos ? std::string () : text.substr (start, text.find ("</PGROUP>", start) - start);
        }
        std::vector<std::pair<std::string, std::string>> params;
        const std::regex param ("<PARAM name=\"([^\"]*)\" value=\"([^\"]*)\"/>");
        for (std::sregex_iterator i (text.begin (), text.end (), param), end; i != end; ++i)
            params.emplace_back ((*i)[1].str (), (*i)[2].str ());
        return params;
    }

    static Tyx::Url fileUrl (const std::string& path)
    {
        Tyx::Url url;
        url.fromPOSIXPath (path.c_str (), Tyx::IUrl::kFile);
        return url;
    }

    /// Every parameter of the file holds the last value the file gives it.
    static void expectValues (Tyx::Component* owner, const std::vector<std::pair<std::string, std::string>>& params)
    {
        std::map<std::string, float> last;
        for (const auto& [name, text] : params)
            last[name] = float (std::stod (text));
        for (const auto& [name, expected] : last)
        {
            Tyx::IParameter* parameter = param (owner, name.c_str ());
            ASSERT_NE (parameter, nullptr) << name;
            EXPECT_EQ (float (parameter->getValue ().asDouble ()), expected) << name;
        }
    }

    OrvantixComponent* mixer = nullptr;
    std::string library;
};

} // namespace

TEST_F (FactoryPresetLoadingTest, EveryKeshPresetSetsItsProcessingValuesOnAStrip)
{
    auto* strip = static_cast<YVMChannelComponent*> (mixer->getChannel (0));
    ASSERT_NE (strip, nullptr);
    param (strip, "level")->setValue (Tyx::Variant (0.25), false);
    const std::vector<std::string> files = filesIn ("Kesh");
    ASSERT_EQ (files.size (), 51u);
    for (const std::string& file : files)
    {
        SCOPED_TRACE (file);
        EXPECT_TRUE (strip->loadPresetFile (fileUrl (file)));
        expectValues (strip, paramsOf (file));
    }
    EXPECT_FLOAT_EQ (value (param (strip, "level")), 0.25) << "a Kesh preset leaves the fader alone";
}

TEST_F (FactoryPresetLoadingTest, EveryEffectsPresetSetsItsUnitAndThePreDelayGivenTwiceKeepsItsSecondValue)
{
    DeviceComponent* unit = mixer->getFXComponent (0);
    ASSERT_NE (unit, nullptr);
    const std::vector<std::string> files = filesIn ("FX");
    ASSERT_EQ (files.size (), 30u);
    for (const std::string& file : files)
    {
        SCOPED_TRACE (file);
        unit->loadPresetFile (fileUrl (file));
        expectValues (unit, paramsOf (file));
    }

    const std::string multiTap = library + "/FX/ST_DEL_MultiTap.xml";
    std::vector<std::string> predelays;
    for (const auto& [name, text] : paramsOf (multiTap))
        if (name == "fxrevpredelay")
            predelays.push_back (text);
    ASSERT_EQ (predelays.size (), 2u);
    EXPECT_EQ (predelays[0], "0");
    unit->loadPresetFile (fileUrl (multiTap));
    EXPECT_NE (value (param (unit, "fxrevpredelay")), 0.);
    EXPECT_EQ (float (value (param (unit, "fxrevpredelay"))), float (std::stod (predelays[1])));
}

TEST_F (FactoryPresetLoadingTest, TheResetSceneSetsEveryStripAndBothUnits)
{
    for (Tyx::int32 i = 0; mixer->getChannel (i); i++)
        param (mixer->getChannel (i), "level")->setValue (Tyx::Variant (0.125), false);
    param (mixer->getFXComponent (1), "fxrevroomsize")->setValue (Tyx::Variant (0.75), false);

    const std::string scene = library + "/Scene/ResetScene.xml";
    ASSERT_TRUE (mixer->loadSceneFile (fileUrl (scene)));

    for (Tyx::int32 i = 0; mixer->getChannel (i); i++)
    {
        SCOPED_TRACE (i);
        EXPECT_FLOAT_EQ (value (param (mixer->getChannel (i), "level")), 1.);
    }
    expectValues (mixer->getChannel (0), paramsOf (scene, "in0,0"));
    EXPECT_EQ (value (param (mixer->getChannel (0), "eqhmf")), 0.5033512115478515625);
    EXPECT_EQ (value (param (mixer->getFXComponent (1), "fxrevroomsize")), 0.);
}

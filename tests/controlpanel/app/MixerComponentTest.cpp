// TYX_THREADED_TEST: the simulator's manager runs its own thread.
#include "MixerFixture.h"

#include "app/mixer/MixerKeyEventHandler.h"

#include "tyx/app/params/IParameter.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IWindow.h"
#include "tyx/gui/IWindowManager.h"

#include <gtest/gtest.h>

using namespace Veltaron;
using namespace Veltaron::Testing;

namespace {

// The ID the test's mixers are made for; 0x9999 below is never made.
constexpr uint64_t kDevice = 0x1001;

class MixerComponentTest : public MixerFixture
{
protected:
    // Stops if the device fixture's setup failed fatally. Then it opens one simulated device of
    // model 256 and loads the theme that holds the TestMixer form used by prepareWindow.
    void SetUp () override
    {
        MixerFixture::SetUp ();
        if (HasFatalFailure ())
            return;
        openSimulator ("256:1001");
        loadTheme ();
    }

    double value (MixerComponent& mixer, const char* name)
    {
        // A missing parameter yields -1, so the comparisons with 0 and 1 fail instead of
        // dereferencing null.
        Tyx::IParameter* parameter = mixer.findParameter (name);
        return parameter ? parameter->getValue ().asDouble () : -1;
    }
};

} // namespace

TEST_F (MixerComponentTest, TheRegistryKeepsIndexesAndFindsMixersByDevice)
{
    // Counts relative to whatever is already registered: the new mixer takes index `before`, while
    // the next index and -1 give null.
    const Tyx::int32 before = MixerComponent::countMixers ();
    TestMixer* mixer = makeMixer (kDevice);
    EXPECT_EQ (MixerComponent::countMixers (), before + 1);
    EXPECT_EQ (MixerComponent::getMixer (before), mixer);
    EXPECT_EQ (MixerComponent::getMixer (before + 1), nullptr);
    EXPECT_EQ (MixerComponent::getMixer (-1), nullptr);
    EXPECT_EQ (MixerComponent::findMixer (kDevice), mixer);
    EXPECT_EQ (MixerComponent::findMixer (0x9999), nullptr);
    MixerComponent::releaseAll ();
    EXPECT_EQ (MixerComponent::countMixers (), 0);
    EXPECT_EQ (MixerComponent::findMixer (kDevice), nullptr);
}

TEST_F (MixerComponentTest, TheDeviceNameBecomesNameAndTitleAndTheParametersStartAsListed)
{
    TestMixer* mixer = makeMixer (kDevice);
    EXPECT_FALSE (mixer->getTitle ().isEmpty ());
    EXPECT_TRUE (mixer->getName () == mixer->getTitle ());
    EXPECT_EQ (value (*mixer, "showHMControl"), 1);
    EXPECT_EQ (value (*mixer, "window"), 0);
    const char* order[] = {"deviceName", "deviceIcon", "window", "invalidfirmware", "upgradeFirmware", "lockUI",
                           "HMinControl", "SetDontShowHMControl", "ConfirmDontShowHMControl", "showHMControl",
                           "HMinControlMsg", "invalidfirmwareMsg"};
    for (Tyx::int32 i = 0; i < Tyx::int32 (std::size (order)); i++)
        EXPECT_STREQ (mixer->getParameterAt (i)->getName ().str (), order[i]);
    // The device icon parameter is listed but not cached, while the message parameter is cached.
    EXPECT_EQ (mixer->getCachedParam (MixerComponent::kDeviceIcon), nullptr);
    EXPECT_NE (mixer->getCachedParam (MixerComponent::kHMinControlMsg), nullptr);
}

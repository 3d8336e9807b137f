#pragma once

// A mixer for the tests where the interface mixers are not built: a few strips that send their values to the
// device as channel-parameter records, one effects unit, a "select" parameter, a stand-in setup page and the
// snapshot in scene form, and counters of what the base asked of it.

#include "controlpanel/app/components/DeviceComponent.h"
#include "controlpanel/app/mixer/ChannelComponent.h"
#include "controlpanel/app/mixer/MixerComponent.h"

#include <vector>

namespace Veltaron::Testing {

/// A strip with a persisted fader "level" (tag 1), "mute" (tag 2) and a text "label" (tag 3).
class TestStrip : public ChannelComponent
{
public:
    TestStrip (int32_t number, int32_t channelType, MixerComponent& mixer);

    void createParameters () override;
    bool isLinked () override { return linked; }
    Tyx::tresult paramChanged (Tyx::IParameter* parameter) override;   ///< record 109 for the numeric ones
    void loadParams (const Tyx::XmlNode& node, int32_t reserved, bool sceneMode) override;
    void saveParams (Tyx::XmlNode& node) override;

    bool linked = false;
    int32_t changes = 0;    ///< paramChanged calls
};

/// An effects unit with the persisted "fxenabled" (tag 0) and "fxtype" (tag 1), sent as record 157.
class TestEffects : public DeviceComponent
{
public:
    TestEffects (uint64_t deviceID, int32_t unit);

    Tyx::tresult paramChanged (Tyx::IParameter* parameter) override;
    bool shouldSaveParam (Tyx::IParameter* parameter) override;     ///< the persisted ones

    int32_t unit;
};

/// The test mixer: strips analog 0 and 1, output 0 and main 0, effects unit A, a persisted "select" (tag 15012)
/// and a setup page with the persisted "buffersize".
class TestMixer : public MixerComponent
{
public:
    static constexpr int32_t kStripCount = 4;

    explicit TestMixer (uint64_t deviceID);
    ~TestMixer () override;

    /// Makes the model code's mixers test mixers (null creator: none).
    static void registerFor (int32_t modelCode);
    static MixerComponent* create (uint64_t deviceID);

    void startup () override;
    void syncToDevice () override;
    void updateChannelNames () override { channelNameUpdates++; }
    void loadSettings () override;
    void loadParams (const Tyx::XmlNode& node) override;
    void saveParams (Tyx::XmlNode& node) override;
    DeviceComponent* getFXComponent (Tyx::int32 index) override { return index == 0 ? effects.get () : nullptr; }
    void afterFirmwareUpgrade (int32_t image) override { afterUpgrades.push_back (image); }
    void beforeFirmwareUpgrade (ProgressFunction, int32_t image) override { beforeUpgrades.push_back (image); }

    TestStrip* strip (Tyx::int32 index) const;
    Tyx::Component& getSetup () { return *setup; }

    int32_t syncs = 0;
    int32_t settingsLoads = 0;
    int32_t channelNameUpdates = 0;
    std::vector<int32_t> beforeUpgrades;
    std::vector<int32_t> afterUpgrades;
    bool snapshotEnabled = true;        ///< false: no "ORVANTIX_SNAPSHOT", as without a library

private:
    Tyx::AutoPtr<TestEffects> effects;
    Tyx::AutoPtr<Tyx::Component> setup;
};

} // namespace Veltaron::Testing

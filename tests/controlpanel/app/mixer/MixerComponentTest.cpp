// TYX_THREADED_TEST: the simulator's manager runs its own thread.
#include "tests/controlpanel/app/MixerFixture.h"

#include "controlpanel/app/mixer/MixerKeyEventHandler.h"

#include "tyx/app/params/IParameter.h"
#include "tyx/app/params/IImageProvider.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IWindow.h"
#include "tyx/gui/IWindowManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace Veltaron;
using namespace Veltaron::Testing;

namespace {

constexpr uint64_t kDevice = 0x1001;

class MixerComponentTest : public MixerFixture
{
protected:
    // The theme is loaded in SetUp because the tests open windows and look up icons from it.
    void SetUp () override
    {
        MixerFixture::SetUp ();
        if (HasFatalFailure ())
            return;
        openSimulator ("256:1001");
        loadTheme ();
    }

    // A missing parameter gives -1 here instead of failing.
    double value (MixerComponent& mixer, const char* name)
    {
        Tyx::IParameter* parameter = mixer.findParameter (name);
        return parameter ? parameter->getValue ().asDouble () : -1;
    }
};

} // namespace

TEST_F (MixerComponentTest, TheRegistryKeepsIndexesAndFindsMixersByDevice)
{
    // Counts are taken relative to what the registry already holds.
    const Tyx::int32 before = mixers->countMixers ();
    TestMixer* mixer = makeMixer (kDevice);
    EXPECT_EQ (mixers->countMixers (), before + 1);
    EXPECT_EQ (mixers->getMixer (before), mixer);
    EXPECT_EQ (mixers->getMixer (before + 1), nullptr);
    // Indexes outside [0, count) give null, at both ends.
    EXPECT_EQ (mixers->getMixer (-1), nullptr);
    EXPECT_EQ (mixers->findMixer (kDevice), mixer);
    EXPECT_EQ (mixers->findMixer (0x9999), nullptr);
    // releaseAll empties the registry, so the device is no longer found either.
    mixers->releaseAll ();
    EXPECT_EQ (mixers->countMixers (), 0);
    EXPECT_EQ (mixers->findMixer (kDevice), nullptr);
}

namespace {

/// A test mixer that notes, as it ends, what the registry finds for its device and whether its window is left.
class LeavingMixer : public TestMixer
{
public:
    // Keeps references to the registry and the notes vector, so both must outlive the mixer.
    LeavingMixer (const char* label, MixerRegistry& registry, std::vector<std::string>& notes)
    : TestMixer (kDevice), label (label), registry (registry), notes (notes)
    {}
    // Runs while releaseAll lets the mixer go, recording what the registry finds for the same
    // device at that moment and whether a window is still attached.
    ~LeavingMixer () override
    {
        MixerComponent* found = registry.findMixer (kDevice);
        notes.push_back (label + (found == nullptr ? " finds none" : found == this ? " finds itself" : " finds another") +
                         (getWindow () ? ", window left" : ""));
    }

private:
    std::string label;
    MixerRegistry& registry;
    std::vector<std::string>& notes;
};

} // namespace

TEST_F (MixerComponentTest, ReleaseAllClosesEachWindowAndLetsTheMixersGoInOrder)
{
    std::vector<std::string> notes;
    for (const char* label : {"first", "second"})
    {
        // addMixer registers the new mixer in the registry; startup, prepareWindow and openWindow
        // then give it an open window.
        auto* mixer = addMixer<LeavingMixer> (new LeavingMixer (label, *mixers, notes));
        mixer->startup ();
        mixer->prepareWindow ();
        mixer->openWindow ();
        ASSERT_NE (mixer->getWindow (), nullptr);
    }
    // Two mixers of one device (the connection pass never makes them): the first is the one found.
    EXPECT_EQ (mixers->findMixer (kDevice), mixers->getMixer (0));
    mixers->releaseAll ();
    // A leaving mixer is no longer found; the ones after it still are.
    EXPECT_EQ (notes, (std::vector<std::string> {"first finds another", "second finds none"}));
    EXPECT_EQ (mixers->countMixers (), 0);
}

TEST_F (MixerComponentTest, TheDeviceNameBecomesNameAndTitleAndTheParametersStartAsListed)
{
    // The device's name becomes both the mixer's title and its name.
    TestMixer* mixer = makeMixer (kDevice);
    EXPECT_FALSE (mixer->getTitle ().isEmpty ());
    EXPECT_TRUE (mixer->getName () == mixer->getTitle ());
    EXPECT_EQ (value (*mixer, "showHMControl"), 1);
    EXPECT_EQ (value (*mixer, "window"), 0);
    // getParameterAt is expected to follow this exact order of registration.
    const char* order[] = {"deviceName", "deviceIcon", "window", "invalidfirmware", "upgradeFirmware", "lockUI",
                           "HMinControl", "SetDontShowHMControl", "ConfirmDontShowHMControl", "showHMControl",
                           "HMinControlMsg", "invalidfirmwareMsg"};
    for (Tyx::int32 i = 0; i < Tyx::int32 (std::size (order)); i++)
        EXPECT_STREQ (mixer->getParameterAt (i)->getName ().str (), order[i]);
    // Only some parameters are cached: the icon is reached by name only, while the message
    // parameter is cached.
    EXPECT_EQ (mixer->getCachedParam (MixerComponent::kDeviceIcon), nullptr);
    EXPECT_NE (mixer->getCachedParam (MixerComponent::kHMinControlMsg), nullptr);
}

namespace {

/// The log lines of the bracket, reset and strip values a full bus change sends, in their order.
std::vector<std::string> bracketSequence (const std::vector<std::string>& lines)
{
    std::vector<std::string> sequence;
    for (const std::string& line : lines)
    {
        if (line.rfind ("reset ", 0) == 0)
            sequence.push_back ("reset");
        else if (line.find (" 129 8 8100000000000000") != std::string::npos)
            sequence.push_back ("129=0");
        else if (line.find (" 129 8 8100000001000000") != std::string::npos)
            sequence.push_back ("129=1");
        else if (line.find (" 109 20 ") != std::string::npos && (sequence.empty () || sequence.back () != "109"))
            sequence.push_back ("109");
    }
    return sequence;
}

// True when any line starts with "set " or "reset ", meaning something was sent to the device.
bool anySet (const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        if (line.rfind ("set ", 0) == 0 || line.rfind ("reset ", 0) == 0)
            return true;
    return false;
}

} // namespace

TEST_F (MixerComponentTest, ABusChangeBracketsTheResetAndTheSettingsLoadOrTheSync)
{
    TestMixer* mixer = makeMixer (kDevice);
    // Saving first gives the load a file that holds every strip's values.
    mixer->saveSettings ();                        // a file to load: every strip's values are in it
    struct Case
    {
        const char* name;
        int32_t flags;
        int32_t loads;
        int32_t syncs;
    };
    // Flag 0x1 loads the settings, 0x1000 syncs, and with both set only the load happens; each row
    // must still produce the same bracket of 129, reset, 109, 129.
    const Case cases[] = {{"devices", 0x1, 1, 0}, {"resend", 0x1000, 0, 1}, {"both", 0x1001, 1, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Counters are cleared per case so each row sees only its own bus change.
        mixer->settingsLoads = mixer->syncs = 0;
        clearLog ();
        mixer->onBusChange (c.flags);
        EXPECT_EQ (bracketSequence (logLines ()), (std::vector<std::string> {"129=0", "reset", "109", "129=1"}));
        EXPECT_EQ (mixer->settingsLoads, c.loads);
        EXPECT_EQ (mixer->syncs, c.syncs);
        EXPECT_EQ (mixer->channelNameUpdates > 0, true);
        // Each of these bus changes also leaves the window open.
        EXPECT_NE (mixer->getWindow (), nullptr);
    }
}

TEST_F (MixerComponentTest, WithoutASettingsFileTheLoadSendsTheCurrentState)
{
    TestMixer* mixer = makeMixer (kDevice);
    // Without a saved file the load is still counted and also syncs, sending the current state to
    // the device.
    mixer->onBusChange (0x1);
    EXPECT_EQ (mixer->settingsLoads, 1);
    EXPECT_EQ (mixer->syncs, 1);
}

TEST_F (MixerComponentTest, DeviceInformationAloneRetitlesTheWindowAndDoesNothingElse)
{
    TestMixer* mixer = makeMixer (kDevice);
    mixer->onBusChange (0x1);
    ASSERT_NE (mixer->getWindow (), nullptr);
    DeviceNameRecord rename;
    writeText (rename.name, "Studio Rack");
    // The rename goes straight to the device, so the mixer learns of it only through the bus
    // change below.
    ASSERT_EQ (mixer->getDevice ()->setProperty (&rename, sizeof (rename)), 0);
    clearLog ();
    const int32_t loads = mixer->settingsLoads, syncs = mixer->syncs;

    // Flag 0x400 on its own retitles the window from the device and sends one line, the one
    // containing " 117 0", with no load and no sync.
    mixer->onBusChange (0x400);
    Tyx::String title;
    mixer->getWindow ()->getTitle (title);
    EXPECT_TRUE (title == "Studio Rack");
    const std::vector<std::string> lines = logLines ();
    ASSERT_EQ (lines.size (), 1u);
    EXPECT_NE (lines[0].find (" 117 0"), std::string::npos) << lines[0];
    EXPECT_EQ (mixer->settingsLoads, loads);
    EXPECT_EQ (mixer->syncs, syncs);
}

TEST_F (MixerComponentTest, ADisconnectClosesTheWindowAndSendsNothing)
{
    TestMixer* mixer = makeMixer (kDevice);
    mixer->onBusChange (0x1);
    ASSERT_NE (mixer->getWindow (), nullptr);
    // After the unit is disconnected, the next bus change closes the window, sends nothing and
    // sets the window parameter to 0.
    control ("disconnect 1001");
    clearLog ();
    mixer->onBusChange (0x1);
    EXPECT_EQ (mixer->getWindow (), nullptr);
    EXPECT_FALSE (anySet (logLines ()));
    EXPECT_EQ (value (*mixer, "window"), 0);

    // Asking for the window while disconnected is refused and the parameter falls back to 0.
    mixer->findParameter ("window")->setValue (Tyx::Variant (Tyx::int64 (1)), true);
    EXPECT_EQ (value (*mixer, "window"), 0);
    EXPECT_EQ (mixer->getWindow (), nullptr);

    control ("connect 1001");
    // Once reconnected, the next bus change opens the window again.
    mixer->onBusChange (0x1);
    EXPECT_NE (mixer->getWindow (), nullptr);
}

TEST_F (MixerComponentTest, AHostInControlClosesTheWindowAndSendsNothing)
{
    TestMixer* mixer = makeMixer (kDevice);
    mixer->onBusChange (0x1);
    // With a host in control, a bus change closes the window, sets HMinControl to 1 and sends
    // nothing.
    control ("host 1");
    clearLog ();
    mixer->onBusChange (0x1);
    EXPECT_TRUE (mixer->isHostInControl ());
    EXPECT_EQ (value (*mixer, "HMinControl"), 1);
    EXPECT_EQ (mixer->getWindow (), nullptr);
    EXPECT_FALSE (anySet (logLines ()));
    control ("host 0");
    // After control is given back, a bus change with 0x1000 alone reopens the window.
    mixer->onBusChange (0x1000);
    EXPECT_FALSE (mixer->isHostInControl ());
    EXPECT_NE (mixer->getWindow (), nullptr);
}

TEST_F (MixerComponentTest, ClosingSavesAndReopeningRestartsTheTimer)
{
    TestMixer* mixer = makeMixer (kDevice);
    EXPECT_TRUE (mixer->isRegistered ());
    mixer->onBusChange (0x1);
    Tyx::Url file;
    // The settings file is removed first, so its presence after the close proves that closing
    // wrote it.
    ASSERT_TRUE (mixer->getSettingsFile (file));
    Tyx::String path;
    file.getNativePath (path);
    char native[1024] = {};
    // The path is converted to UTF-8 into a 1024-byte buffer for std::filesystem.
    path.toCString (Tyx::Encoding::kUTF8, native, sizeof (native));
    std::filesystem::remove (native);

    // The user's close box: the mixer closes the window itself.
    Tyx::UnknownPtr<Tyx::IWindowFrame> frame = mixer->getWindow ();
    ASSERT_TRUE (frame.get ());
    // Closing through the frame makes the mixer drop its window, stop its timer, set the window
    // parameter to 0 and save its settings.
    EXPECT_TRUE (frame->requestClose ());
    EXPECT_EQ (mixer->getWindow (), nullptr);
    EXPECT_FALSE (mixer->isRegistered ());
    EXPECT_EQ (value (*mixer, "window"), 0);
    EXPECT_TRUE (std::filesystem::exists (native));
    // The file takes the settings model name, "OX 2" for this unit's model, with a .xml extension.
    EXPECT_EQ (std::string (native).substr (std::string (native).rfind ('/')), "/OX 2.xml");

    // Setting the window parameter to 1 reopens the window and registers the timer again.
    mixer->findParameter ("window")->setValue (Tyx::Variant (Tyx::int64 (1)), true);
    EXPECT_NE (mixer->getWindow (), nullptr);
    EXPECT_TRUE (mixer->isRegistered ());
    EXPECT_EQ (value (*mixer, "window"), 1);
    Tyx::String title;
    mixer->getWindow ()->getTitle (title);
    EXPECT_TRUE (title == mixer->getTitle ());
}

TEST_F (MixerComponentTest, NoWindowAtStartSuppressesOnlyTheFirstOpening)
{
    TestMixer* mixer = makeMixer (kDevice);
    // The flag suppresses only the first opening: the bus change clears it and still loads the
    // settings, and the next bus change opens the window.
    mixer->setNoWindowAtStart (true);
    mixer->onBusChange (0x1);
    EXPECT_EQ (mixer->getWindow (), nullptr);
    EXPECT_FALSE (mixer->isNoWindowAtStart ());
    EXPECT_EQ (mixer->settingsLoads, 1);             // the device is brought up to date all the same
    mixer->onBusChange (0x1);
    EXPECT_NE (mixer->getWindow (), nullptr);
}

TEST_F (MixerComponentTest, TheIconIsLitWhileTheWindowIsShown)
{
    TestMixer* mixer = makeMixer (kDevice);
    Tyx::UnknownPtr<Tyx::IImageProvider> icon = mixer->findParameter ("deviceIcon");
    ASSERT_TRUE (icon.get ());
    // Before the window is shown the icon is the theme's unlit image.
    mixer->updateNameAndIcon ();
    EXPECT_EQ (icon->getImage (), theme->getImage ("DeviceIcon:"));
    mixer->openWindow ();
    mixer->openWindow ();                             // shown again: now updated as lit
    EXPECT_EQ (icon->getImage (), theme->getImage ("DeviceIcon:lit"));
    Tyx::String name;
    mixer->findParameter ("deviceName")->toString (name);
    // The name parameter shows the mixer's title.
    EXPECT_TRUE (name == mixer->getTitle ());
}

TEST_F (MixerComponentTest, ANewDeviceNameIsSentCutTo63Characters)
{
    TestMixer* mixer = makeMixer (kDevice);
    clearLog ();
    const std::string longName (70, 'n');
    // A 70-character name is cut to its first 63 characters for the title, for the single
    // deviceName record sent and for the name the device then reports.
    mixer->findParameter ("deviceName")->setValue (Tyx::Variant (Tyx::String (longName.c_str ()), true), true);
    EXPECT_EQ (mixer->getTitle ().length (), 63);
    EXPECT_EQ (setsOf (kRecordDeviceName).size (), 1u);
    DeviceInfoRecord info;
    ASSERT_EQ (mixer->getDevice ()->getProperty (&info, sizeof (info)), 0);
    EXPECT_EQ (std::string (info.name), std::string (63, 'n'));
}

TEST_F (MixerComponentTest, ARefusedDeviceNameLeavesTheNameTheDeviceHas)
{
    TestMixer* mixer = makeMixer (kDevice);
    const Tyx::String title = mixer->getTitle ();
    // Between the two status lines the rename is sent and refused; the mixer keeps the title it
    // had and the field shows that name again.
    control ("status 1001 119 -1 set");
    Tyx::IParameter* name = mixer->findParameter ("deviceName");
    name->setValue (Tyx::Variant (Tyx::String ("Renamed"), true), true);
    control ("status 1001 119 0 set");
    EXPECT_TRUE (mixer->getTitle () == title);
    Tyx::String shown;
    name->toString (shown);
    EXPECT_TRUE (shown == title) << "the field shows the device's name again";
}

TEST_F (MixerComponentTest, TheSettingsFileIsNamedByModelAndTheBusPoweredModelsShareOne)
{
    // Models 256, 257 and 258 give "OX 2", "OX 4" and "OX 8"; each other model in the table gives
    // "ERROR".
    const std::pair<int32_t, const char*> cases[] = {{256, "OX 2"}, {257, "OX 4"}, {258, "OX 8"}, {259, "ERROR"},
                                                     {260, "ERROR"}, {261, "ERROR"}, {16, "ERROR"}};
    for (const auto& [model, name] : cases)
    {
        SCOPED_TRACE (model);
        EXPECT_STREQ (MixerComponent::getSettingsModelName (model), name);
    }
}

TEST_F (MixerComponentTest, ConfirmingDontShowClearsShowHMControlOnlyWhenAsked)
{
    TestMixer* mixer = makeMixer (kDevice);
    // Confirming alone leaves showHMControl at 1.
    mixer->findParameter ("ConfirmDontShowHMControl")->setValue (Tyx::Variant (Tyx::int64 (1)), true);
    EXPECT_EQ (value (*mixer, "showHMControl"), 1);
    // The confirm parameter goes back to 0 first, so setting it to 1 again is a change.
    mixer->findParameter ("ConfirmDontShowHMControl")->setValue (Tyx::Variant (Tyx::int64 (0)), true);
    mixer->findParameter ("SetDontShowHMControl")->setValue (Tyx::Variant (Tyx::int64 (1)), true);
    mixer->findParameter ("ConfirmDontShowHMControl")->setValue (Tyx::Variant (Tyx::int64 (1)), true);
    // With SetDontShowHMControl set, confirming clears showHMControl.
    EXPECT_EQ (value (*mixer, "showHMControl"), 0);
}

TEST_F (MixerComponentTest, ChannelsAreFoundByIndexTypeAndStrip)
{
    TestMixer* mixer = makeMixer (kDevice);
    EXPECT_EQ (mixer->getChannel (0), mixer->strip (0));
    // Indexes outside [0, kStripCount) give null at both ends.
    EXPECT_EQ (mixer->getChannel (TestMixer::kStripCount), nullptr);
    EXPECT_EQ (mixer->getChannel (-1), nullptr);
    EXPECT_EQ (mixer->findChannel (kChannelAnalogIn, 1), mixer->strip (1));
    // findChannel matches type and number: main 0 is the fourth strip and there is no main 1.
    EXPECT_EQ (mixer->findChannel (kChannelMain, 0), mixer->strip (3));
    EXPECT_EQ (mixer->findChannel (kChannelMain, 1), nullptr);
    EXPECT_EQ (mixer->indexOfChannel (mixer->strip (2)), 2);
    // A null strip has index -1.
    EXPECT_EQ (mixer->indexOfChannel (nullptr), -1);
    EXPECT_EQ (mixer->strip (0)->getMixer (), mixer);
}

//------------------------------------------------------------------------------------------------
// Keys
//------------------------------------------------------------------------------------------------

namespace {

// Builds a key-down event, setting only its type, key and modifiers.
Tyx::KeyEvent keyDown (Tyx::int32 key, Tyx::int32 modifiers = 0)
{
    Tyx::KeyEvent event;
    event.eventType = Tyx::kKeyDown;
    event.virtualKey = key;
    event.modifiers = modifiers;
    return event;
}

} // namespace

TEST_F (MixerComponentTest, KeysTwelveAndFourteenStepTheSelectionOverLinkedPairsOnce)
{
    TestMixer* mixer = makeMixer (kDevice);
    Tyx::IParameter* select = mixer->findParameter ("select");
    // Key events go through the window manager's handler list, where making the mixer registered
    // its key handler.
    auto* handlers = Tyx::UnknownPtr<Tyx::IUIEventHandlerList> (::GetWindowManager ()).get ();
    ASSERT_NE (handlers, nullptr);
    struct Case
    {
        const char* name;
        std::vector<Tyx::int32> linked;
        Tyx::int32 from;
        Tyx::int32 key;
        Tyx::int32 modifiers;
        Tyx::int32 to;
        bool taken;
    };
    // Key 14 steps the selection forward and key 12 back, each by one strip or two; forward skips
    // an odd linked strip and back skips an even linked strip, so one press passes a linked pair
    // once.
    const Case cases[] = {
        {"next", {}, 0, 14, 0, 1, true},
        {"previous", {}, 2, 12, 0, 1, true},
        {"next skips an odd linked strip", {1, 2}, 0, 14, 0, 2, true},
        {"previous skips an even linked strip", {1, 2}, 3, 12, 0, 1, true},
        {"next stops on an even linked strip", {2, 3}, 1, 14, 0, 2, true},
        {"previous stops on an odd linked strip", {2, 3}, 0 + 4, 12, 0, 3, true},
        {"no strip after the last", {}, 3, 14, 0, 3, true},
        {"no strip before the first", {}, 0, 12, 0, 0, true},
        {"with the command key", {}, 0, 14, Tyx::kCommand, 0, false},
        {"with shift", {}, 1, 12, Tyx::kShift, 1, false},
        {"another key", {}, 1, Tyx::kVKeyDown, 0, 1, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        for (Tyx::int32 i = 0; i < TestMixer::kStripCount; i++)
            mixer->strip (i)->linked = std::find (c.linked.begin (), c.linked.end (), i) != c.linked.end ();
        select->setValue (Tyx::Variant (Tyx::int64 (c.from)), false);
        Tyx::KeyEvent event = keyDown (c.key, c.modifiers);
        EXPECT_EQ (handlers->dispatchKeyEvent (event), c.taken);
        EXPECT_EQ (select->getValue ().asDouble (), c.to);
    }
    Tyx::KeyEvent release = keyDown (14);
    release.eventType = Tyx::kKeyUp;
    // A key-up is not handled, even for key 14.
    EXPECT_FALSE (mixer->onKeyEvent (release));
}

TEST_F (MixerComponentTest, TheKeyHandlerLeavesWithItsMixer)
{
    auto* handlers = Tyx::UnknownPtr<Tyx::IUIEventHandlerList> (::GetWindowManager ()).get ();
    const Tyx::int32 before = handlers->countHandlers ();
    makeMixer (kDevice);
    // Making a mixer adds one key handler and releasing it removes that handler again.
    EXPECT_EQ (handlers->countHandlers (), before + 1);
    mixers->releaseAll ();
    EXPECT_EQ (handlers->countHandlers (), before);

    TestMixer* other = makeMixer (kDevice);
    Tyx::AutoPtr<MixerKeyEventHandler> handler = Tyx::makeAuto<MixerKeyEventHandler> (other);
    mixers->releaseAll ();
    Tyx::KeyEvent event = keyDown (14);
    // A handler whose mixer has been let go takes no event.
    EXPECT_FALSE (handler->handleEvent (event));
}

namespace {

/// A watcher that counts its sends and its end.
class CountingWatcher : public INetworkWatcher
{
public:
    // Holds references to the test's vector and counter, so both must outlive the watcher.
    CountingWatcher (std::vector<int>& sends, int index, int& ended) : sends (sends), index (index), ended (ended) {}
    // Counts its own destruction, which shows when the mixer lets its watchers go.
    ~CountingWatcher () override { ended++; }
    void send () override { sends.push_back (index); }
    void notify (Tyx::ISubject*, Tyx::IMessage&) override {}
    void onParamChanged (Tyx::IParameter*) override {}

private:
    std::vector<int>& sends;
    int index;
    int& ended;
};

} // namespace

TEST_F (MixerComponentTest, WatchersResendInOrderAndEndWithTheMixer)
{
    TestMixer* mixer = makeMixer (kDevice);
    std::vector<int> sends;
    int ended = 0;
    for (int i = 0; i < 3; i++)
        mixer->addNetworkWatcher (new CountingWatcher (sends, i, ended));
    // A null watcher is not added, so the count stays at three.
    mixer->addNetworkWatcher (nullptr);
    EXPECT_EQ (mixer->countNetworkWatchers (), 3);
    mixer->resendWatchers ();
    // Watchers are resent in the order they were added.
    EXPECT_EQ (sends, (std::vector<int> {0, 1, 2}));
    EXPECT_EQ (ended, 0);
    mixers->releaseAll ();
    // All three watchers end when the registry lets the mixer go, none before.
    EXPECT_EQ (ended, 3);
}

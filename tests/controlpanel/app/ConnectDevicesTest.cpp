// TYX_THREADED_TEST: the simulator's manager runs its own thread.
#include "tests/controlpanel/app/MixerFixture.h"
#include "tests/support/FakeClock.h"

#include "controlpanel/app/ControlPanelApp.h"

#include "app/application/ArgumentList.h"

#include "tyx/gui/IAlertService.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Veltaron;
using namespace Veltaron::Testing;

namespace {

// The whole text is compared, so any change of wording or spacing fails the tests that check it.
constexpr const char* kDSPAlert = "The software dsp engine was not installed correctly.  Please re-install and try again.";

class ConnectDevicesTest : public MixerFixture
{
protected:
    // The application starts only if the base fixture set up without a fatal failure.
    void SetUp () override
    {
        MixerFixture::SetUp ();
        if (HasFatalFailure ())
            return;
        startApplication ();
    }

    /// Runs the pass and answers what it printed.
    std::string connect ()
    {
        // Standard output is captured around the pass, so the device messages come back as text to
        // search.
        testing::internal::CaptureStdout ();
        application->connectDevices ();
        return testing::internal::GetCapturedStdout ();
    }

    bool asked (const char* deviceHex)
    {
        // A device counts as asked when some log line begins with "get", its id as sixteen
        // lowercase hex digits, then 4102; callers must pass the id in that form.
        const std::string needle = std::string ("get ") + deviceHex + " 4102 ";
        for (const std::string& line : logLines ())
            if (line.rfind (needle, 0) == 0)
                return true;
        return false;
    }
};

} // namespace

TEST_F (ConnectDevicesTest, EveryNewDeviceOfASupportedModelGetsItsMixerStartedAndPrepared)
{
    // Each entry is a model code and a hex device id, matching the "model 256, ID 0x1001" text the
    // console is expected to show.
    openSimulator ("256:1001,16:1002");
    loadTheme ();
    registerTestMixer (256);
    registerTestMixer (16);                     // a console code never gets a mixer, creator or not
    const std::string console = connect ();
    TestMixer* mixer = static_cast<TestMixer*> (mixers->findMixer (0x1001));
    ASSERT_NE (mixer, nullptr);
    EXPECT_EQ (mixers->findMixer (0x1002), nullptr);
    EXPECT_TRUE (mixer->isRegistered ());
    EXPECT_NE (mixer->getWindowView (), nullptr);
    EXPECT_EQ (mixer->getWindow (), nullptr);    // the first bus change opens it
    // The strip's link back to this mixer shows the strips were made with it during startup.
    EXPECT_EQ (mixer->getChannel (0)->getMixer (), mixer);
    EXPECT_NE (console.find ("Device connected: " + std::string (mixer->getDeviceInfo ().name) +
                             " (model 256, ID 0x1001): MixerComponent"),
               std::string::npos)
        << console;
}

TEST_F (ConnectDevicesTest, AModelWithoutACreatorGetsNoMixerAndSaysSo)
{
    openSimulator ("257:1001");
    // The interface mixers register themselves: this test takes the model's creator away for its run.
    const MixerFactory::Creator kept = MixerFactory::findCreator (257);
    MixerFactory::registerCreator (257, nullptr);
    const std::string console = connect ();
    MixerFactory::registerCreator (257, kept);
    EXPECT_EQ (mixers->findMixer (0x1001), nullptr);
    EXPECT_NE (console.find ("(model 257, ID 0x1001): no mixer for this model"), std::string::npos) << console;
}

TEST_F (ConnectDevicesTest, TheSecondOfTwoDevicesFailingTheDSPCheckEndsThePassAfterTheFirst)
{
    openSimulator ("256:1001,257:1002,258:1003");
    registerTestMixer (256);
    registerTestMixer (257);
    registerTestMixer (258);
    // Device #1, the second in the list, answers 122: only the first gets a mixer, the third is
    // never reached, one alert shows and the application does not quit.
    control ("dsp #1 122");
    connect ();
    EXPECT_NE (mixers->findMixer (0x1001), nullptr);
    EXPECT_EQ (mixers->findMixer (0x1002), nullptr);
    EXPECT_EQ (mixers->findMixer (0x1003), nullptr);
    const auto shown = alerts ();
    ASSERT_EQ (shown.size (), 1u);
    EXPECT_EQ (shown[0].second, kDSPAlert);
    EXPECT_FALSE (application->isQuitting ());

    control ("dsp #1 123");                     // the next pass tries again
    connect ();
    EXPECT_NE (mixers->findMixer (0x1002), nullptr);
    EXPECT_NE (mixers->findMixer (0x1003), nullptr);
}

TEST_F (ConnectDevicesTest, TheDSPCheckPassesOnNotSupportedAndOn123Only)
{
    openSimulator ("256:1001,256:1002,256:13BA00001003");
    registerTestMixer (256);
    control ("status #0 0x1006 -989 get");
    control ("dsp 13BA00001003 122");           // never asked: its high word is 5050
    connect ();
    EXPECT_NE (mixers->findMixer (0x1001), nullptr);
    EXPECT_NE (mixers->findMixer (0x1002), nullptr);
    EXPECT_NE (mixers->findMixer (0x13BA00001003), nullptr);
    EXPECT_TRUE (asked ("0000000000001001"));
    EXPECT_FALSE (asked ("000013ba00001003"));
    EXPECT_TRUE (alerts ().empty ());

    // With every mixer released, device #0 is set to answer 122 under this status, so the next
    // pass makes no mixer for 0x1001 and shows exactly one alert.
    mixers->releaseAll ();
    control ("status #0 0x1006 0 get");
    control ("dsp #0 122");
    connect ();
    EXPECT_EQ (mixers->findMixer (0x1001), nullptr);
    EXPECT_EQ (alerts ().size (), 1u);
}

TEST_F (ConnectDevicesTest, ASecondPassMakesNothingButRegistersTheObserver)
{
    openSimulator ("256:1001");
    registerTestMixer (256);
    makeMixer (0x1001);                         // already has its mixer
    // Counted once the mixer exists, so the check sees whether the second pass adds any.
    const Tyx::int32 made = mixers->countMixers ();
    connect ();
    EXPECT_EQ (mixers->countMixers (), made);

    // The manager now tells the application of its changes, which reach the bus observers after the debounce.
    struct Recorder : IGUIDeviceBusObserver
    {
        void onBusChange (int32_t flags) override { changes.push_back (flags); }
        std::vector<int32_t> changes;
    } recorder;
    application->addBusObserver (&recorder);
    {
        // The fake clock starts at 1000 and steps by the timer period until 1300, calling onIdle
        // each step, so the change passes the debounce and reaches the recorder once.
        Tyx::Testing::FakeClock clock {1000};
        control ("changed 0x8");
        for (; clock.now () < 1300; clock.advance (ControlPanelApp::kTimerPeriod))
            application->onIdle ();
    }
    EXPECT_EQ (recorder.changes, std::vector<int32_t> {0x8});
}

TEST_F (ConnectDevicesTest, Model261IsMadeByTheCreatorOf260)
{
    openSimulator ("261:1001");
    // No creator is registered for 261 here, so the mixer for the 261 device can only come from
    // the one for 260.
    registerTestMixer (260);
    connect ();
    EXPECT_NE (mixers->findMixer (0x1001), nullptr);
}

TEST_F (ConnectDevicesTest, NothingIsConnectedWhileQuitting)
{
    openSimulator ("256:1001");
    registerTestMixer (256);
    // quitting is called before the pass, which then makes no mixer even though model 256 has a
    // creator.
    application->quitting ();
    connect ();
    EXPECT_EQ (mixers->findMixer (0x1001), nullptr);
}

TEST_F (ConnectDevicesTest, StartupFlagReachesTheNewMixers)
{
    openSimulator ("256:1001");
    loadTheme ();
    registerTestMixer (256);
    // The list is processed before the pass, so the mixer made there carries the
    // no-window-at-start flag.
    const char* argv[] = {"OXcontrolpanel", "-startup"};
    Tyx::ArgumentList list (2, argv);
    application->processCommandLine (list);
    connect ();
    MixerComponent* mixer = mixers->findMixer (0x1001);
    ASSERT_NE (mixer, nullptr);
    EXPECT_TRUE (mixer->isNoWindowAtStart ());
    // Even a bus change, which otherwise opens the window, leaves it closed for a mixer started
    // this way.
    mixer->onBusChange (0x1);
    EXPECT_EQ (mixer->getWindow (), nullptr);
}

TEST_F (ConnectDevicesTest, ShutdownSavesTheMixersWithAnOpenWindowAndReleasesThemAll)
{
    openSimulator ("256:1001,257:1002");
    loadTheme ();
    registerTestMixer (256);
    registerTestMixer (257);
    connect ();
    TestMixer* open = static_cast<TestMixer*> (mixers->findMixer (0x1001));
    TestMixer* closed = static_cast<TestMixer*> (mixers->findMixer (0x1002));
    ASSERT_TRUE (open && closed);
    // Only the first mixer gets an open window and a changed level, so shutdown is expected to
    // write its settings file and none for the other.
    open->openWindow ();
    open->strip (0)->findParameter ("level")->setValue (Tyx::Variant (0.25), true);
    Tyx::Url openFile, closedFile;
    ASSERT_TRUE (open->getSettingsFile (openFile) && closed->getSettingsFile (closedFile));
    // The URL is turned into a UTF-8 native path in a 1024-byte buffer before the filesystem is
    // asked.
    auto exists = [] (const Tyx::Url& url) {
        Tyx::String path;
        url.getNativePath (path);
        char native[1024] = {};
        path.toCString (Tyx::Encoding::kUTF8, native, sizeof (native));
        return std::filesystem::exists (native);
    };
    // Shutdown's console output is captured and discarded.
    testing::internal::CaptureStdout ();
    application->shutdown ();
    testing::internal::GetCapturedStdout ();
    EXPECT_TRUE (exists (openFile));
    EXPECT_FALSE (exists (closedFile));
    EXPECT_EQ (mixers->countMixers (), 0);
}

// TYX_THREADED_TEST: the simulator's manager posts change bits from its own thread.
#include "tests/controlpanel/app/DeviceHostFixture.h"
#include "tests/support/FakeClock.h"

#include "controlpanel/app/ControlPanelApp.h"
#include "controlpanel/app/devicehost/DeviceManagerModule.h"
#include "controlpanel/app/MixerObserverRelay.h"

#include "devices/simulator/SimulatorControl.h"
#include "tyx/app/commands/CommandMsg.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IWindow.h"
#include "tyx/gui/IWindowManager.h"
#include "tyx/system/IServiceManager.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>

using namespace Veltaron;
using Veltaron::Testing::DeviceHostFixture;

namespace {

// Keeps every flags value handed to onBusChange in arrival order, so an empty vector means no
// batch arrived and its size counts deliveries.
class BusRecorder : public IGUIDeviceBusObserver
{
public:
    void onBusChange (int32_t flags) override { changes.push_back (flags); }
    std::vector<int32_t> changes;
};

/// An application that is never started: the change path alone, on the test's clock.
class ChangePathTest : public DeviceHostFixture
{
protected:
    // Registers a null between the two recorders, so a test in which both recorders hear a batch
    // also shows that the null entry does not cut delivery short.
    void SetUp () override
    {
        DeviceHostFixture::SetUp ();
        application = Tyx::makeAuto<ControlPanelApp> ();
        application->addBusObserver (&first);
        application->addBusObserver (nullptr);
        application->addBusObserver (&second);
    }
    void TearDown () override
    {
        application = nullptr;
        DeviceHostFixture::TearDown ();
    }

    /// Ticks every 5 ms up to the time.
    void tickUntil (Tyx::int64 time)
    {
        // Each pass advances one kTimerPeriod and then idles, until the clock reaches the time.
        // From 1000, tickUntil (1195) ticks at 1005 through 1195, and a time off the period's grid
        // is overshot by the last step.
        while (clock.now () < time)
        {
            clock.advance (ControlPanelApp::kTimerPeriod);
            application->onIdle ();
        }
    }

    // Test times are absolute on this clock: 1200 is 200 ms after the start at 1000.
    Tyx::Testing::FakeClock clock {1000};
    Tyx::AutoPtr<ControlPanelApp> application;
    BusRecorder first;
    BusRecorder second;
};

} // namespace

TEST_F (ChangePathTest, TheFirstMaskReachesTheObserversOnce200MillisecondsLater)
{
    application->onMixerChanged (kChangeFirstMask);
    application->onIdle ();                 // the first tick that sees bits starts the window
    tickUntil (1195);
    EXPECT_TRUE (first.changes.empty ());
    // The tick at 1200 is the first one 200 ms after the window opened at 1000; the tick at 1195
    // still delivered nothing.
    tickUntil (1200);
    EXPECT_EQ (first.changes, std::vector<int32_t> {0x1F71});
    EXPECT_EQ (second.changes, std::vector<int32_t> {0x1F71});
    // Ticking on to 2000 shows the batch is not delivered a second time.
    tickUntil (2000);
    EXPECT_EQ (first.changes.size (), 1u);
}

TEST_F (ChangePathTest, AnObserverTakenOutDuringABatchHearsNothingMore)
{
    // The first observer takes the second out as it hears the change, as a mixer releasing its page would.
    struct Remover : IGUIDeviceBusObserver
    {
        void onBusChange (int32_t flags) override
        {
            changes.push_back (flags);
            application->removeBusObserver (victim);
        }
        ControlPanelApp* application = nullptr;
        IGUIDeviceBusObserver* victim = nullptr;
        std::vector<int32_t> changes;
    } remover;
    application->removeBusObserver (&first);
    application->removeBusObserver (&second);
    remover.application = application;
    remover.victim = &second;
    // Puts the remover ahead of the second recorder, so the second would hear the batch only after
    // the remover has taken it out.
    application->addBusObserver (&remover);
    application->addBusObserver (&second);
    application->onMixerChanged (0x8);
    application->onIdle ();
    tickUntil (1300);
    EXPECT_EQ (remover.changes, std::vector<int32_t> {0x8});
    EXPECT_TRUE (second.changes.empty ());
    EXPECT_TRUE (first.changes.empty ());
}

TEST_F (ChangePathTest, ABurstGivesOneChangeCarryingEveryBit)
{
    application->onMixerChanged (0x1);
    application->onIdle ();
    tickUntil (1050);
    // Bits posted while the window opened at 1000 is still running join it without a tick of their
    // own: 0x1, 0x400 and 0x8 arrive at 1200 as one change, 0x1 | 0x400 | 0x8 = 0x409.
    application->onMixerChanged (0x400);
    tickUntil (1150);
    application->onMixerChanged (0x8);
    tickUntil (1500);
    EXPECT_EQ (first.changes, std::vector<int32_t> {0x409});
}

TEST_F (ChangePathTest, DroppedBitsAloneGiveNothing)
{
    application->onMixerChanged (0x2);
    application->onIdle ();
    tickUntil (2000);
    EXPECT_TRUE (first.changes.empty ());
    // 0x2 alone gave nothing, and this mask gives only 0x4, so 0x2 and 0x2000 are taken out of the
    // mask and a mask left empty is never delivered.
    application->onMixerChanged (0x2 | 0x2000 | 0x4);
    application->onIdle ();
    tickUntil (3000);
    EXPECT_EQ (first.changes, std::vector<int32_t> {0x4});
}

TEST_F (ChangePathTest, NothingPassesOnceQuitting)
{
    application->onMixerChanged (0x1);
    // Bits posted before quitting, and bits posted after it, both fail to reach the observers.
    application->quitting ();
    application->onMixerChanged (0x400);
    application->onIdle ();
    tickUntil (2000);
    EXPECT_TRUE (first.changes.empty ());
    EXPECT_TRUE (application->isQuitting ());
}

TEST_F (ChangePathTest, BitsFromThePlugInsThreadArriveAndStopWithTheApplication)
{
    DeviceManagerModule module ("orvantix-simulator", addBundle ("orvantix-simulator.bundle"));
    ASSERT_TRUE (module.load ());
    IDeviceManager* manager = module.getManager ();
    // The relay is the manager's observer; it carries the change bits from the plug-in's thread on
    // to the application.
    manager->addObserver (&MixerObserverRelay::instance ());
    ASSERT_EQ (manager->open (), 0);
    // The control function of the copy that made the manager: look it up in the module's own image.
    void* copy = dlopen ((devices + "/orvantix-simulator.bundle").c_str (), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    // RTLD_NOLOAD returns a handle only for an image already loaded, so a non-null result shows
    // the module mapped this path, and dlsym reads from that same image.
    ASSERT_NE (copy, nullptr);
    auto control = reinterpret_cast<SimControlFunction> (dlsym (copy, "VeltaronSimControl"));
    ASSERT_NE (control, nullptr);

    ASSERT_EQ (control (manager, "changed 0x400"), 0);     // delivered on the plug-in's thread before it returns
    application->onIdle ();
    tickUntil (1300);
    EXPECT_EQ (first.changes, std::vector<int32_t> {0x400});

    application = nullptr;                                  // the relay now forwards to nobody
    EXPECT_EQ (control (manager, "changed 0x1"), 0);
    // Drops the reference that the dlopen added, before the module unloads its own.
    dlclose (copy);
    module.unload ();
}

/// A service that notes whether the preferences file was there when it was stopped.
class PreferencesWitness : public Tyx::Unknown, public Tyx::IService
{
public:
    explicit PreferencesWitness (std::string file) : file (std::move (file)) {}
    Tyx::tresult queryInterface (Tyx::UIDRef iid, void** object) override
    {
        if (Tyx::answerInterface<Tyx::IService> (this, iid, object))
            return Tyx::kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    Tyx::uint32 retain () override { return Unknown::retain (); }
    Tyx::uint32 release () override { return Unknown::release (); }
    bool startService () override { return true; }
    // Records whether the file exists at each stop, so a test can tell if the file was written
    // before the stop.
    void stopService () override { stops.push_back (std::filesystem::exists (file)); }

    std::string file;
    std::vector<bool> stops;
};

TEST_F (ChangePathTest, TheShutDownStopsTheServicesOnceThePreferencesAreWritten)
{
    auto witness = Tyx::makeAuto<PreferencesWitness> (root + "/config/Veltaron/OXcontrolpanel/Orvantix YVM.xml");
    Tyx::IServiceManager* services = GetServiceManager ();
    services->registerService (witness);
    services->startup ();
    // Shutting the application down stops the service manager; a single stop with the file present
    // shows the preferences were written first.
    application->shutdown ();
    EXPECT_FALSE (services->isRunning ());
    EXPECT_EQ (witness->stops, std::vector<bool> {true});
    services->unregisterService (witness);
}

TEST_F (ChangePathTest, CloseWindowClosesTheTipsWindowOnlyWhenItIsTheLastOne)
{
    Tyx::IWindowManager* windows = GetWindowManager ();
    ASSERT_NE (windows, nullptr);
    Tyx::IWindow* tips = windows->openApplicationWindow (application.get (), 0, false);
    tips->setTitle ("Orvantix YVM Tips");
    Tyx::AutoPtr<Tyx::IWindow> keptTips;
    keptTips.share (tips);              // the window manager lets go of a closed window
    // Opened second, this window is the frontmost one.
    Tyx::IWindow* other = windows->openApplicationWindow (application.get (), 0, false);
    const Tyx::CommandMsg close {Tyx::CString ("filemenu"), Tyx::CString ("Close Window")};

    EXPECT_TRUE (application->interpretCommand (close));      // the tips window is not frontmost
    EXPECT_TRUE (tips->isOpen ());
    other->close ();
    // With the other window closed, the tips window is the last one left, and the same command now
    // closes it.
    EXPECT_TRUE (application->interpretCommand (close));
    EXPECT_FALSE (tips->isOpen ());
}

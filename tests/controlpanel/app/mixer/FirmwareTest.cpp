// TYX_THREADED_TEST: the simulator reports upgrade progress from its own thread.
#include "tests/controlpanel/app/MixerFixture.h"

#include "controlpanel/app/mixer/FirmwareProgress.h"
#include "controlpanel/app/mixer/FirmwareProgressTimer.h"

#include "tests/support/FakeClock.h"

#include "tyx/app/params/IParameter.h"
#include "tyx/gui/IAlertService.h"
#include "tyx/gui/IProgressRecorder.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/IProgressNotify.h"
#include "tyx/system/SystemModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <thread>

using namespace Veltaron;
using namespace Veltaron::Testing;

namespace {

// Device ID of the simulated unit the ProbeMixer is made for; it matches an entry in the SetUp's
// simulator spec.
constexpr uint64_t kFirmwareDevice = 0x1001;

/// Forwards to the real device and counts the periodic calls.
class IdleCountingDevice : public IDevice
{
public:
    // Holds a reference only: the wrapped device must outlive this wrapper.
    explicit IdleCountingDevice (IDevice& inner) : inner (inner) {}
    void reset () override { inner.reset (); }
    int32_t getFirmwareVersion (uint32_t& version, int32_t selector) override { return inner.getFirmwareVersion (version, selector); }
    bool isFirmwareValid () override { return inner.isFirmwareValid (); }
    int32_t upgradeFirmware (ProgressFunction progress, int32_t image) override { return inner.upgradeFirmware (progress, image); }
    uint64_t getDeviceID () override { return inner.getDeviceID (); }
    int32_t getDeviceType () override { return inner.getDeviceType (); }
    bool isConnected () override { return inner.isConnected (); }
    // Counts each periodic call before forwarding it, so a test can see whether the mixer reached
    // the device's idle.
    void idle (SleepFunction sleep) override
    {
        idles++;
        inner.idle (sleep);
    }
    // The reserved calls answer 0 without reaching the wrapped device.
    int32_t reserved1 () override { return 0; }
    int32_t reserved2 () override { return 0; }
    int32_t getProperty (void* record, int32_t size) override { return inner.getProperty (record, size); }
    int32_t setProperty (const void* record, int32_t size) override { return inner.setProperty (record, size); }
    const char* getName () override { return inner.getName (); }
    const char* getModelName () override { return inner.getModelName (); }

    int32_t idles = 0;

private:
    IDevice& inner;
};

/// The test mixer on a counting device, looking at the dialog and the lock while the upgrade runs.
class ProbeMixer : public TestMixer
{
public:
    // Members are built after the base, so device already points at the base's device when
    // counting wraps it; repointing device afterwards sends every later device call through the
    // counter.
    explicit ProbeMixer (uint64_t deviceID)
    : TestMixer (deviceID),
      counting (*device)
    {
        device = &counting;
    }

    // Runs inside the upgrade, before the image is written: it records whether the mixer is
    // locked, drives one idle tick to see whether it reaches the device, and reads the dialog's
    // title.
    void beforeFirmwareUpgrade (ProgressFunction callback, int32_t image) override
    {
        TestMixer::beforeFirmwareUpgrade (callback, image);
        lockedDuring = isLocked ();
        onIdleTimer ();
        // TheDeviceGetsNoPeriodicCallWhileLocked expects this to stay 0, meaning the tick above
        // did not reach the device while locked.
        idlesDuring = counting.idles;
        // UnknownPtr queries the dialog for IProgressRecorder; it is null when no dialog is open.
        Tyx::UnknownPtr<Tyx::IProgressRecorder> recorder = FirmwareProgress::getDialog ();
        if (recorder)
            recorder->getTitle (dialogTitle);
    }
    // The dialog is read here because once the upgrade has finished getDialog answers null, so
    // this is the last point where its final text, value, flags and update count can be seen.
    void afterFirmwareUpgrade (int32_t image) override
    {
        TestMixer::afterFirmwareUpgrade (image);
        Tyx::UnknownPtr<Tyx::IProgressRecorder> recorder = FirmwareProgress::getDialog ();
        if (!recorder)
            return;
        recorder->getText (lastText);
        lastValue = recorder->getValue ();
        lastFlags = recorder->getFlags ();
        updates = recorder->countUpdates ();
    }

    IdleCountingDevice counting;
    // The -1 and empty defaults show that a hook never ran.
    bool lockedDuring = false;
    int32_t idlesDuring = -1;
    Tyx::String dialogTitle;
    Tyx::String lastText;
    double lastValue = -1;
    Tyx::int32 lastFlags = -1;
    Tyx::int32 updates = 0;
};

class FirmwareTest : public MixerFixture
{
protected:
    // The fake clock is in place before the simulator opens and the mixer starts, so no sleep from
    // that point on waits for real time.
    void SetUp () override
    {
        MixerFixture::SetUp ();
        if (HasFatalFailure ())
            return;
        clock.emplace ();
        openSimulator ("256:1001,16:1002");
        mixer = addMixer<ProbeMixer> (new ProbeMixer (kFirmwareDevice));
        mixer->startup ();
    }
    void TearDown () override
    {
        // The clock is reset before the base teardown, ending the fake clock's life before the
        // fixture tears down.
        clock.reset ();
        MixerFixture::TearDown ();
    }

    std::vector<std::pair<int32_t, std::string>> questionsAndMessages () { return alerts (); }

    // Precondition: the named parameter exists; the result of findParameter is dereferenced
    // without a check.
    double value (const char* name) { return mixer->findParameter (name)->getValue ().asDouble (); }

    // Matches whole log lines only, not substrings.
    bool logged (const std::string& text)
    {
        for (const std::string& line : logLines ())
            if (line == text)
                return true;
        return false;
    }

    ProbeMixer* mixer = nullptr;
    std::optional<Tyx::Testing::FakeClock> clock;      ///< counts the sleeps; none waits for real
};

/// A progress dialog made the way the update makes it.
Tyx::AutoPtr<Tyx::IProgressNotify> makeDialog ()
{
    // The dialog is created by class name through the plug-in manager, as the update does; the
    // EXPECT is not fatal, so a failed creation returns an empty pointer.
    Tyx::IProgressNotify* made = nullptr;
    EXPECT_EQ (::GetPlugInManager ()->createInstanceByName (Tyx::kProgressDialogName, Tyx::IProgressNotify::iid,
                                                            reinterpret_cast<void**> (&made)),
               Tyx::kResultOk);
    // adopt takes the reference that createInstanceByName handed out.
    return Tyx::adopt (made);
}

} // namespace

TEST_F (FirmwareTest, ADisconnectedDeviceIsLeftAloneSilently)
{
    // With the unit disconnected, upgradeFirmware returns false and sets notConnected without
    // asking or reporting anything.
    control ("disconnect 1001");
    bool notConnected = false;
    EXPECT_FALSE (mixer->upgradeFirmware (notConnected));
    EXPECT_TRUE (notConnected);
    EXPECT_TRUE (alerts ().empty ());
}

TEST_F (FirmwareTest, DecliningChangesNothing)
{
    ::GetAlertService ()->queueAnswer (Tyx::kAnswerNo);
    mixer->findParameter ("upgradeFirmware")->setValue (Tyx::Variant (Tyx::int64 (1)), true);
    // The trigger parameter falls back to 0 once the request has been handled, here after a
    // refusal.
    EXPECT_EQ (value ("upgradeFirmware"), 0);
    const auto shown = alerts ();
    ASSERT_EQ (shown.size (), 2u);
    // The question embeds the device's name in quotes.
    EXPECT_EQ (shown[0].second, "There is new firmware available for your unit \"" + std::string (mixer->getDeviceInfo ().name) +
                                    ".\"\nWe recommend installing the new firmware. \n\nProceed?");
    EXPECT_EQ (shown[1], (std::pair<int32_t, std::string> {0, "Firmware upgrade cancelled.\n\nThe device was not changed."}));
    // Declining must not reach the before-upgrade hook, lock the UI or write any "upgrade " line
    // to the device log.
    EXPECT_TRUE (mixer->beforeUpgrades.empty ());
    EXPECT_EQ (value ("lockUI"), 0);
    for (const std::string& line : logLines ())
        EXPECT_EQ (line.rfind ("upgrade ", 0), std::string::npos) << line;
}

TEST_F (FirmwareTest, EachResultGivesItsMessageAndHooks)
{
    struct Case
    {
        const char* name;
        int32_t status;
        bool after;
        const char* message;
        double invalidAfter;
    };
    // Each row is a status for the simulator to return, whether the after-upgrade hook should run,
    // the final message and the expected invalidfirmware value afterwards.
    const Case cases[] = {
        {"success", 0, true, "Your firmware programming is complete. Press \"OK\" to continue.", 0},
        {"power cycle", -988, true,
         "Your firmware programming is complete.  Power off your device,  and then turn it back on. Press \"OK\" to continue.", 0},
        {"failure", -1, false,
         "Your firmware upgrade detected an error.  Unplug your device and power off the unit.  Then turn it back on and "
         "replug the USB. When you're finished, Press \"OK\" to continue.",
         1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        ::GetAlertService ()->clearAlerts ();
        mixer->beforeUpgrades.clear ();
        mixer->afterUpgrades.clear ();
        // Marking the firmware invalid first lets the test see whether the run clears it again.
        control ("firmware 1001 invalid");
        control ("upgrade 1001 " + std::to_string (c.status) + " 20");
        ::GetAlertService ()->queueAnswer (Tyx::kAnswerYes);
        clearLog ();
        // notConnected starts true to show that upgradeFirmware clears it for a connected unit.
        bool notConnected = true;
        EXPECT_TRUE (mixer->upgradeFirmware (notConnected));
        EXPECT_FALSE (notConnected);
        // The log line names the device, padded to 16 hex digits, the image 102 and the status.
        EXPECT_TRUE (logged ("upgrade 0000000000001001 102 " + std::to_string (c.status)));
        EXPECT_EQ (mixer->beforeUpgrades, std::vector<int32_t> {102});
        // The after-upgrade hook runs for success and power cycle but not for the failure status.
        EXPECT_EQ (mixer->afterUpgrades, c.after ? std::vector<int32_t> {102} : std::vector<int32_t> {});
        EXPECT_TRUE (mixer->lockedDuring);
        EXPECT_TRUE (mixer->dialogTitle == "Firmware update...");
        EXPECT_EQ (value ("lockUI"), 0);
        // invalidfirmware is cleared by the two completing statuses and stays 1 after the failure.
        EXPECT_EQ (value ("invalidfirmware"), c.invalidAfter);
        const auto shown = alerts ();
        ASSERT_EQ (shown.size (), 2u);
        EXPECT_EQ (shown[1], (std::pair<int32_t, std::string> {1, c.message}));
        // Each run closes its progress dialog before returning.
        EXPECT_EQ (FirmwareProgress::getDialog (), nullptr);
    }
}

TEST_F (FirmwareTest, TheDeviceGetsNoPeriodicCallWhileLocked)
{
    control ("upgrade 1001 0 20");
    ::GetAlertService ()->queueAnswer (Tyx::kAnswerYes);
    bool notConnected = false;
    ASSERT_TRUE (mixer->upgradeFirmware (notConnected));
    // No idle reached the device during the locked upgrade.
    EXPECT_EQ (mixer->idlesDuring, 0);
    mixer->onIdleTimer ();
    // Once unlocked, one tick reaches the device again.
    EXPECT_EQ (mixer->counting.idles, 1);
    mixer->setInvalidFirmware (true);
    // With the firmware marked invalid the tick again stops short of the device.
    mixer->onIdleTimer ();
    EXPECT_EQ (mixer->counting.idles, 1);
}

TEST_F (FirmwareTest, ProgressFromThePlugInsThreadReachesTheDialogOnThisThread)
{
    // The "own" option has the simulator report progress from a thread of its own, so the reports
    // must be carried over to the dialog on the test's thread.
    control ("upgrade 1001 0 200 own");
    ::GetAlertService ()->queueAnswer (Tyx::kAnswerYes);
    bool notConnected = false;
    ASSERT_TRUE (mixer->upgradeFirmware (notConnected));
    EXPECT_EQ (mixer->afterUpgrades, std::vector<int32_t> {102});
    EXPECT_TRUE (mixer->lastText == "Complete.");
    EXPECT_EQ (mixer->lastValue, 1.);
    EXPECT_EQ (mixer->lastFlags, 0);
    // At least two updates reached the dialog while it was open.
    EXPECT_GE (mixer->updates, 2);
    EXPECT_GE (clock->countSleeps (), 1);   // the 300 ms of the full bar
}

TEST_F (FirmwareTest, TheFractionTable)
{
    const double nan = std::numeric_limits<double>::quiet_NaN ();
    struct Case
    {
        const char* name;
        double fraction;
        double shown;
        Tyx::int32 state;
    };
    // Each row gives the reported fraction, the value the dialog then shows and its flags: 0 and
    // values past 1 show the full state, past 1 being clamped to 1; negative and NaN fractions are
    // ignored and leave the 0.25 set just before.
    const Case cases[] = {
        {"zero", 0, 0, FirmwareProgress::kFullState},
        {"between", 0.4, 0.4, 0},
        {"one", 1, 1, 0},
        {"past the end", 2, 1, FirmwareProgress::kFullState},
        {"negative", -0.5, 0.25, 0},
        {"not a number", nan, 0.25, 0},
    };
    Tyx::AutoPtr<Tyx::IProgressNotify> dialog = makeDialog ();
    Tyx::UnknownPtr<Tyx::IProgressRecorder> recorder = dialog.get ();
    ASSERT_TRUE (recorder.get ());
    FirmwareProgress::begin (dialog);
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A null text with 0.25 sets a known prior value before each case, so an ignored fraction
        // shows up as 0.25.
        FirmwareProgress::callback (nullptr, 0, 0.25);
        FirmwareProgress::callback (c.name, 0, c.fraction);
        EXPECT_EQ (FirmwareProgress::getFraction (), c.shown);
        EXPECT_EQ (recorder->getValue (), c.shown);
        EXPECT_EQ (recorder->getFlags (), c.state);
        Tyx::String text;
        recorder->getText (text);
        // The case's text is shown even when its fraction is ignored.
        EXPECT_TRUE (text == c.name);
    }
    FirmwareProgress::end ();
    EXPECT_EQ (FirmwareProgress::getDialog (), nullptr);
    const Tyx::int32 updates = recorder->countUpdates ();
    // Sleeps are counted from zero, so the check below sees only the callback made after end.
    clock->resetSleeps ();
    FirmwareProgress::callback ("after", 5, 0.5);       // no dialog: only the sleep
    EXPECT_EQ (recorder->countUpdates (), updates);
    EXPECT_EQ (clock->countSleeps (), 1);
}

TEST_F (FirmwareTest, AnotherThreadsReportWaitsForThisThread)
{
    Tyx::AutoPtr<Tyx::IProgressNotify> dialog = makeDialog ();
    Tyx::UnknownPtr<Tyx::IProgressRecorder> recorder = dialog.get ();
    FirmwareProgress::begin (dialog);
    // The reports come from another thread: they are stored, not applied, and the dialog gets no
    // update until applyPending runs on this thread.
    std::thread plugIn ([] {
        FirmwareProgress::callback ("Erasing", 0, 0.3);
        // A null text keeps the text reported before, so "Erasing" is still what gets applied.
        FirmwareProgress::callback (nullptr, 0, 0.6);
    });
    // Joining before the checks means both reports are stored before anything is read.
    plugIn.join ();
    EXPECT_EQ (recorder->countUpdates (), 0);
    EXPECT_EQ (FirmwareProgress::getFraction (), 0.6);
    // One applyPending applies the latest text and value together as a single update; a second
    // call with nothing new adds no update.
    FirmwareProgress::applyPending ();
    Tyx::String text;
    recorder->getText (text);
    EXPECT_TRUE (text == "Erasing");
    EXPECT_EQ (recorder->getValue (), 0.6);
    EXPECT_EQ (recorder->countUpdates (), 1);
    FirmwareProgress::applyPending ();                  // nothing new
    EXPECT_EQ (recorder->countUpdates (), 1);
    FirmwareProgress::end ();
}

TEST_F (FirmwareTest, TheTimerMovesTheBarOverTheDurationAndThenFillsIt)
{
    // Static so the lambda needs no capture.
    static std::vector<double> reported;
    reported.clear ();
    ProgressFunction record = [] (const char*, int32_t, double fraction) { reported.push_back (fraction); };
    {
        // With a 60000 ms duration the timer reports elapsed time over duration: 0 at start,
        // 15000/60000 = 0.25, then 60000/60000 = 1 at exactly the end.
        Tyx::AutoPtr<FirmwareProgressTimer> timer = Tyx::makeAuto<FirmwareProgressTimer> (60000, record);
        EXPECT_TRUE (timer->isRegistered ());
        // The timer ticks every 100 ms.
        EXPECT_EQ (timer->getPeriod (), 100);
        timer->onIdleTimer ();
        clock->advance (15000);
        timer->onIdleTimer ();
        clock->advance (45000);
        timer->onIdleTimer ();          // at the end: still the bar's own fraction
        clock->advance (1);
        // One millisecond past the duration the report becomes 2, which FirmwareProgress clamps to
        // 1 and shows as the full state.
        timer->onIdleTimer ();
        timer->stop ();
        EXPECT_FALSE (timer->isRegistered ());
    }
    {
        // A negative duration reports 2 on the first tick.
        Tyx::AutoPtr<FirmwareProgressTimer> timer = Tyx::makeAuto<FirmwareProgressTimer> (-1, record);
        timer->onIdleTimer ();
    }
    EXPECT_EQ (reported, (std::vector<double> {0., 0.25, 1., 2., 2.}));
}

TEST_F (FirmwareTest, TheExpectedDurationIsFiveSecondsForTheFourImagesOfAMixerModel)
{
    Tyx::AutoPtr<TestMixer> console = Tyx::makeAuto<TestMixer> (0x1002);
    // For the mixer on 0x1001, images 100, 102 and 103 expect 5000 ms and 99 and 104 expect 100
    // ms; the unit on 0x1002 expects 100 ms for every image.
    const std::pair<int32_t, Tyx::int32> cases[] = {{99, 100}, {100, 5000}, {102, 5000}, {103, 5000}, {104, 100}};
    for (const auto& [image, duration] : cases)
    {
        SCOPED_TRACE (image);
        EXPECT_EQ (mixer->getFirmwareDuration (image), duration);
        EXPECT_EQ (console->getFirmwareDuration (image), 100);
    }
}

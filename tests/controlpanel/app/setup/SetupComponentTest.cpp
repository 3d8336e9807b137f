// TYX_THREADED_TEST: the simulator's manager runs its own thread.
#include "tests/controlpanel/app/setup/SetupFixture.h"
#include "tests/support/FakeClock.h"

#include "controlpanel/app/shared/MeterOptions.h"
#include "controlpanel/mixer/mixers/OrvantixComponent.h"
#include "controlpanel/mixer/mixers/YVMMixerComponent.h"

#include "app/controls/UserControl.h"
#include "core/objects/MetaClass.h"
#include "tyx/gui/IUserControlHost.h"

#include "core/kernel/Kernel.h"
#include "core/xml/XmlNode.h"
#include "tyx/app/params/IMenuExtension.h"
#include "tyx/gui/IMenu.h"
#include "tyx/gui/IView.h"
#include "tyx/gui/ViewAttributes.h"

#include <algorithm>
#include <functional>

#include "tyx/app/commands/CommandMsg.h"
#include "tyx/gui/IAlertService.h"
#include "tyx/gui/IDialogService.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"
#include "tests/support/RecordingMenu.h"

#include <gtest/gtest.h>

using namespace Veltaron;
using namespace Veltaron::Testing;

namespace {

using Rows = std::vector<std::string>;

class SetupPageTest : public SetupFixture
{
protected:
    // Runs the base fixture first and stops if it failed fatally, so no dialog recorder is made
    // over a broken fixture. It then creates the dialog service through the plug-in manager,
    // asking for its recorder interface, and empties the record so every test counts its own
    // dialogs from zero.
    void SetUp () override
    {
        SetupFixture::SetUp ();
        if (HasFatalFailure ())
            return;
        void* object = nullptr;
        // ASSERT_EQ returns from SetUp on failure, leaving dialogs null; TearDown checks for that
        // before touching it.
        ASSERT_EQ (GetPlugInManager ()->createInstance (Tyx::kDialogServiceClass, Tyx::IDialogRecorder::iid, &object),
                   Tyx::kResultOk);
        // adopt takes over the reference createInstance handed back in object, so the AutoPtr
        // releases it when reset.
        dialogs = Tyx::adopt (static_cast<Tyx::IDialogRecorder*> (object));
        dialogs->clearDialogs ();
    }
    // Clears any dialogs a test left recorded and drops the recorder reference before the base
    // fixture tears down.
    void TearDown () override
    {
        if (dialogs)
            dialogs->clearDialogs ();
        dialogs = nullptr;
        SetupFixture::TearDown ();
    }

    /// A started mixer with its page for the device.
    SetupMixer& makeSetupMixer ()
    {
        // The mixer is handed to addMixer first and started only after that, and the page is
        // reached through the returned reference.
        auto* mixer = addMixer<SetupMixer> (SetupMixer::create (kSetupDevice));
        mixer->startup ();
        return *mixer;
    }

    /// Delivers a change mask through the plug-in and the application's debounce.
    /// The connection pass registers the application with the plug-in (and makes the device's mixer, unless
    /// it has one already).
    void connectOnce ()
    {
        // connected is false in each new fixture, so the connection pass runs at most once per
        // test however many helpers call this.
        if (connected)
            return;
        // The connection pass's printed output is captured and thrown away so it does not mix into
        // the test log.
        testing::internal::CaptureStdout ();
        application->connectDevices ();
        testing::internal::GetCapturedStdout ();
        connected = true;
        // Drops the records the connection pass read, so a test's later rows() and sets() hold
        // only what the test itself caused.
        clearLog ();
    }

    void busChange (int32_t mask)
    {
        connectOnce ();
        Tyx::Testing::FakeClock clock {1000};
        testing::internal::CaptureStdout ();
        control ("changed " + std::to_string (mask));
        // The loop stops once now() reaches 1300, so the number of onIdle calls is 300 divided by
        // kTimerPeriod, rounded up.
        for (; clock.now () < 1300; clock.advance (ControlPanelApp::kTimerPeriod))
            application->onIdle ();
        testing::internal::GetCapturedStdout ();
    }

    // Writes a text value straight into the named page parameter, with false as the second
    // argument to setValue; callers use it for the lock code field.
    void setText (const char* name, const Tyx::String& value) { param (name).setValue (Tyx::Variant (value, true), false); }

    // Made in SetUp and reset to null in TearDown; tests use it to install a dialog hook and to
    // count the dialogs that were run.
    Tyx::AutoPtr<Tyx::IDialogRecorder> dialogs;
    bool connected = false;
};

//------------------------------------------------------------------------------------------------
// Changes and the records they send
//------------------------------------------------------------------------------------------------

TEST_F (SetupPageTest, EachChangeLogsExactlyItsGetsAndSets)
{
    // The device starts at 48 kHz, clock "Internal", streaming mode 1, 256 samples, digital modes 1 both ways;
    // the rows run in order on one device, so each starts where the one before left it.
    struct ChangeCase
    {
        // Shown in SCOPED_TRACE so a failing row names its case.
        const char* name;
        // The page parameter that select() changes.
        const char* parameter;
        // The list index or switch value given to select().
        Tyx::int64 value;
        // The exact records the change must log, reads ("get") and writes ("set") in order.
        Rows rows;
    };
    // The cases share one page and one device, so order matters. For example, samplerate index 1
    // is 48 kHz, already in use, so only the reads appear. Index 0 then writes 44100. Streaming
    // indexes 0–3 write 1, 2, 4 and 8, and index 4 also writes 4. The first adatmodein row leaves
    // the input at mode 2, so the later row with the same index only reads. Records 155 and 156
    // are written without a read, even when the value repeats.
    const ChangeCase cases[] = {
        {"the rate in use sends no 128", "samplerate", 1, {"get 120", "get 128"}},
        {"another rate", "samplerate", 0, {"get 120", "get 128", "set 128 44100"}},
        {"the clock in use", "clocksource", 0, {"get 121", "get 126"}},
        {"126 as read, with the entry's id and name", "clocksource", 1, {"get 121", "get 126", "set 126 2 S/PDIF"}},
        {"the streaming mode in use", "streamingmode", 0, {"get 123"}},
        {"Safe sends 4", "streamingmode", 2, {"get 123", "set 123 4"}},
        {"Normal sends 2", "streamingmode", 1, {"get 123", "set 123 2"}},
        {"index 3 sends 8", "streamingmode", 3, {"get 123", "set 123 8"}},
        {"index 4 sends 4", "streamingmode", 4, {"get 123", "set 123 4"}},
        {"the buffer size in use sends nothing", "asiobuffersize", 2, {"get 124"}},
        {"another buffer size, once", "asiobuffersize", 3, {"get 124", "set 124 512"}},
        {"the input's digital mode", "adatmodein", 1, {"get 122", "get 127", "set 127 1 2"}},
        {"the output's digital mode, by the device's id", "adatmodeout", 1, {"get 122", "get 127", "set 127 0 2"}},
        {"the input's mode in use", "adatmodein", 1, {"get 122", "get 127"}},
        {"155 unread", "MixToSPDIFin", 1, {"set 155 1"}},
        {"155 again, every time", "MixToSPDIFin", 1, {"set 155 1"}},
        {"156 off", "MixToSPDIFout", 0, {"set 156 0"}},
        {"closeSetup sends nothing", "closeSetup", 1, {}},
        {"addPermission", "addPermission", 1, {}},
        {"clearPermList", "clearPermList", 1, {}},
        {"a meter option stays on the page", "meterdecaymenu", 2, {}},
    };
    makePage ();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case compares only its own rows, so the log is emptied before every selection.
        clearLog ();
        select (c.parameter, c.value);
        EXPECT_EQ (rows (), c.rows);
    }
    // closeSetup was selected with 1 above, yet it reads 0 afterwards: it acts as a one-shot
    // trigger.
    EXPECT_EQ (value ("closeSetup"), 0);
}

// The page reads the device's streaming mode (record 123) when it is made. Each case maps that
// mode to a list index: 1, 2, 4 and 8 map to 0 through 3. Modes 16 and 32 map to index 4, and the
// page writes 4 back to the device. Mode 7 falls back to index 0 and writes nothing.
TEST_F (SetupPageTest, DeviceModesShowTheirIndexesAnd16IsSetTo4)
{
    struct ModeCase
    {
        int32_t mode;
        Tyx::int64 index;
        Rows sets;
    };
    const ModeCase cases[] = {{1, 0, {}}, {2, 1, {}}, {4, 2, {}}, {8, 3, {}}, {16, 4, {"set 123 4"}},
                              {32, 4, {"set 123 4"}}, {7, 0, {}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        // The reply is a ValueRecord turned into bytes by answerBytes, given to the simulator as
        // device 1001's answer to record 123.
        ValueRecord answer;
        answer.value = c.mode;
        control ("answer 1001 123 " + answerBytes (answer));
        // Cleared before the page is made, so sets() holds only what construction wrote.
        clearLog ();
        // A fresh page per case, because the mode is read only at construction.
        page = Tyx::makeAuto<SetupComponent> (kSetupDevice);
        EXPECT_EQ (value ("streamingmode"), c.index);
        EXPECT_EQ (sets (), c.sets);
        // Released before the next case so only one page is alive when the next one is built.
        page = nullptr;
    }
    // Turns the canned answer for record 123 off again, so the rest of the test does not see it.
    control ("answer 1001 123 off");
}

//------------------------------------------------------------------------------------------------
// Device changes
//------------------------------------------------------------------------------------------------

TEST_F (SetupPageTest, ChangeMasksReadTheirRecordsThePagesBeforeItsMixers)
{
    // A bus change mask and the reads it must cause before anything else is logged.
    struct MaskCase
    {
        int32_t mask;
        Rows reads;
    };
    // A selection that moves tells the page, which reads the list and the current value once more.
    const Rows rates = {"get 128", "get 120", "get 120", "get 128"};
    const Rows modes = {"get 127", "get 122", "get 127", "get 122"};
    // 0x8 reads the rates and then the digital modes. 0x10 and 0x200 read the streaming mode and
    // then the digital modes. 0x20 and 0x100 read the clock. 0x1 logs the firmware read.
    const MaskCase cases[] = {
        {0x8, {"get 128", "get 120", "get 120", "get 128", "get 127", "get 122", "get 127", "get 122"}},
        {0x10, {"get 123", "get 127", "get 122", "get 127", "get 122"}},
        {0x200, {"get 123", "get 127", "get 122", "get 127", "get 122"}},
        {0x20, {"get 126", "get 121"}},
        {0x100, {"get 126", "get 121"}},
        {0x1, {"firmware"}},
    };
    // A started mixer is used here so that both the page and its mixer hear each change; the test
    // checks that the page's reads come first.
    SetupMixer& mixer = makeSetupMixer ();
    ASSERT_NE (mixer.page, nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mask);
        clearLog ();
        busChange (c.mask);
        const Rows logged = rows ();
        // Guards the prefix below, which would run past the end of a shorter log.
        ASSERT_GE (logged.size (), c.reads.size ());
        // Only the first reads.size() rows are compared, since the page logs before the mixer.
        EXPECT_EQ (Rows (logged.begin (), logged.begin () + Tyx::int64 (c.reads.size ())), c.reads);
        if (c.mask == 0x1)
        {
            // The mixer brings the device up to date after the page: its first read is the device information.
            ASSERT_GT (logged.size (), c.reads.size ());
            EXPECT_EQ (logged[c.reads.size ()], "get 117");
        }
        else
            EXPECT_EQ (logged.size (), c.reads.size ());
    }
}

// connectOnce makes the device's mixer, and releaseAll takes it away with its page. After that,
// the only listeners are the two pages made here.
TEST_F (SetupPageTest, AReleasedPageNoLongerHearsTheBus)
{
    connectOnce ();
    ASSERT_NE (mixers->findMixer (kSetupDevice), nullptr);
    mixers->releaseAll ();                          // its page leaves the bus with it
    page = Tyx::makeAuto<SetupComponent> (kSetupDevice);
    auto second = Tyx::makeAuto<SetupComponent> (kSetupDevice);
    // The first page is released before any change is sent, so only the second one should read.
    page = nullptr;
    clearLog ();
    // One pair of clock reads shows that exactly one page heard the change.
    busChange (0x20);
    EXPECT_EQ (rows (), (Rows {"get 126", "get 121"}));     // the second page's reads only
    second = nullptr;
    clearLog ();
    busChange (0x20);
    // With both pages gone, the same change causes no reads at all.
    EXPECT_EQ (rows (), Rows ());
}

//------------------------------------------------------------------------------------------------
// What the page shows
//------------------------------------------------------------------------------------------------

TEST_F (SetupPageTest, ListsShowTheDevicesEntriesAndSelectTheCurrentOne)
{
    // A two-entry rate list; the device's current rate is 48 kHz, so the second entry (index 1) is
    // the selected one.
    SampleRateListRecord twoRates;
    twoRates.count = 2;
    twoRates.rates[0] = 44100;
    twoRates.rates[1] = 48000;
    // The list is primed before makePage because the page reads it at construction.
    control ("answer 1001 120 " + answerBytes (twoRates));
    makePage ();
    EXPECT_EQ (entries ("samplerate"), (std::vector<std::string> {"44.1 kHz", "48.0 kHz"}));
    EXPECT_EQ (value ("samplerate"), 1);
    EXPECT_EQ (entries ("clocksource"), (std::vector<std::string> {"Internal", "S/PDIF", "ADAT"}));
    EXPECT_EQ (value ("clocksource"), 0);
    // The streaming list always has five entries; the last two have empty names.
    EXPECT_EQ (entries ("streamingmode"), (std::vector<std::string> {"Fastest", "Normal", "Safe", "", ""}));
    EXPECT_EQ (entries ("asiobuffersize"), (std::vector<std::string> {"64", "128", "256", "512", "1024", "2048"}));
    EXPECT_EQ (value ("asiobuffersize"), 0);      // never read from the device
    EXPECT_EQ (entries ("meterdecaymenu"), (std::vector<std::string> {"Slow", "Normal", "Fast"}));
    // The digital modes are not read at construction; a change of the sample rate reads them.
    EXPECT_EQ (entries ("adatmodein"), (std::vector<std::string> {"ADAT 8x8", "ADAT SMUX 4x4"}));
    // Mask 0x8 makes the page read the digital mode lists, replacing the names it shows before any
    // read.
    page->onBusChange (0x8);
    EXPECT_EQ (entries ("adatmodein"), (std::vector<std::string> {"ADAT", "S/MUX", "Optical S/PDIF"}));
    EXPECT_EQ (entries ("adatmodeout"), (std::vector<std::string> {"ADAT", "S/MUX", "Optical S/PDIF"}));
    // Stops the canned rate list so later reads get the simulator's own answer.
    control ("answer 1001 120 off");
}

// The version word 0x0a1f splits into major 0x0a = 10 and minor 0x1f = 31, shown as "10.31". The
// minor part always has two digits, so the starting version shows as "1.05".
TEST_F (SetupPageTest, FirmwareVersionIsMajorDotTwoDigitMinor)
{
    makePage ();
    EXPECT_EQ (text ("firmversion"), "1.05");
    control ("firmware 1001 version 0x0a1f");
    // The page reads the firmware only when told of a change with mask 0x1.
    page->onBusChange (0x1);
    EXPECT_EQ (text ("firmversion"), "10.31");
    // A page made by name has no device: nothing writes the version, which shows as 0.00.
    Tyx::AutoPtr<Tyx::Object> byName = Tyx::adopt (Tyx::Kernel::instance ().getClassRegistry ().createObject ("SetupComponent"));
    ASSERT_NE (byName, nullptr);
    // The cast holds because the registry was asked for "SetupComponent" and the result was
    // checked for null.
    auto* unbound = static_cast<SetupComponent*> (byName.get ());
    Tyx::String version;
    unbound->findParameter ("firmversion")->toString (version);
    EXPECT_EQ (version, Tyx::String ("0.00"));
}

TEST_F (SetupPageTest, RefusedReadsAndHostileListsLeaveTheListsAsTheyWere)
{
    // The lists, the digital modes (read through 0x8) and the selected rate are captured first;
    // each case must leave them exactly as they are.
    makePage ();
    const std::vector<std::string> rates = entries ("samplerate");
    const std::vector<std::string> clocks = entries ("clocksource");
    page->onBusChange (0x8);
    const std::vector<std::string> modes = entries ("adatmodein");
    const Tyx::int64 rate = value ("samplerate");

    // A simulator command that refuses a read or returns a broken list, and the change mask that
    // makes the page read it.
    struct HostileCase
    {
        const char* name;
        std::string command;
        int32_t mask;
    };
    SampleRateListRecord none;
    none.count = 0;
    SampleRateListRecord negative;
    negative.count = -1;
    // Left default-constructed; the case only checks that the page keeps its clocks after reading
    // it.
    ClockSourceListRecord noClocks;
    DigitalModeListRecord noModes;
    noModes.direction = 1;
    noModes.count = -1;
    // Refusals are primed with "status … get", and broken lists with "answer …". In every case,
    // the entries, the selected rate and the empty set log must stay as they were.
    const HostileCase cases[] = {
        {"a refused rate list", "status 1001 120 -1 get", 0x8},
        {"an unsupported current rate", "status 1001 128 -989 get", 0x8},
        {"a refused clock", "status 1001 126 -1 get", 0x20},
        {"a refused mode list", "status 1001 122 -1 get", 0x8},
        {"no rates", "answer 1001 120 " + answerBytes (none), 0x8},
        {"a count of -1", "answer 1001 120 " + answerBytes (negative), 0x8},
        {"no clocks", "answer 1001 121 " + answerBytes (noClocks), 0x20},
        {"a mode count of -1", "answer 1001 122 in " + answerBytes (noModes), 0x8},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        control (c.command);
        page->onBusChange (c.mask);
        EXPECT_EQ (entries ("samplerate"), rates);
        EXPECT_EQ (value ("samplerate"), rate);
        EXPECT_EQ (entries ("clocksource"), clocks);
        EXPECT_EQ (entries ("adatmodein"), modes);
        // A refused or broken read must never make the page write to the device.
        EXPECT_TRUE (sets ().empty ());
        // Resets the status and canned answer for every record the cases touch, so each case
        // starts from the simulator's own answers.
        for (int32_t record : {120, 121, 122, 126, 128})
        {
            control ("status 1001 " + std::to_string (record) + " 0");
            control ("answer 1001 " + std::to_string (record) + " off");
        }
        // The input-direction mode list was primed separately with "in", so it is turned off
        // separately.
        control ("answer 1001 122 in off");
    }
}

TEST_F (SetupPageTest, CountsAreCutToTheListsAndNamesToTheirFields)
{
    SampleRateListRecord eleven;
    eleven.count = 11;
    // Fills every slot of the record with 8000 × (i + 1) while count claims 11.
    for (int32_t i = 0; i < SampleRateListRecord::kCapacity; i++)
        eleven.rates[i] = 8000 * (i + 1);
    ClockSourceListRecord unterminated;
    unterminated.count = 2;
    unterminated.entries[0].clockID = 1;
    // Names are filled to their full size with no terminating zero.
    std::memset (unterminated.entries[0].name, 'A', sizeof (unterminated.entries[0].name));
    unterminated.entries[1].clockID = 2;
    std::memset (unterminated.entries[1].name, 'B', sizeof (unterminated.entries[1].name));
    DigitalModeListRecord six;
    six.direction = 1;
    six.count = 6;
    for (int32_t i = 0; i < DigitalModeListRecord::kCapacity; i++)
    {
        six.entries[i].modeID = i + 1;
        // The i-th mode's name is the letter 'a' + i repeated over the whole field, so the fifth
        // entry is all 'e'.
        std::memset (six.entries[i].name, 'a' + i, sizeof (six.entries[i].name));
    }
    control ("answer 1001 120 " + answerBytes (eleven));
    control ("answer 1001 121 " + answerBytes (unterminated));
    control ("answer 1001 122 in " + answerBytes (six));
    makePage ();
    // Reads the digital mode lists, which construction does not read.
    page->onBusChange (0x8);

    const std::vector<std::string> rates = entries ("samplerate");
    // The count of 11 is cut to ten entries; the last is 8000 × 10 = 80000, shown as "80.0 kHz".
    ASSERT_EQ (rates.size (), 10u);
    EXPECT_EQ (rates.back (), "80.0 kHz");
    // The current 48000 is 8000 × 6, the sixth entry, so its index is 5.
    EXPECT_EQ (value ("samplerate"), 5);           // 48000 is the sixth rate
    const std::vector<std::string> clocks = entries ("clocksource");
    ASSERT_EQ (clocks.size (), 2u);
    // Each unterminated name is kept as 127 characters.
    EXPECT_EQ (clocks[0], std::string (127, 'A'));
    EXPECT_EQ (clocks[1], std::string (127, 'B'));
    const std::vector<std::string> modes = entries ("adatmodein");
    // The count of 6 is cut to five entries, and the fifth shows 135 'e's.
    ASSERT_EQ (modes.size (), 5u);
    EXPECT_EQ (modes[4], std::string (135, 'e'));
    EXPECT_EQ (value ("adatmodein"), 0);          // mode 1 is the first entry

    // A choice within the cut list goes out; the tenth rate is the last one.
    clearLog ();
    // Index 9 is the last entry of the cut list, and it writes the full rate 80000.
    select ("samplerate", 9);
    EXPECT_EQ (sets (), (Rows {"set 128 80000"}));
    // Turns off the three canned answers primed above.
    for (const char* command : {"answer 1001 120 off", "answer 1001 121 off", "answer 1001 122 in off"})
        control (command);
}

//------------------------------------------------------------------------------------------------
// Refused sets
//------------------------------------------------------------------------------------------------

TEST_F (SetupPageTest, RefusedSetsShowTheirAlertsAndAreReadAgain)
{
    const std::string syncText = "Action not allowed.  Check your sync and samplerate settings.";
    const std::string asioText =
        "ASIO Device is in use.  You must close any application using this ASIO device before changing this setting.";
    const std::string soundText =
        "Sound Device is in use.  You must close any application using this sound device before changing this setting.";
    struct RefusalCase
    {
        const char* name;
        int32_t record;
        int32_t status;
        const char* parameter;
        Tyx::int64 value;
        // Paired with the status each case primes; -979, -980 and -981 give their own alert texts,
        // and -1 gives none.
        std::string alert;      // empty: none
        Rows rows;
    };
    // A refused set is followed by a re-read of its record. When that moves the selection back,
    // the page reads again, as the extra rate and streaming reads show. The buffer size is never
    // re-read, and its refusal shows only the alert.
    const RefusalCase cases[] = {
        {"rate, sync", 128, -979, "samplerate", 0, syncText,
         {"get 120", "get 128", "set 128 44100", "get 128", "get 120", "get 120", "get 128"}},
        {"clock, sound device", 126, -980, "clocksource", 1, soundText,
         {"get 121", "get 126", "set 126 2 S/PDIF", "get 126", "get 121"}},
        // The re-read moves the selection back, which tells the page: it reads the mode once more.
        {"streaming, ASIO", 123, -981, "streamingmode", 2, asioText, {"get 123", "set 123 4", "get 123", "get 123"}},
        {"input mode, sync", 127, -979, "adatmodein", 1, syncText,
         {"get 122", "get 127", "set 127 1 2", "get 127", "get 122"}},
        {"buffer, not read again", 124, -980, "asiobuffersize", 3, soundText, {"get 124", "set 124 512"}},
        {"any other failure: read again without an alert", 123, -1, "streamingmode", 1, "",
         {"get 123", "set 123 2", "get 123", "get 123"}},
    };
    makePage ();
    // Reads the device's digital mode lists first, so the adatmodein case chooses from the
    // device's entries.
    page->onBusChange (0x8);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Primes the simulator to refuse the next set of this record with the case's status.
        control ("status 1001 " + std::to_string (c.record) + " " + std::to_string (c.status) + " set");
        ::GetAlertService ()->clearAlerts ();
        clearLog ();
        select (c.parameter, c.value);
        EXPECT_EQ (rows (), c.rows);
        const auto shown = alerts ();
        if (c.alert.empty ())
            EXPECT_TRUE (shown.empty ());
        else
            EXPECT_EQ (shown, (std::vector<std::pair<int32_t, std::string>> {{2, c.alert}}));
        // Status 0 lifts the refusal again before the next case.
        control ("status 1001 " + std::to_string (c.record) + " 0");
    }
}

//------------------------------------------------------------------------------------------------
// The lock
//------------------------------------------------------------------------------------------------

TEST_F (SetupPageTest, OnlyFiveAsciiDigitsWithLockableLockTheDevice)
{
    struct CodeCase
    {
        const char* name;
        Tyx::String code;
        bool lockable;
        Rows sets;
    };
    // The record written when the code does not lock: flag 0 and five zeros.
    const char* unlock = "set 134 0 0 0 0 0 0";
    const Tyx::uchar fullWidth[] = {0xFF11, 0xFF12, 0xFF13, 0xFF14, 0xFF15, 0};
    // A valid code is sent as flag 1 and each digit less one, so "10903" becomes 0, -1, 8, -1, 2.
    // Anything other than exactly five ASCII digits with lockable on sends the unlock record. That
    // covers blanks, signs, letters and full-width digits.
    const CodeCase cases[] = {
        {"each digit less one", Tyx::String ("10903"), true, {"set 134 1 0 -1 8 -1 2"}},
        {"zeros", Tyx::String ("00000"), true, {"set 134 1 -1 -1 -1 -1 -1"}},
        {"nines", Tyx::String ("99999"), true, {"set 134 1 8 8 8 8 8"}},
        {"zeros, lockable off", Tyx::String ("00000"), false, {unlock}},
        {"nines, lockable off", Tyx::String ("99999"), false, {unlock}},
        {"empty", Tyx::String (""), true, {unlock}},
        {"four digits", Tyx::String ("1234"), true, {unlock}},
        {"six digits", Tyx::String ("123456"), true, {unlock}},
        {"a letter", Tyx::String ("12a45"), true, {unlock}},
        {"a leading blank", Tyx::String (" 1234"), true, {unlock}},
        {"a sign", Tyx::String ("-1234"), true, {unlock}},
        {"full-width digits", Tyx::String (fullWidth), true, {unlock}},
    };
    makePage ();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // lockable is set first and the code after it, both with false as the second argument, so
        // neither change alone sends anything; only applylock does.
        param ("lockable").setValue (Tyx::Variant (Tyx::int64 (c.lockable ? 1 : 0)), false);
        setText ("lockouttext", c.code);
        clearLog ();
        select ("applylock", 1);
        EXPECT_EQ (rows (), c.sets);
    }
}

/// Stands for the user in the lock dialog: ticks "lockable", types the code, applies it and asks for the
/// dialog once more.
struct LockUser : Tyx::IDialogHook
{
    // Called from onDialogOpen while the dialog is still open, inside the select("lockout", 1)
    // that ran it.
    std::function<void (Tyx::IView*)> act;
    void onDialogOpen (Tyx::IView* view, const Tyx::DialogRecord&) override { act (view); }
};

TEST_F (SetupPageTest, TheLockDialogFocusesTheCodeSendsItAndForgetsIt)
{
    makePage ();
    // This leftover code and lockable = 1 are set before the dialog opens. Inside the dialog, the
    // code reads empty and lockable reads 0.
    setText ("lockouttext", Tyx::String ("55555"));         // left from before: cleared when the dialog opens
    param ("lockable").setValue (Tyx::Variant (Tyx::int64 (1)), false);

    bool focused = false;
    std::string shownCode;
    Rows during;
    LockUser user;
    user.act = [&] (Tyx::IView* view) {
        ASSERT_NE (view, nullptr);
        EXPECT_TRUE (page->isLockDialogOpen ());
        EXPECT_EQ (value ("lockable"), 0);
        shownCode = text ("lockouttext");
        Tyx::IView* field = nullptr;
        // Finds the child view whose name attribute is "lockouttext", the code field the dialog
        // should focus.
        for (Tyx::int32 i = 0; i < view->getChildren ().count (); i++)
        {
            Tyx::Variant name;
            Tyx::IView* child = view->getChildren ().getAt (i);
            Tyx::String childName;
            if (child->getAttribute (name, Tyx::kAttrName) && name.toString (childName) && childName == Tyx::String ("lockouttext"))
                field = child;
        }
        ASSERT_NE (field, nullptr);
        // Ticks lockable with true as the second argument, the path that gives the code field
        // focus; focus is read straight after.
        param ("lockable").setValue (Tyx::Variant (Tyx::int64 (1)), true);
        focused = field->hasFocus ();
        setText ("lockouttext", Tyx::String ("10903"));
        // Applying while the dialog is open sends the lock record at once.
        select ("applylock", 1);
        // A second lockout while a dialog is open must not open another one.
        select ("lockout", 1);                              // the dialog is open: nothing more
        // Kept here because the log is read while the dialog is still open.
        during = rows ();
    };
    // The hook is installed only for this one selection and removed straight after.
    dialogs->setDialogHook (&user);
    clearLog ();
    select ("lockout", 1);
    dialogs->setDialogHook (nullptr);

    EXPECT_EQ (shownCode, "");
    EXPECT_TRUE (focused);
    EXPECT_EQ (during, (Rows {"set 134 1 0 -1 8 -1 2"}));
    // Exactly one dialog ran, as a view dialog; its style and flags are compared to the values the
    // page passes.
    ASSERT_EQ (dialogs->countDialogs (), 1);
    Tyx::DialogRecord record;
    ASSERT_TRUE (dialogs->getDialog (0, record));
    EXPECT_EQ (record.kind, Tyx::DialogRecord::kView);
    EXPECT_EQ (record.style, 66);
    EXPECT_EQ (record.flags, 0x40000);
    EXPECT_FALSE (page->isLockDialogOpen ());
    // Once the dialog closes, the code is cleared so no typed code remains.
    EXPECT_EQ (text ("lockouttext"), "");               // the code does not outlive the dialog

    // Unticking "lockable" clears a typed code at once.
    setText ("lockouttext", Tyx::String ("12345"));
    param ("lockable").setValue (Tyx::Variant (Tyx::int64 (0)), true);
    EXPECT_EQ (text ("lockouttext"), "");
}

TEST_F (SetupPageTest, WithoutTheLockFormNoDialogRuns)
{
    // Loads the setup theme with false, which leaves out the lock form this test runs without.
    loadSetupTheme (false);
    makePage ();
    select ("lockout", 1);
    EXPECT_EQ (dialogs->countDialogs (), 0);
    EXPECT_FALSE (page->isLockDialogOpen ());
    EXPECT_EQ (rows (), Rows ());
    // Ticking lockable with true has no dialog to focus in; the test only needs this call to
    // return.
    param ("lockable").setValue (Tyx::Variant (Tyx::int64 (1)), true);    // no dialog to focus in: nothing
}

//------------------------------------------------------------------------------------------------
// Settings
//------------------------------------------------------------------------------------------------

TEST_F (SetupPageTest, SetupPrefsSitBetweenTheMixersParamsAndTheSnapshotInTheirOrder)
{
    // Sets two page values with true before saving, so the file holds non-default settings.
    SetupMixer& mixer = makeSetupMixer ();
    mixer.page->findParameter ("meterdecaymenu")->setValue (Tyx::Variant (Tyx::int64 (2)), true);
    mixer.page->findParameter ("MixToSPDIFin")->setValue (Tyx::Variant (Tyx::int64 (1)), true);
    mixer.saveSettings ();
    Tyx::Url file;
    ASSERT_TRUE (mixer.getSettingsFile (file));
    char posix[1024] = {};
    ASSERT_TRUE (file.toPOSIXPath (posix, sizeof (posix)));

    // Runs a shell command and returns its output. A single trailing newline is dropped only when
    // the output has no '=', so counts and names compare bare, while attribute listings keep their
    // line breaks. A non-zero exit adds the prefix "(failed) ".
    auto run = [] (const std::string& command) {
        std::string output;
        FILE* pipe = ::popen (command.c_str (), "r");
        if (!pipe)
            return std::string ("(no pipe)");
        char buffer[512];
        while (std::fgets (buffer, sizeof (buffer), pipe))
            output += buffer;
        const int status = ::pclose (pipe);
        if (output.size () > 0 && output.back () == '\n' && output.find ('=') == std::string::npos)
            output.pop_back ();
        return status == 0 ? output : "(failed) " + output;
    };
    // The path is single-quoted for the shell.
    const std::string quoted = std::string ("'") + posix + "'";
    // xmllint prints nothing when the file is well-formed XML.
    EXPECT_EQ (run ("xmllint --noout " + quoted + " 2>&1"), "");
    // Six setup values are saved, in a fixed order, with the two values set above among them.
    EXPECT_EQ (run ("xmllint --xpath 'count(/document/SETUP_PREFS/PARAM)' " + quoted), "6");
    EXPECT_EQ (run ("xmllint --xpath '/document/SETUP_PREFS/PARAM/@name' " + quoted),
               " name=\"streamingmode\"\n name=\"meterdecaymenu\"\n name=\"MeterPostFader\"\n name=\"MeterPeakHold\"\n"
               " name=\"MixToSPDIFin\"\n name=\"MixToSPDIFout\"\n");
    EXPECT_EQ (run ("xmllint --xpath '/document/SETUP_PREFS/PARAM/@value' " + quoted),
               " value=\"0\"\n value=\"2\"\n value=\"0\"\n value=\"1\"\n value=\"1\"\n value=\"0\"\n");
    // The mixer's own PARAMs come first, the snapshot last.
    EXPECT_EQ (run ("xmllint --xpath 'count(/document/SETUP_PREFS/preceding-sibling::PARAM)' " + quoted),
               run ("xmllint --xpath 'count(/document/PARAM)' " + quoted));
    // Exactly one element follows, and it is the snapshot.
    EXPECT_EQ (run ("xmllint --xpath 'count(/document/SETUP_PREFS/following-sibling::*)' " + quoted), "1");
    EXPECT_EQ (run ("xmllint --xpath 'name(/document/SETUP_PREFS/following-sibling::*[1])' " + quoted),
               "ORVANTIX_SNAPSHOT");

    // A reload sends both mix switches even when equal, the streaming mode only when it differs.
    clearLog ();
    // The device still uses mode 1, matching the saved index 0, so no 123 is written; 155 and 156
    // are written although equal.
    mixer.loadSettings ();
    Rows setupSets;
    // Only records 155, 156 and 123 are kept, since the mixer's own reload writes other records
    // too.
    for (const std::string& row : sets ())
        if (row.rfind ("set 155", 0) == 0 || row.rfind ("set 156", 0) == 0 || row.rfind ("set 123", 0) == 0)
            setupSets.push_back (row);
    EXPECT_EQ (setupSets, (Rows {"set 155 1", "set 156 0"}));
    // Primes the device to report mode 2, so the saved index 0 now differs and the reload writes
    // 123 with mode 1.
    control ("answer 1001 123 02000000");                   // the device now uses mode 2
    clearLog ();
    mixer.loadSettings ();
    setupSets.clear ();
    for (const std::string& row : sets ())
        if (row.rfind ("set 155", 0) == 0 || row.rfind ("set 156", 0) == 0 || row.rfind ("set 123", 0) == 0)
            setupSets.push_back (row);
    // The streaming mode is written before the two mix switches.
    EXPECT_EQ (setupSets, (Rows {"set 123 1", "set 155 1", "set 156 0"}));
    control ("answer 1001 123 off");
}

TEST_F (SetupPageTest, LoadingAppliesEveryGroupAndPassesOverWhatIsNoValue)
{
    struct PrefsCase
    {
        const char* name;
        // Each inner list becomes one SETUP_PREFS group of name/value PARAMs, added to the
        // document in order.
        std::vector<std::vector<std::pair<const char*, const char*>>> groups;
        Rows sets;
    };
    // Values that are not numbers ("abc", "nan", "inf") write nothing. "9" is brought down to the
    // last index, 4, which writes mode 4. Two groups are both applied, in order. The lock
    // parameters and unknown names write nothing and open no dialog.
    const PrefsCase cases[] = {
        {"text is no number", {{{"streamingmode", "abc"}}}, {}},
        {"9 is brought into the range: index 4", {{{"streamingmode", "9"}}}, {"set 123 4"}},
        {"nan", {{{"streamingmode", "nan"}, {"MixToSPDIFin", "nan"}}}, {}},
        {"inf", {{{"MixToSPDIFout", "inf"}}}, {}},
        {"two groups, in order", {{{"MixToSPDIFin", "1"}}, {{"MixToSPDIFin", "0"}}}, {"set 155 1", "set 155 0"}},
        {"not persisted: no dialog, no code", {{{"lockout", "1"}, {"lockable", "1"}, {"applylock", "1"}}}, {}},
        {"an unknown name", {{{"volume", "1"}}}, {}},
    };
    makePage ();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Tyx::XmlNode root ("document");
        for (const auto& group : c.groups)
        {
            Tyx::XmlNode* prefs = root.addChildNode ("SETUP_PREFS");
            for (const auto& [name, text] : group)
            {
                Tyx::XmlNode* child = prefs->addChildNode ("PARAM");
                child->setAttribute ("name", name);
                child->setAttribute ("value", text);
            }
        }
        // Every case also gets a lower-case "setup_prefs" group whose PARAM has no value; no case
        // expects a write from it.
        root.addChildNode ("setup_prefs")->addChildNode ("PARAM")->setAttribute ("name", "MixToSPDIFout");
        clearLog ();
        page->loadParams (root);
        EXPECT_EQ (sets (), c.sets);
        EXPECT_EQ (dialogs->countDialogs (), 0);
        // Puts the device back at mode 1 through index 0, so each next case starts from the same
        // mode.
        select ("streamingmode", 0);        // back to the device's mode 1
    }
}

//------------------------------------------------------------------------------------------------
// Meter options
//------------------------------------------------------------------------------------------------

TEST_F (SetupPageTest, MeterOptionsFollowTheLatestPageUntilItGoes)
{
    // With no page alive, the meter options read their defaults: decay index 1, peak hold on,
    // post-fader off.
    EXPECT_EQ (Devices::getMeterDecayIndex (), 1);
    EXPECT_TRUE (Devices::isMeterPeakHold ());
    EXPECT_FALSE (Devices::isMeterPostFader ());

    auto first = Tyx::makeAuto<SetupComponent> (kSetupDevice);
    first->findParameter ("meterdecaymenu")->setValue (Tyx::Variant (Tyx::int64 (0)), true);
    EXPECT_EQ (Devices::getMeterDecayIndex (), 0);
    // A new page publishes its own values straight away, replacing what the first page had set.
    auto second = Tyx::makeAuto<SetupComponent> (kSetupDevice);
    EXPECT_EQ (Devices::getMeterDecayIndex (), 1);          // the latest page's own
    second->findParameter ("meterdecaymenu")->setValue (Tyx::Variant (Tyx::int64 (2)), true);
    second->findParameter ("MeterPeakHold")->setValue (Tyx::Variant (Tyx::int64 (0)), true);
    second->findParameter ("MeterPostFader")->setValue (Tyx::Variant (Tyx::int64 (1)), true);

    // Releasing a page that is not the latest leaves the latest page's values in place.
    first = nullptr;                                          // an earlier page's end keeps them
    EXPECT_EQ (Devices::getMeterDecayIndex (), 2);
    EXPECT_FALSE (Devices::isMeterPeakHold ());
    EXPECT_TRUE (Devices::isMeterPostFader ());

    // Releasing the latest page brings the defaults back.
    second = nullptr;                                         // the publisher's end: the defaults again
    EXPECT_EQ (Devices::getMeterDecayIndex (), 1);
    EXPECT_TRUE (Devices::isMeterPeakHold ());
    EXPECT_FALSE (Devices::isMeterPostFader ());
}

//------------------------------------------------------------------------------------------------
// Menu, commands and the mixer
//------------------------------------------------------------------------------------------------

/// A menu that keeps what is added to it: "title|category|name", "-" for a separator.
class SetupMenu : public Tyx::Testing::RecordingMenu
{
public:
    // Records each addition as "title|category|name", and a separator as "-", so a whole menu
    // compares as one vector.
    SetupMenu ()
    : RecordingMenu ([] (const Addition& added) { return added.separator ? std::string ("-") : added.title + "|" + added.category + "|" + added.name; })
    {
    }
};

TEST_F (SetupPageTest, TheActionsMenuOffersTheForcedFirmwareUpdate)
{
    makePage ();
    auto menu = Tyx::makeAuto<SetupMenu> ();
    // The actions menu parameter offers the menu extension interface, which adds the page's
    // entries to a menu.
    Tyx::UnknownPtr<Tyx::IMenuExtension> actions (&param ("actionsmenu"));
    ASSERT_TRUE (actions.get ());
    actions->extendMenu (static_cast<Tyx::IMenu*> (menu.get ()));
    // Exactly one entry is added, under the category "actionsmenu".
    EXPECT_EQ (menu->entries, (std::vector<std::string> {"Force firmware update|actionsmenu|Check Firmware"}));
    EXPECT_TRUE (page->checkCommandCategory (Tyx::CString ("setupactionsmenu")));
}

TEST_F (SetupPageTest, CheckFirmwareAsksTheMixersQuestion)
{
    SetupMixer& mixer = makeSetupMixer ();
    // Primes the simulator's upgrade answer, so a newer firmware is on offer for the question
    // below.
    control ("upgrade 1001 0 10");
    Tyx::CommandMsg command;
    command.category = Tyx::CString ("actionsmenu");
    command.name = Tyx::CString ("Check Firmware");
    // Counts the "upgrade" rows in the log, one for each upgrade sent to the device.
    auto upgrades = [this] {
        Tyx::int32 count = 0;
        for (const std::string& row : rows ())
            count += row == "upgrade";
        return count;
    };

    struct AnswerCase
    {
        const char* name;
        Tyx::int32 flags;
        Tyx::int32 answer;
        Tyx::int32 questions;
        Tyx::int32 upgrades;
    };
    // A check-only command asks nothing and upgrades nothing. A real command asks once; answer 0
    // sends no upgrade, and answer 1 sends one.
    const AnswerCase cases[] = {{"a query does nothing", Tyx::CommandMsg::kCheckOnly, 1, 0, 0},
                                {"no", 0, 0, 1, 0},
                                {"yes", 0, 1, 1, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ::GetAlertService ()->clearAlerts ();
        ::GetAlertService ()->queueAnswer (c.answer);
        clearLog ();
        command.flags = c.flags;
        EXPECT_TRUE (mixer.page->interpretCommand (command));
        Tyx::int32 questions = 0;
        for (const auto& [kind, shown] : alerts ())
            questions += shown.rfind ("There is new firmware available", 0) == 0;
        EXPECT_EQ (questions, c.questions);
        EXPECT_EQ (upgrades (), c.upgrades);
        ::GetAlertService ()->clearAlerts ();
    }

    // A page without a mixer answers the command and does nothing.
    makePage ();
    // Releases every mixer, so the page made just before has none to ask.
    mixers->releaseAll ();
    ::GetAlertService ()->clearAlerts ();
    clearLog ();
    command.flags = 0;
    // The command is still reported as handled, though nothing is shown or sent.
    EXPECT_TRUE (page->interpretCommand (command));
    EXPECT_TRUE (alerts ().empty ());
    EXPECT_EQ (upgrades (), 0);
}

TEST_F (SetupPageTest, CloseSetupTakesTheMixerBackFromThePage)
{
    SetupMixer& mixer = makeSetupMixer ();
    Tyx::IParameter* showTab = mixer.findParameter ("showTab");
    ASSERT_NE (showTab, nullptr);
    // Sets showTab to 3 with false as the second argument, so that setting it causes no writes of
    // its own.
    showTab->setValue (Tyx::Variant (Tyx::int64 (3)), false);
    clearLog ();
    mixer.page->findParameter ("closeSetup")->setValue (Tyx::Variant (Tyx::int64 (1)), true);
    // closeSetup sets the mixer's showTab back to 0, then resets itself to 0, and sends nothing to
    // the device.
    EXPECT_EQ (showTab->getValue ().asDouble (), 0.0);
    EXPECT_EQ (mixer.page->findParameter ("closeSetup")->getValue ().asDouble (), 0.0);
    EXPECT_EQ (rows (), Rows ());
}

//------------------------------------------------------------------------------------------------
// The interface mixers
//------------------------------------------------------------------------------------------------

TEST_F (SetupPageTest, TheInterfaceMixerMakesItsPageShowsItsViewAndKeepsItsSettings)
{
    connectOnce ();
    // connectOnce made this device's mixer; canCast checks it really is the interface mixer before
    // the static_cast result is used.
    auto* mixer = static_cast<YVMMixerComponent*> (mixers->findMixer (kSetupDevice));
    ASSERT_NE (mixer, nullptr);
    ASSERT_TRUE (mixer->canCast (YVMMixerComponent::metaClass));
    DeviceComponent* made = mixer->getSetupPage ();
    ASSERT_NE (made, nullptr);
    ASSERT_TRUE (made->canCast (SetupComponent::metaClass));
    EXPECT_EQ (made->getFormName (), Tyx::CString ("SetupOX8"));
    EXPECT_EQ (made->getAlternateFormName (), Tyx::CString ("SetupOX"));
    // The page is also found as the mixer's child component named "Setup".
    EXPECT_EQ (mixer->findChildComponent (Tyx::String ("Setup")), made);

    // "SETUPVIEW" is the page's form view, made once and handed out again.
    Tyx::AutoPtr<Tyx::IView> first = Tyx::adopt (mixer->createView ("SETUPVIEW", Tyx::Variant (), Tyx::Rect ()));
    // Both calls return the same view: the form view is made once and handed out again.
    Tyx::AutoPtr<Tyx::IView> again = Tyx::adopt (mixer->createView ("SETUPVIEW", Tyx::Variant (), Tyx::Rect ()));
    ASSERT_TRUE (first);
    EXPECT_EQ (first.get (), again.get ());

    // "closeSetup" takes the mixer back from the page.
    Tyx::IParameter* showTab = mixer->findParameter ("showTab");
    ASSERT_NE (showTab, nullptr);
    showTab->setValue (Tyx::Variant (Tyx::int64 (2)), true);
    made->findParameter ("closeSetup")->setValue (Tyx::Variant (Tyx::int64 (1)), true);
    EXPECT_EQ (showTab->getValue ().asDouble (), 0.0);

    // The page's settings travel in the mixer's file: a reload sends both mix switches again.
    made->findParameter ("MixToSPDIFout")->setValue (Tyx::Variant (Tyx::int64 (1)), true);
    Tyx::XmlNode root ("document");
    // The page's values are saved inside the mixer's document, under the SETUP_PREFS node found
    // next.
    mixer->saveParams (root);
    Tyx::XmlNode* prefs = MixerDocuments::firstChild (root, MixerDocuments::kSetupPrefs);
    ASSERT_NE (prefs, nullptr);
    clearLog ();
    mixer->loadParams (root);
    Rows mixSets;
    // The mix switches are written on reload even though they have not changed: 155 as 0 and 156
    // as the 1 set above.
    for (const std::string& row : sets ())
        if (row.rfind ("set 155", 0) == 0 || row.rfind ("set 156", 0) == 0)
            mixSets.push_back (row);
    EXPECT_EQ (mixSets, (Rows {"set 155 0", "set 156 1"}));
}

//------------------------------------------------------------------------------------------------
// The page's own views
//------------------------------------------------------------------------------------------------

/// The class of the program-drawn control behind a view: "none" without a view, "other" for a plain view.
std::string setupControlClass (Tyx::IView* view)
{
    // Returns "none" for a null view, "other" for a view with no user control, and the control's
    // class name otherwise.
    if (!view)
        return "none";
    Tyx::UnknownPtr<Tyx::IUserControlHost> host (view);
    auto* control = host ? Tyx::unknownCast<Tyx::UserControl> (host->getUserControl ()) : nullptr;
    // The const_cast is needed to call getClassName on the class returned by myClass.
    return control ? const_cast<Tyx::MetaClass&> (control->myClass ()).getClassName () : "other";
}

TEST_F (SetupPageTest, TheFormsBackgroundAndHoverGridAreThePagesControls)
{
    SetupComponent& made = makePage ();
    struct ViewCase
    {
        const char* name;
        std::string expected;
    };
    const Tyx::Rect size (5, 6, 45, 26);
    // Only the exact names "BACKGROUND" and "GridHoverView" give the page's controls; other
    // spellings, "SETUPVIEW" and an empty name give no view.
    for (const ViewCase& c : {ViewCase {"BACKGROUND", "BackgroundControl"}, ViewCase {"GridHoverView", "GridHoverControl"},
                              ViewCase {"background", "none"}, ViewCase {"GridHover", "none"}, ViewCase {"SETUPVIEW", "none"},
                              ViewCase {"", "none"}})
    {
        SCOPED_TRACE (c.name);
        Tyx::AutoPtr<Tyx::IView> view = Tyx::adopt (made.createView (c.name, Tyx::Variant (), size));
        EXPECT_EQ (setupControlClass (view), c.expected);
        if (view)
        {
            // A view that is made keeps the size it was asked for, here (5, 6, 45, 26).
            const Tyx::Rect shown = view->getSize ();
            EXPECT_EQ (std::vector<Tyx::int32> ({shown.left, shown.top, shown.right, shown.bottom}),
                       std::vector<Tyx::int32> ({5, 6, 45, 26}));
        }
    }

    // The page's form places both where its theme says, and the theme misses no view.
    made.setFormNames ("SetupOX8", "SetupOX");
    // The theme's report count is taken before the form is made; an unchanged count afterwards
    // means no view in the form went unmade.
    const Tyx::int32 reportsBefore = theme->countReports ();
    Tyx::AutoPtr<Tyx::IView> form = Tyx::adopt (made.createFormView ());
    ASSERT_TRUE (form);
    std::vector<std::string> placed;
    for (Tyx::int32 i = 0; i < form->getChildren ().count (); i++)
        if (const std::string kind = setupControlClass (form->getChildren ().getAt (i)); kind != "other")
            placed.push_back (kind);
    // The form holds exactly these two program-drawn controls, in this order.
    EXPECT_EQ (placed, (std::vector<std::string> {"BackgroundControl", "GridHoverControl"}));
    EXPECT_EQ (theme->countReports (), reportsBefore);
}

//------------------------------------------------------------------------------------------------
// A device without strips
//------------------------------------------------------------------------------------------------

TEST_F (SetupPageTest, AnInterfaceWithoutStripsStillGetsAWorkingPage)
{
    // The OX 8 whose device information reports no strip of any kind.
    DeviceInfoRecord info;
    std::strcpy (info.name, "Empty OX 8");
    // The device information is primed before connecting, so the mixer is built from this record
    // with no strips.
    info.modelCode = 258;
    std::strcpy (info.formSuffix, "OX8");
    std::strcpy (info.alternateSuffix, "OX");
    control ("answer 1001 117 " + answerBytes (info));
    connectOnce ();
    auto* mixer = static_cast<OrvantixComponent*> (mixers->findMixer (kSetupDevice));
    ASSERT_NE (mixer, nullptr);
    ASSERT_TRUE (mixer->canCast (OrvantixComponent::metaClass));
    EXPECT_EQ (mixer->getChannelList ().count (), 0);
    EXPECT_EQ (mixer->getDetailPage (), nullptr);
    EXPECT_EQ (mixer->getLibrary (), nullptr);
    ASSERT_NE (mixer->getSetupPage (), nullptr);
    ASSERT_TRUE (mixer->getSetupPage ()->canCast (SetupComponent::metaClass));
    // Shares the mixer's page with the fixture's page pointer, so the select, sets and param
    // helpers act on it.
    page.share (static_cast<SetupComponent*> (mixer->getSetupPage ()));

    // Without strips, the mixer makes neither of these views.
    for (const char* name : {"KESHCONTAINER", "BrowserFrame"})
    {
        SCOPED_TRACE (name);
        Tyx::AutoPtr<Tyx::IView> view = Tyx::adopt (mixer->createView (name, Tyx::Variant (), Tyx::Rect ()));
        EXPECT_FALSE (view);
    }
    Tyx::AutoPtr<Tyx::IView> setupView = Tyx::adopt (mixer->createView ("SETUPVIEW", Tyx::Variant (), Tyx::Rect ()));
    EXPECT_TRUE (setupView);

    // The mixer shows the page, and the page drives the device and hears its changes.
    mixer->findParameter ("showTab")->setValue (Tyx::Variant (Tyx::int64 (2)), true);
    // Showing tab 2 sets showKeshAreaView to 1 in the mixer.
    EXPECT_EQ (mixer->findParameter ("showKeshAreaView")->getValue ().asDouble (), 1.0);
    clearLog ();
    // Streaming index 2 writes mode 4, the same as on a mixer with strips.
    select ("streamingmode", 2);
    EXPECT_EQ (sets (), (Rows {"set 123 4"}));
    clearLog ();
    busChange (0x1);
    const Rows heard = rows ();
    // The page hears device changes, since a firmware change still reaches it and logs its read.
    EXPECT_NE (std::find (heard.begin (), heard.end (), "firmware"), heard.end ());

    // Its settings travel in the mixer's file as on any other interface.
    Tyx::XmlNode root ("document");
    mixer->saveParams (root);
    EXPECT_NE (MixerDocuments::firstChild (root, MixerDocuments::kSetupPrefs), nullptr);
    // The streaming mode is changed after saving, so the reload has to write the saved mode 4
    // back.
    page->findParameter ("streamingmode")->setValue (Tyx::Variant (Tyx::int64 (0)), true);
    clearLog ();
    mixer->loadParams (root);
    const Rows loaded = sets ();
    EXPECT_NE (std::find (loaded.begin (), loaded.end (), "set 123 4"), loaded.end ());
    // Turns off the canned device information primed at the start.
    control ("answer 1001 117 off");
}

} // namespace

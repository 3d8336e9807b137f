// TYX_THREADED_TEST: every manager runs each control command on the plug-in's own thread while the test's
// thread reads the device, and the race detector is to see that hand-over.

#include "SimulatorFixture.h"

#include <cstdio>
#include <cstring>

namespace Veltaron::Testing {

namespace {

using SimulatorFactory = SimulatorFixture;
using SimulatorSettings = SimulatorFixture;
using SimulatorLog = SimulatorFixture;
using SimulatorControls = SimulatorFixture;

// Formats an ID as the 16 lower-case, zero-padded hex digits that the log lines use, so 0xab
// becomes "00000000000000ab" and 1 becomes "0000000000000001"; the 17-byte buffer holds those
// digits plus the terminating null.
std::string hexID (uint64_t id)
{
    char text[17];
    std::snprintf (text, sizeof (text), "%016llx", static_cast<unsigned long long> (id));
    return text;
}

} // namespace

// Only the exact text "DeviceInterface/1.0.1" makes a manager: a null pointer, an empty string,
// another version, a trailing space, a change of case and a shorter version each leave the
// out-pointer null.
TEST_F (SimulatorFactory, RefusesEveryVersionTextButItsOwn)
{
    const char* refused[] = {nullptr, "", "DeviceInterface/1.0.0", "DeviceInterface/1.0.1 ", "deviceinterface/1.0.1",
                             "DeviceInterface/1.0"};
    for (const char* version : refused)
    {
        SCOPED_TRACE (version ? version : "(null)");
        IDeviceManager* made = nullptr;
        factory (&made, version);
        EXPECT_EQ (made, nullptr);
    }
    IDeviceManager* made = nullptr;
    EXPECT_EQ (factory (&made, "DeviceInterface/1.0.1"), kStatusOk);
    ASSERT_NE (made, nullptr);
    // This manager is held in a local and not in the fixture's member, so TearDown's
    // releaseManager would not release it.
    made->release ();
}

// Each case sets VELTARON_SIM_DEVICES and makes a fresh manager, because the list is read when the
// manager is made; an expected ID of 0 leaves the value unchecked, but a chosen ID still has to be
// unique and to agree with every lookup.
TEST_F (SimulatorSettings, DeviceListTakesModelsAndOptionalHexIDsAndSkipsWhatItCannotRead)
{
    struct DeviceCase
    {
        const char* name;
        const char* setting;
        std::vector<int32_t> models;
        std::vector<uint64_t> ids;      // 0: whatever the simulator chose
    };
    // A malformed entry drops the whole device, model included, so "256:xyz,260:0x10" leaves only
    // the 260, whose ID is read as hex with an optional 0x; in the zero-ID case no device is left,
    // so the count is 0 and the inner loop never runs.
    const DeviceCase cases[] = {
        {"unset means one OX 2", nullptr, {256}, {0}},
        {"blank means one OX 2", " , ", {256}, {0}},
        {"two with an ID", "257,258:ABCDEF01", {257, 258}, {0, 0xABCDEF01}},
        {"white space separates too", "256 261", {256, 261}, {0, 0}},
        {"a word is skipped", "oxen,259", {259}, {0}},
        {"a bad ID is skipped", "256:xyz,260:0x10", {260}, {0x10}},
        {"a repeated ID is skipped", "256:5,257:5", {256}, {5}},
        {"a zero ID is skipped", "256:0", {}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setVariable ("VELTARON_SIM_DEVICES", c.setting ? std::optional<std::string> (c.setting) : std::nullopt);
        ASSERT_NE (makeManager (), nullptr);
        ASSERT_EQ (manager->countDevices (), static_cast<int32_t> (c.models.size ()));
        std::vector<uint64_t> seen;
        for (int32_t i = 0; i < manager->countDevices (); i++)
        {
            IDevice* device = manager->getDeviceAt (i);
            EXPECT_EQ (device->getDeviceType (), c.models[static_cast<size_t> (i)]);
            uint64_t id = device->getDeviceID ();
            if (c.ids[static_cast<size_t> (i)] != 0)
            {
                EXPECT_EQ (id, c.ids[static_cast<size_t> (i)]);
            }
            // Whether the ID is given or chosen, its upper 32 bits must never equal
            // kDSPCheckExemptHigh.
            EXPECT_NE (id >> 32, kDSPCheckExemptHigh);
            // The index, the ID and the device pointer must lead to one another through all three
            // of the manager's lookups.
            EXPECT_EQ (manager->getDeviceID (i), id);
            EXPECT_EQ (manager->getDevice (id), device);
            for (uint64_t other : seen)
                EXPECT_NE (other, id);
            seen.push_back (id);
        }
        // An index one past the end, a negative index and an unknown ID answer null or 0 and do
        // not fail.
        EXPECT_EQ (manager->getDeviceAt (manager->countDevices ()), nullptr);
        EXPECT_EQ (manager->getDeviceAt (-1), nullptr);
        EXPECT_EQ (manager->getDeviceID (manager->countDevices ()), 0u);
        EXPECT_EQ (manager->getDevice (0x1234567), nullptr);
    }
}

TEST_F (SimulatorSettings, OpenAnswersTheConfiguredStatus)
{
    struct OpenCase
    {
        const char* setting;
        int32_t status;
    };
    // The setting counts only when the whole text is an integer: "-985x" with trailing text and an
    // empty string both fall back to 0, the same as leaving it unset.
    const OpenCase cases[] = {{nullptr, 0}, {"-983", -983}, {"0", 0}, {"-985x", 0}, {"", 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.setting ? c.setting : "(unset)");
        setVariable ("VELTARON_SIM_OPEN_STATUS", c.setting ? std::optional<std::string> (c.setting) : std::nullopt);
        ASSERT_NE (makeManager (), nullptr);
        EXPECT_EQ (manager->open (), c.status);
    }
}

TEST_F (SimulatorLog, WritesOneLinePerGetSetResetAndUpgrade)
{
    // The ID is fixed at 0xab so that whole log lines can be compared; "upgrade ab 0 0" names the
    // device by its hex ID and sets the next upgrade to answer 0 with no delay, which gives the
    // upgrade line a known last field.
    setVariable ("VELTARON_SIM_DEVICES", "256:00000000000000ab");
    IDevice* device = firstDevice ();
    ASSERT_NE (device, nullptr);
    ASSERT_EQ (control ("upgrade ab 0 0"), kStatusOk);

    SampleRateRecord rate;
    get (device, rate);
    MeterBlockRecord meters;
    get (device, meters);                               // read every tick: not logged
    ValueRecord bracket = makeValueRecord (kRecordUpdateBracket, 1);
    set (device, bracket);
    ValueRecord unknown = makeValueRecord (999);
    get (device, unknown);
    device->reset ();
    device->upgradeFirmware (nullptr, 102);
    ValueRecord host = makeValueRecord (kRecordHostInControl);
    manager->getProperty (&host, sizeof (host));

    // The lines follow call order, and the first comes from the sample-rate get. Gets log the
    // record id and the status, sets log the id, the size and the record's bytes in hex, and
    // upgrades log the image and the status. The unknown record 999 logs the status it was refused
    // with, and the manager's own get logs an ID of zero.
    std::vector<std::string> expected = {
        "get 00000000000000ab 128 0",
        "set 00000000000000ab 129 8 8100000001000000",
        "get 00000000000000ab 999 -989",
        "reset 00000000000000ab",
        "upgrade 00000000000000ab 102 0",
        "get 0000000000000000 139 0",
    };
    EXPECT_EQ (logLines (), expected);
}

// Each strip is set three times with an unchanged record but logged only once. Changing one
// coefficient of the left strip logs it again, and the repeat right after does not, which makes
// three lines in all.
TEST_F (SimulatorLog, LogsTheEQRecordOfAStripOnlyWhenItChanges)
{
    IDevice* device = firstDevice ();
    ASSERT_NE (device, nullptr);
    EQCoefficientsRecord left;
    left.channelType = kChannelAnalogIn;
    EQCoefficientsRecord right = left;
    right.number = 1;
    for (int tick = 0; tick < 3; tick++)
    {
        set (device, left);
        set (device, right);
    }
    left.bands[0].b0 = 1.0f;
    set (device, left);
    set (device, left);

    std::vector<std::string> lines = logLines ();
    ASSERT_EQ (lines.size (), 3u);
    // Record 150 at its 222-byte size; rfind with position 0 checks only the prefix, because the
    // rest of the line is the record's hex bytes.
    const std::string prefix = "set " + hexID (device->getDeviceID ()) + " 150 222 ";
    EXPECT_EQ (lines[0].rfind (prefix, 0), 0u) << lines[0];
    EXPECT_EQ (lines[1].rfind (prefix, 0), 0u) << lines[1];
    // The second line differs from the first by its strip number, and the third differs by the
    // changed coefficient.
    EXPECT_NE (lines[1], lines[0]);
    EXPECT_NE (lines[2], lines[0]);
}

// "1" and "2" name devices by ID and "#1" names one by index, so "meter #1 all 1" reaches the
// second device; a meter command takes a triple number and three values, or "all" and one level.
TEST_F (SimulatorControls, ChangeWhatTheDeviceAnswers)
{
    setVariable ("VELTARON_SIM_DEVICES", "256:1,257:2");
    ASSERT_NE (makeManager (), nullptr);
    IDevice* first = manager->getDevice (1);
    IDevice* second = manager->getDevice (2);

    ASSERT_EQ (control ("meter 1 18 0.5 0.25 0.125"), kStatusOk);
    ASSERT_EQ (control ("meter #1 all 1"), kStatusOk);
    MeterBlockRecord meters;
    ASSERT_EQ (get (first, meters), kStatusOk);
    EXPECT_EQ (meters.triples[18].level, 0.5f);
    EXPECT_EQ (meters.triples[18].gateReduction, 0.25f);
    EXPECT_EQ (meters.triples[18].compReduction, 0.125f);
    // The neighbouring triple staying at 0 shows that only the named triple changed.
    EXPECT_EQ (meters.triples[17].level, 0.0f);
    ASSERT_EQ (get (second, meters), kStatusOk);
    EXPECT_EQ (meters.triples[0].level, 1.0f);
    // "all" covers the triples from 0 through 47.
    EXPECT_EQ (meters.triples[47].level, 1.0f);

    // A forced status answers without writing, for gets and sets alike, until it is taken back.
    ASSERT_EQ (control ("status 1 128 -980 set"), kStatusOk);
    ASSERT_EQ (control ("status 1 0x1006 -989 get"), kStatusOk);
    SampleRateRecord rate;
    rate.rate = 44100;
    // The forced -980 on record 128 for sets is expected back as kStatusSoundDeviceInUse. The get
    // that follows still reads the default 48000, because the refused set wrote nothing and the
    // forced status applies only to sets.
    EXPECT_EQ (set (first, rate), kStatusSoundDeviceInUse);
    SampleRateRecord readRate;
    EXPECT_EQ (get (first, readRate), kStatusOk);
    EXPECT_EQ (readRate.rate, 48000.0f);
    DSPEngineCheckRecord check;
    EXPECT_EQ (get (first, check), kStatusNotSupported);
    // A forced get status leaves the caller's record unwritten, so the answer keeps its initial 0.
    EXPECT_EQ (check.answer, 0);
    // A forced status of 0 takes the earlier one back.
    ASSERT_EQ (control ("status 1 128 0"), kStatusOk);
    EXPECT_EQ (set (first, rate), kStatusOk);

    ASSERT_EQ (control ("dsp 2 122"), kStatusOk);
    ASSERT_EQ (get (second, check), kStatusOk);
    EXPECT_EQ (check.answer, 122);

    ASSERT_EQ (control ("firmware 2 invalid"), kStatusOk);
    // The firmware command changes only the device it names.
    EXPECT_TRUE (first->isFirmwareValid ());
    EXPECT_FALSE (second->isFirmwareValid ());

    ASSERT_EQ (control ("host 1"), kStatusOk);
    ValueRecord host = makeValueRecord (kRecordHostInControl);
    ASSERT_EQ (manager->getProperty (&host, sizeof (host)), kStatusOk);
    EXPECT_EQ (host.value, 1);
    // The manager takes a forced status only for record 139, the record its host-in-control get
    // logs under. It then answers kStatusFailed and leaves the value at its initial 0.
    ASSERT_EQ (control ("status manager 139 -1"), kStatusOk);
    ValueRecord refused = makeValueRecord (kRecordHostInControl);
    EXPECT_EQ (manager->getProperty (&refused, sizeof (refused)), kStatusFailed);
    EXPECT_EQ (refused.value, 0);
}

TEST_F (SimulatorControls, GetsAnswerGivenBytesPerDirectionAndTheFirmwareVersionIsLogged)
{
    setVariable ("VELTARON_SIM_DEVICES", "258:1");
    ASSERT_NE (makeManager (), nullptr);
    IDevice* device = manager->getDevice (1);

    // Bytes from offset 4: the count 11 and an entry id 7 for the inputs' list only.
    ASSERT_EQ (control ("answer 1 122 in 010000000b00000007000000"), kStatusOk);
    // The input answer has an empty first name where the simulator's own list has names, so the
    // given bytes replace that answer rather than merging into the list; the output direction,
    // which is not named, still gets the ordinary list.
    DigitalModeListRecord input;
    input.direction = 1;
    ASSERT_EQ (get (device, input), kStatusOk);
    EXPECT_EQ (input.count, 11);
    EXPECT_EQ (input.entries[0].modeID, 7);
    EXPECT_EQ (input.entries[0].name[0], 0);
    DigitalModeListRecord output;
    ASSERT_EQ (get (device, output), kStatusOk);
    EXPECT_NE (output.count, 11);
    EXPECT_NE (output.entries[0].name[0], 0);

    // Without a direction every get of the record is answered; a forced status still comes first; off ends it.
    ASSERT_EQ (control ("answer 1 123 10000000"), kStatusOk);
    ValueRecord mode = makeValueRecord (kRecordStreamingMode);
    ASSERT_EQ (get (device, mode), kStatusOk);
    EXPECT_EQ (mode.value, 16);
    ASSERT_EQ (control ("status 1 123 -1 get"), kStatusOk);
    // A forced status comes before a configured answer for the same record.
    EXPECT_EQ (get (device, mode), kStatusFailed);
    ASSERT_EQ (control ("status 1 123 0"), kStatusOk);
    ASSERT_EQ (control ("answer 1 123 off"), kStatusOk);
    ASSERT_EQ (get (device, mode), kStatusOk);
    // Once the answer is taken off, the get returns the device's kept streaming mode, which is 1
    // here.
    EXPECT_EQ (mode.value, 1);
    ASSERT_EQ (control ("answer 1 122 in off"), kStatusOk);
    ASSERT_EQ (get (device, input), kStatusOk);
    // "in off" ends only the answer for the input direction of record 122.
    EXPECT_NE (input.count, 11);

    uint32_t version = 0;
    EXPECT_EQ (device->getFirmwareVersion (version, 1), kStatusOk);
    // Image 1 starts at version 0x0105 until "firmware 1 version" replaces it.
    EXPECT_EQ (version, 0x0105u);
    ASSERT_EQ (control ("firmware 1 version 0x0200"), kStatusOk);
    EXPECT_EQ (device->getFirmwareVersion (version, 1), kStatusOk);
    EXPECT_EQ (version, 0x0200u);
    uint32_t untouched = 9;
    // Image 2 is not supported, and the out-argument keeps its earlier value.
    EXPECT_EQ (device->getFirmwareVersion (untouched, 2), kStatusNotSupported);
    EXPECT_EQ (untouched, 9u);
    std::vector<std::string> firmware;
    for (const std::string& line : logLines ())
        if (line.rfind ("firmware ", 0) == 0)
            firmware.push_back (line);
    const std::string id = hexID (1);
    // Each version query logs the image, the status and the version in decimal, so 0x0105 shows as
    // 261 and 0x0200 as 512; the refused query for image 2 logs -989 with version 0.
    EXPECT_EQ (firmware, (std::vector<std::string> {"firmware " + id + " 1 0 261", "firmware " + id + " 1 0 512",
                                                    "firmware " + id + " 2 -989 0"}));
}

TEST_F (SimulatorControls, MalformedCommandsAreRefusedAndChangeNothing)
{
    ASSERT_NE (firstDevice (), nullptr);
    // Each command is refused for a different reason: triple 48 is past the last triple, 47; "1 2"
    // gives two values instead of one or three; a status has no value or names an unknown
    // direction; an upgrade time is negative or followed by a stray word; an answer has odd or
    // non-hex digits, a direction on record 123, "both", or an unknown record.
    const char* commands[] = {"jump", "changed", "changed lots", "connect", "connect 99", "meter #0 48 1",
                              "meter #0 0 loud", "meter #0 0 1 2", "status #0 128", "status #0 128 -1 both",
                              "upgrade #0 0 -5", "upgrade #0 0 10 elsewhere", "firmware #0 fine", "dsp #0",
                              "host", "status manager 128 -1", "answer #0 123 1", "answer #0 123 zz",
                              "answer #0 123 in 01", "answer #0 122 both 01", "answer #0 99 01",
                              "firmware #0 version -1", "firmware #0 version", "#9 connect"};
    // "#9 connect" is the only command that starts with '#', and it is the only one expected to be
    // accepted.
    for (const char* command : commands)
        EXPECT_EQ (control (command), command[0] == '#' ? kStatusOk : kStatusFailed) << command;
    // A null manager or a null command is refused before anything is parsed.
    EXPECT_EQ (controlFunction (nullptr, "changed 1"), kStatusFailed);
    EXPECT_EQ (controlFunction (manager, nullptr), kStatusFailed);
    MeterBlockRecord meters;
    ASSERT_EQ (get (firstDevice (), meters), kStatusOk);
    // Meter 0 still reading 0 shows that none of the refused meter commands changed the device.
    EXPECT_EQ (meters.triples[0].level, 0.0f);
}

TEST_F (SimulatorControls, UpgradeReportsProgressOverTheSetTimeAndAnswersTheSetStatus)
{
    // ProgressFunction is a plain function pointer, so the captureless lambda records into
    // statics, which are cleared so that a repeated run starts empty.
    static std::vector<double> fractions;
    static std::vector<std::string> texts;
    static int32_t sleeps;
    fractions.clear ();
    texts.clear ();
    sleeps = 0;
    ProgressFunction progress = [] (const char* text, int32_t sleep, double fraction) {
        fractions.push_back (fraction);
        if (text)
            texts.push_back (text);
        sleeps += sleep;
    };

    IDevice* device = firstDevice ();
    ASSERT_NE (device, nullptr);
    ASSERT_EQ (control ("firmware #0 invalid"), kStatusOk);
    // The firmware is marked invalid first, so the test can see the upgrade make it valid again.
    // "-988 200" makes the next upgrade take 200 ms and answer -988, which is expected as
    // kStatusPowerCycle.
    ASSERT_EQ (control ("upgrade #0 -988 200"), kStatusOk);
    uint32_t version = 0;
    ASSERT_EQ (device->getFirmwareVersion (version, 1), kStatusOk);
    const uint32_t before = version;

    auto start = std::chrono::steady_clock::now ();
    EXPECT_EQ (device->upgradeFirmware (progress, 102), kStatusPowerCycle);
    auto took = std::chrono::steady_clock::now () - start;
    EXPECT_GE (took, std::chrono::milliseconds (200));
    ASSERT_GE (fractions.size (), 3u);
    EXPECT_EQ (fractions.front (), 0.0);
    EXPECT_EQ (fractions.back (), 1.0);
    for (size_t i = 1; i < fractions.size (); i++)
        EXPECT_GT (fractions[i], fractions[i - 1]);
    EXPECT_GE (texts.size (), 2u);
    // The wall time is at least 200 ms, and the sleep arguments handed to the progress function
    // add up to exactly those 200 ms; the fractions start at 0, end at 1 and strictly increase in
    // between.
    EXPECT_EQ (sleeps, 200);
    EXPECT_TRUE (device->isFirmwareValid ());
    ASSERT_EQ (device->getFirmwareVersion (version, 1), kStatusOk);
    // An upgrade that answers the power-cycle status counts as success: the firmware becomes valid
    // and image 1's version goes up.
    EXPECT_GT (version, before);

    // A failed upgrade leaves the firmware as the device had it; an image the device has not is refused.
    ASSERT_EQ (control ("firmware #0 invalid"), kStatusOk);
    ASSERT_EQ (control ("upgrade #0 -5 0"), kStatusOk);
    // A configured status of -5 is returned as it is, and the firmware stays invalid.
    EXPECT_EQ (device->upgradeFirmware (nullptr, 102), -5);
    EXPECT_FALSE (device->isFirmwareValid ());
    // Image 7 is not one the device has, so the upgrade answers kStatusFailed.
    EXPECT_EQ (device->upgradeFirmware (nullptr, 7), kStatusFailed);
    EXPECT_EQ (device->getFirmwareVersion (version, 2), kStatusNotSupported);
}

} // namespace Veltaron::Testing

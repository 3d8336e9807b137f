/*
 * Checks the records that simulated devices answer through the fixture's get and set helpers:
 * strip counts and names for each model, the strip and effects parameter catalogues, values kept
 * across gets and reset, values refused with the old ones kept, the size at which each record is
 * answered, and the single record the manager itself answers. Each test makes its manager from
 * VELTARON_SIM_DEVICES, or uses the fixture's first device when the variable is left unset.
 * Refused calls are checked to leave the caller's bytes exactly as they were.
 */
#include "Records.h"
#include "SimulatorFixture.h"

#include <cstring>
#include <iterator>
#include <set>

namespace Veltaron::Testing {

namespace {

using SimulatorRecords = SimulatorFixture;

// Reads a fixed-size char field that need not end in a null: the length stops at the first null or
// at size, so "FX B" followed by nulls gives "FX B", and 64 non-null bytes with size 64 give all
// 64.
std::string text (const char* field, uint32_t size)
{
    uint32_t length = 0;
    while (length < size && field[length])
        length++;
    return std::string (field, length);
}

} // namespace

TEST_F (SimulatorRecords, EveryModelReportsCountsThatAgreeWithTheStripOrder)
{
    // Besides 256 through 261, models 16 and 999 are made too, and each reports its own number as
    // both device type and model code.
    const int32_t models[] = {256, 257, 258, 259, 260, 261, 16, 999};
    for (int32_t model : models)
    {
        SCOPED_TRACE (model);
        setVariable ("VELTARON_SIM_DEVICES", std::to_string (model));
        ASSERT_NE (makeManager (), nullptr);
        IDevice* device = manager->getDeviceAt (0);
        ASSERT_NE (device, nullptr);
        EXPECT_EQ (device->getDeviceType (), model);

        DeviceInfoRecord info;
        ASSERT_EQ (get (device, info), kStatusOk);
        const int32_t A = info.analogInputs, S = info.spdifInputs, D = info.adatInputs;
        const int32_t F = info.effectsUnitCount, O = info.outputCount;
        EXPECT_EQ (info.id, kRecordDeviceInfo);
        EXPECT_EQ (info.modelCode, model);
        // Analog inputs count twice because each also has a computer-return strip, and O already
        // includes the main strip. For example, A=4, S=2, D=0, F=1, O=3 gives 8+2+0+1+3 = 14
        // strips, 10 of them before the returns.
        EXPECT_EQ (info.totalStrips, 2 * A + S + D + F + O);
        EXPECT_EQ (info.stripsBeforeReturns, 2 * A + S + D);
        EXPECT_EQ (info.sceneStrips, info.totalStrips);
        EXPECT_FALSE (text (info.name, 64).empty ());
        EXPECT_FALSE (text (info.formSuffix, 64).empty ());
        EXPECT_FALSE (text (info.alternateSuffix, 64).empty ());
        // What the meter block and the remote meter message have room for.
        EXPECT_LE (A + S + D, 18);
        EXPECT_LE (A, 8);
        EXPECT_LE (F, 2);
        EXPECT_GE (O, 1);
        EXPECT_LE (O, 9);

        // Every strip the program makes, in its order, has a name; one more of each type has none.
        struct TypeCount
        {
            int32_t type;
            int32_t count;
        };
        // The order is the order in which the program makes strips; outputs are O-1 because the
        // main strip is listed on its own.
        const TypeCount strips[] = {{kChannelAnalogIn, A}, {kChannelSpdifIn, S}, {kChannelAdatIn, D},
                                    {kChannelComputerReturn, A}, {kChannelEffectsReturn, F},
                                    {kChannelOutput, O - 1}, {kChannelMain, 1}};
        std::set<std::string> names;
        for (const auto& [type, count] : strips)
        {
            // n runs up to count inclusive, so the number one past each type's last strip must be
            // refused.
            for (int32_t n = 0; n <= count; n++)
            {
                ChannelNameRecord name;
                name.number = n;
                name.channelType = type;
                int32_t status = get (device, name);
                if (n < count)
                {
                    EXPECT_EQ (status, kStatusOk) << type << "/" << n;
                    // Names must be unique across all strip types, which lets the size of the set
                    // be compared with totalStrips.
                    EXPECT_TRUE (names.insert (text (name.name, 256)).second) << text (name.name, 256);
                }
                else
                    EXPECT_NE (status, kStatusOk) << type << "/" << n;
            }
        }
        EXPECT_EQ (static_cast<int32_t> (names.size ()), info.totalStrips);
        // The second effects return is only checked on models with two units.
        if (F == 2)
        {
            ChannelNameRecord fxB;
            fxB.number = 1;
            fxB.channelType = kChannelEffectsReturn;
            ASSERT_EQ (get (device, fxB), kStatusOk);
            EXPECT_STREQ (fxB.name, "FX B");     // the strip that shows effects unit B's panel
        }
    }
}

// Walks the strip catalogue from index 0 until the first refusal; the limit of 200 stops a walk
// that never ends.
TEST_F (SimulatorRecords, StripCatalogueWalkEndsAfterIdsZeroToEighty)
{
    IDevice* device = firstDevice ();
    ASSERT_NE (device, nullptr);
    std::set<std::string> names;
    int32_t index = 0;
    for (;; index++)
    {
        ParamCatalogRecord entry;
        entry.index = index;
        entry.catalogClass = kCatalogChannelStrip;
        ParamCatalogRecord before = entry;
        if (get (device, entry) != kStatusOk)
        {
            // A refused entry must match its untouched copy byte for byte.
            EXPECT_EQ (std::memcmp (&entry, &before, sizeof (entry)), 0) << "a refused entry was written";
            break;
        }
        ASSERT_LT (index, 200) << "the walk does not end";
        // Catalogue entries are numbered densely, with each parameter's id equal to its index.
        EXPECT_EQ (entry.paramID, index);
        char name[256];
        ASSERT_GT (copyCatalogName (entry, name, sizeof (name)), 0u);
        EXPECT_TRUE (names.insert (name).second) << name;
        // Every entry has to be present on at least one kind of strip.
        EXPECT_TRUE (entry.onInputs || entry.onOutputs || entry.onComputerReturns || entry.onEffectsReturns || entry.onMain);

        ParamInfoRecord info;
        info.index = index;
        ASSERT_EQ (get (device, info), kStatusOk);
        // The maximum must be positive, and the initial value must lie between 0 and that maximum.
        EXPECT_GT (info.maximum, 0.0f) << name;
        EXPECT_GE (info.initialValue, 0.0f) << name;
        EXPECT_LE (info.initialValue, info.maximum) << name;
    }
    // The walk stops at index 81, so the catalogue holds ids 0 through 80.
    EXPECT_EQ (index, 81);
    EXPECT_TRUE (names.count ("level") && names.count ("hpOn") && names.count ("link"));

    // The link logic asks by id up to 81; the id past the catalogue is no linkable parameter.
    ParamInfoRecord past;
    past.index = 81;
    EXPECT_NE (get (device, past), kStatusOk);
    // The refused query leaves stereoLinkable at its starting 0, so the link logic sees id 81 as
    // not linkable.
    EXPECT_EQ (past.stereoLinkable, 0);

    struct LinkCase
    {
        int32_t id;
        bool linkable;
    };
    // Linkability varies from id to id, so it is checked at both ends of the catalogue and at ids
    // in between.
    const LinkCase links[] = {{0, false}, {1, false}, {4, true}, {21, true}, {52, true}, {54, false}, {80, true}};
    for (const auto& c : links)
    {
        ParamInfoRecord info;
        info.index = c.id;
        ASSERT_EQ (get (device, info), kStatusOk);
        EXPECT_EQ (info.stereoLinkable != 0, c.linkable) << c.id;
    }
}

TEST_F (SimulatorRecords, PresenceBytesPutTheBusSwitchesOnEffectsReturnsButNotOnOutputs)
{
    IDevice* device = firstDevice ();
    ASSERT_NE (device, nullptr);
    ParamCatalogRecord entry;
    entry.index = 55;                   // "as1": routes an effects return to the main output
    entry.catalogClass = kCatalogChannelStrip;
    ASSERT_EQ (get (device, entry), kStatusOk);
    EXPECT_TRUE (isPresentOn (entry, kChannelEffectsReturn));
    EXPECT_TRUE (isPresentOn (entry, kChannelAnalogIn));
    // The same parameter is refused when it is set on an output strip.
    EXPECT_FALSE (isPresentOn (entry, kChannelOutput));
    EXPECT_FALSE (isPresentOn (entry, kChannelMain));
}

// Model 256 has effects units and model 259 has none. The 15 names must come in this order, with
// each id equal to its index, and the index limit stops a walk that would run past the 15.
TEST_F (SimulatorRecords, EffectsCatalogueHasTheFifteenNamesOnlyWhereThereAreUnits)
{
    const char* expected[] = {"fxenabled", "fxtype", "fxrevroomsize", "fxrevdamping", "fxrevwidth",
                              "fxrevpredelay", "fxdelaytime", "fxdelaytimel", "fxdelayfeedback",
                              "fxdelayfeedbackl", "fxdelayfeedbackr", "fxdelaydamping", "fxdelaytimer",
                              "fxdelaydampingl", "fxdelaydampingr"};
    setVariable ("VELTARON_SIM_DEVICES", "256 259");
    ASSERT_NE (makeManager (), nullptr);
    IDevice* withUnits = manager->getDeviceAt (0);
    IDevice* withoutUnits = manager->getDeviceAt (1);

    int32_t index = 0;
    for (;; index++)
    {
        ParamCatalogRecord entry;
        entry.index = index;
        entry.catalogClass = kCatalogEffectsUnit;
        if (get (withUnits, entry) != kStatusOk)
            break;
        ASSERT_LT (index, 15);
        char name[256];
        copyCatalogName (entry, name, sizeof (name));
        EXPECT_STREQ (name, expected[index]);
        EXPECT_EQ (entry.paramID, index);
    }
    EXPECT_EQ (index, 15);

    ParamCatalogRecord entry;
    entry.catalogClass = kCatalogEffectsUnit;
    // A model without units refuses even entry 0 of the effects catalogue.
    EXPECT_NE (get (withoutUnits, entry), kStatusOk);
    entry.catalogClass = 101;           // no such catalogue
    EXPECT_NE (get (withUnits, entry), kStatusOk);
}

// Model 258, which has ADAT inputs, so ADAT strip 1 and clock source 3 are among the things it
// offers.
TEST_F (SimulatorRecords, KeepsWhatIsSetAndAnswersItLater)
{
    setVariable ("VELTARON_SIM_DEVICES", "258");
    IDevice* device = firstDevice ();
    ASSERT_NE (device, nullptr);

    ValueRecord mode = makeValueRecord (kRecordStreamingMode, 4);
    ValueRecord buffer = makeValueRecord (kRecordBufferSize, 512);
    SampleRateRecord rate;
    rate.rate = 96000;
    ClockSourceRecord clock;
    clock.clockID = 3;
    DigitalModeRecord digital;
    digital.direction = 1;
    digital.modeID = 2;
    DeviceNameRecord name;
    writeText (name.name, "Studio");
    ChannelParamRecord value;
    value.number = 1;
    value.channelType = kChannelAdatIn;
    value.paramID = 21;
    value.value = 0.25f;
    EffectsParamRecord effect;
    effect.unit = 1;
    effect.paramID = 5;
    effect.value = 0.5f;
    // Every set runs before allOk looks at the statuses, and a failure names the first record
    // refused, counted from 1.
    ASSERT_TRUE (setAll (device, mode, buffer, rate, clock, digital, name, value, effect,
                         makeValueRecord (kRecordDSPMixer, 1)));

    ValueRecord readMode = makeValueRecord (kRecordStreamingMode);
    ValueRecord readBuffer = makeValueRecord (kRecordBufferSize);
    ValueRecord readMixer = makeValueRecord (kRecordDSPMixer);
    SampleRateRecord readRate;
    ClockSourceRecord readClock;
    DigitalModeRecord readDigital;
    readDigital.direction = 1;
    DigitalModeRecord readOther;
    readOther.direction = 0;
    DeviceInfoRecord info;
    ChannelParamRecord readValue = value;
    readValue.value = 0;
    EffectsParamRecord readEffect = effect;
    readEffect.value = 0;
    // Reads with direction 1 and with direction 0 show that each digital direction keeps its own
    // mode.
    ASSERT_TRUE (getAll (device, readMode, readBuffer, readMixer, readRate, readClock, readDigital, readOther, info,
                         readValue, readEffect));
    EXPECT_EQ (readMode.value, 4);
    EXPECT_EQ (readBuffer.value, 512);
    EXPECT_EQ (readMixer.value, 1);
    EXPECT_EQ (readRate.rate, 96000.0f);
    EXPECT_EQ (readClock.clockID, 3);
    EXPECT_STREQ (readClock.name, "ADAT");      // the list's name, whatever the setter wrote
    EXPECT_EQ (readDigital.modeID, 2);
    EXPECT_EQ (readOther.modeID, 1);            // the other direction keeps its own mode
    EXPECT_STREQ (info.name, "Studio");
    EXPECT_STREQ (device->getName (), "Studio");  // the kept name, not the model's
    EXPECT_EQ (readValue.value, 0.25f);
    EXPECT_EQ (readEffect.value, 0.5f);

    // The mixer's state goes back to the device's defaults on reset; the device's settings stay.
    device->reset ();
    // After reset, parameter 21 on ADAT strip 1 is back at its initial 0, while the sample rate, a
    // device setting, keeps 96000.
    ASSERT_EQ (get (device, readValue), kStatusOk);
    EXPECT_EQ (readValue.value, 0.0f);          // "hpf" starts at 0
    ASSERT_EQ (get (device, readRate), kStatusOk);
    EXPECT_EQ (readRate.rate, 96000.0f);
}

TEST_F (SimulatorRecords, RefusesValuesItDoesNotOfferAndKeepsTheOldOnes)
{
    // Every set here asks for something model 256 does not offer: a rate, a clock, a streaming
    // mode, a buffer size, parameter 81 past the catalogue, an ADAT strip, a strip-only parameter
    // on an output, effects unit 2, or a lockout code with a 9 in one digit.
    IDevice* device = firstDevice ();           // model 256: no ADAT, no 192 kHz
    ASSERT_NE (device, nullptr);
    SampleRateRecord rate;
    rate.rate = 192000;
    ClockSourceRecord clock;
    clock.clockID = 3;
    ChannelParamRecord noSuchParam;
    noSuchParam.channelType = kChannelAnalogIn;
    noSuchParam.paramID = 81;
    ChannelParamRecord noSuchStrip;
    noSuchStrip.channelType = kChannelAdatIn;
    ChannelParamRecord notOnOutputs;
    notOnOutputs.channelType = kChannelOutput;
    notOnOutputs.paramID = 55;
    EffectsParamRecord noSuchUnit;
    noSuchUnit.unit = 2;
    LockoutCodeRecord badDigit;
    badDigit.lock = 1;
    badDigit.digits[2] = 9;

    EXPECT_NE (set (device, rate), kStatusOk);
    EXPECT_NE (set (device, clock), kStatusOk);
    EXPECT_NE (set (device, makeValueRecord (kRecordStreamingMode, 3)), kStatusOk);
    EXPECT_NE (set (device, makeValueRecord (kRecordBufferSize, 100)), kStatusOk);
    EXPECT_NE (set (device, noSuchParam), kStatusOk);
    EXPECT_NE (set (device, noSuchStrip), kStatusOk);
    EXPECT_NE (set (device, notOnOutputs), kStatusOk);
    EXPECT_NE (set (device, noSuchUnit), kStatusOk);
    EXPECT_NE (set (device, badDigit), kStatusOk);

    SampleRateRecord readRate;
    ClockSourceRecord readClock;
    ASSERT_EQ (get (device, readRate), kStatusOk);
    ASSERT_EQ (get (device, readClock), kStatusOk);
    // The reads show that the defaults, 48000 and clock 1, survive all the refused sets.
    EXPECT_EQ (readRate.rate, 48000.0f);
    EXPECT_EQ (readClock.clockID, 1);
}

TEST_F (SimulatorRecords, AnswersAtTheRecordSizeAndRefusesShorterBuffersWithoutWriting)
{
    IDevice* device = firstDevice ();
    ASSERT_NE (device, nullptr);
    // The sizes the program's records have: the simulator's table must know each record at its size.
    struct SizeCase
    {
        int32_t id;
        int32_t size;
    };
    const SizeCase cases[] = {{101, 272}, {106, 20}, {109, 20}, {110, 31},  {117, 276}, {119, 68},
                              {120, 48},  {121, 1328}, {122, 712}, {123, 8}, {124, 8}, {126, 136},
                              {127, 12},  {128, 8},  {129, 8},  {134, 28},  {150, 222}, {152, 8},
                              {155, 8},   {156, 8},  {157, 16}, {0x1004, 580}, {0x1006, 16}};
    // The case list has to be as long as kRecordSpecs, so a record added to the table without a
    // size case makes this fail.
    EXPECT_EQ (std::size (cases), std::size (Simulator::kRecordSpecs));
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        const Simulator::RecordSpec* spec = Simulator::findRecordSpec (c.id);
        ASSERT_NE (spec, nullptr);
        EXPECT_EQ (spec->size, c.size);
        // Strip 0 of an analog input, catalogue entry 0 of the strip catalogue: every record has an answer.
        auto prepare = [&c] (std::vector<unsigned char>& buffer) {
            const int32_t analog = kChannelAnalogIn;
            const int32_t strips = kCatalogChannelStrip;
            std::memcpy (buffer.data (), &c.id, 4);
            if (c.id == kRecordChannelName || c.id == kRecordChannelParam || c.id == kRecordEQCoefficients)
                std::memcpy (buffer.data () + 8, &analog, 4);
            if (c.id == kRecordParamCatalog)
                std::memcpy (buffer.data () + 8, &strips, 4);
        };
        std::vector<unsigned char> whole (static_cast<size_t> (c.size), 0);
        prepare (whole);
        EXPECT_EQ (device->getProperty (whole.data (), c.size), kStatusOk);

        // Exactly as long as claimed, so a write past it shows under the address sanitizer.
        std::vector<unsigned char> shortBuffer (static_cast<size_t> (c.size - 1), 0xAB);
        prepare (shortBuffer);
        std::vector<unsigned char> before = shortBuffer;
        // A get one byte short answers kStatusBufferTooSmall and leaves every 0xAB byte in place.
        EXPECT_EQ (device->getProperty (shortBuffer.data (), c.size - 1), kStatusBufferTooSmall);
        EXPECT_EQ (shortBuffer, before);
        // A record only the device fills is refused whatever its length; the others check the length first.
        const int32_t refusedSet = spec->settable ? kStatusBufferTooSmall : kStatusNotSupported;
        EXPECT_EQ (device->setProperty (shortBuffer.data (), c.size - 1), refusedSet);
        if (!spec->settable)
        {
            EXPECT_EQ (device->setProperty (whole.data (), c.size), kStatusNotSupported);
        }
    }
}

TEST_F (SimulatorRecords, UnknownRecordsAreNotSupported)
{
    IDevice* device = firstDevice ();
    ASSERT_NE (device, nullptr);
    // These ids are not in the table, including 139, which only the manager answers.
    for (int32_t id : {0, 100, 102, 130, 139, 0x1005})
    {
        SCOPED_TRACE (id);
        ValueRecord record = makeValueRecord (id);
        EXPECT_EQ (get (device, record), kStatusNotSupported);
        EXPECT_EQ (set (device, record), kStatusNotSupported);
    }
    // Records that only the device fills cannot be set.
    DeviceInfoRecord info;
    EXPECT_EQ (set (device, info), kStatusNotSupported);
    // A null buffer is answered as too small.
    EXPECT_EQ (device->getProperty (nullptr, 8), kStatusBufferTooSmall);
}

// The value 77 must come back as 0; only the host-in-control record is answered, and a 7-byte
// buffer is refused as too small.
TEST_F (SimulatorRecords, ManagerAnswersHostInControlAndNothingElse)
{
    ASSERT_NE (makeManager (), nullptr);
    ValueRecord host = makeValueRecord (kRecordHostInControl, 77);
    ASSERT_EQ (manager->getProperty (&host, sizeof (host)), kStatusOk);
    EXPECT_EQ (host.value, 0);
    ValueRecord other = makeValueRecord (kRecordSampleRate);
    EXPECT_EQ (manager->getProperty (&other, sizeof (other)), kStatusNotSupported);
    EXPECT_EQ (manager->getProperty (&host, 7), kStatusBufferTooSmall);

    uint32_t version = 0;
    // The driver version must be filled with something other than 0.
    manager->getDriverVersion (version);
    EXPECT_NE (version, 0u);
}

} // namespace Veltaron::Testing

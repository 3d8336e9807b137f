// TYX_THREADED_TEST: the simulator's manager runs its own thread.
#include "tests/controlpanel/app/DeviceFixture.h"

#include "controlpanel/app/mixer/ChannelComponent.h"
#include "controlpanel/mixer/strips/ChannelParamTable.h"
#include "controlpanel/mixer/strips/ParamCatalog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Veltaron;
using SimulatedDeviceFixture = Veltaron::Testing::DeviceFixture;

namespace {

/// A device that answers every catalogue index; entry names come from a callback so some can be null.
class EndlessCatalogDevice : public IDevice
{
public:
    // The stubs up to getProperty return fixed values, so that the catalogue code runs without a
    // simulator.
    void reset () override {}
    int32_t getFirmwareVersion (uint32_t&, int32_t) override { return 0; }
    bool isFirmwareValid () override { return true; }
    int32_t upgradeFirmware (ProgressFunction, int32_t) override { return 0; }
    uint64_t getDeviceID () override { return 1; }
    int32_t getDeviceType () override { return kModelOX2; }
    bool isConnected () override { return true; }
    void idle (SleepFunction) override {}
    int32_t reserved1 () override { return 0; }
    int32_t reserved2 () override { return 0; }
    int32_t getProperty (void* buffer, int32_t size) override
    {
        // The first int32 of the buffer is the record id. A request is recognised by that id
        // together with its exact size, and everything else gets kStatusNotSupported.
        const int32_t id = *static_cast<int32_t*> (buffer);
        if (id == kRecordParamCatalog && size == int32_t (sizeof (ParamCatalogRecord)))
        {
            auto* record = static_cast<ParamCatalogRecord*> (buffer);
            // Each catalogue index asked for is kept, so a test can see how far a walk went.
            asked.push_back (int32_t (record->index));
            // paramID always equals the index here, which matches what the simulated tests expect
            // of real entries.
            record->paramID = uint16_t (record->index);
            // Every third entry has no name; the others share one text.
            record->nameAddress = record->index % 3 == 1 ? 0 : reinterpret_cast<uintptr_t> (name);
            record->onInputs = 1;
            return kStatusOk;
        }
        if (id == kRecordParamInfo && size == int32_t (sizeof (ParamInfoRecord)))
        {
            auto* record = static_cast<ParamInfoRecord*> (buffer);
            infoAsked.push_back (int32_t (record->index));
            // Writes half an answer and refuses: the caller must not keep it.
            record->maximum = 9;
            return refuseInfo ? kStatusFailed : kStatusOk;
        }
        return kStatusNotSupported;
    }
    int32_t setProperty (const void*, int32_t) override { return 0; }
    const char* getName () override { return "endless"; }
    const char* getModelName () override { return "endless"; }

    // Named entries point their name address at this text, so every visited name must read
    // "entry".
    const char* name = "entry";
    bool refuseInfo = false;
    // These are the indexes asked for, in order, by catalogue and by description requests
    // respectively.
    std::vector<int32_t> asked;
    std::vector<int32_t> infoAsked;
};

} // namespace

TEST_F (SimulatedDeviceFixture, StripCatalogueListsIdsByIndexWithPresenceAndDescriptions)
{
    // Device id 0xABCD is what appears as "000000000000abcd" in the expected log lines.
    ASSERT_NO_FATAL_FAILURE (openSimulator ("256:ABCD"));
    IDevice* ox2 = device ();
    ASSERT_NE (ox2, nullptr);

    struct Case
    {
        const char* name;
        int32_t channelType;
        std::vector<int32_t> present; // a few ids that must be there
        std::vector<int32_t> absent;  // and a few that must not
    };
    const Case cases[] = {
        {"analog", kChannelAnalogIn, {0, 1, 2, 3, 21, 45, 52, 53, 54, 55, 60, 80}, {}},
        {"computer return", kChannelComputerReturn, {0, 2, 13, 54, 80}, {45, 60}},
        {"effects return", kChannelEffectsReturn, {0, 1, 3, 52, 53, 55}, {2, 13, 21, 54, 80}},
        {"output", kChannelOutput, {0, 21, 52, 80}, {1, 3, 53, 54, 55}},
        {"main", kChannelMain, {0, 21, 52, 80}, {1, 3, 53, 54, 55}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE (c.name);
        clearLog ();
        std::vector<ParamCatalogEntry> entries;
        // The walk returns the number of answered catalogue indexes (81) but calls back only for
        // the entries present on the given channel type.
        const int32_t answered = ParamCatalog::forEachStripParam (
            ox2, c.channelType, [&] (const ParamCatalogEntry& e) { entries.push_back (e); });
        EXPECT_EQ (answered, 81);
        std::vector<int32_t> ids;
        for (const ParamCatalogEntry& e : entries)
        {
            // For each entry, the index equals its id, the name matches the table, and the
            // description's maximum is 1.0.
            EXPECT_EQ (int32_t (e.index), int32_t (e.paramID));
            EXPECT_EQ (std::string (e.name.str ()), ChannelParamTable::find (e.paramID)->name);
            EXPECT_FLOAT_EQ (float (e.info.maximum), 1.0f);
            ids.push_back (e.paramID);
        }
        for (int32_t id : c.present)
            EXPECT_NE (std::find (ids.begin (), ids.end (), id), ids.end ()) << "id " << id;
        for (int32_t id : c.absent)
            EXPECT_EQ (std::find (ids.begin (), ids.end (), id), ids.end ()) << "id " << id;

        // 81 answered entries, one refused index, and one description per entry present, asked by index.
        const auto lines = logLines ();
        // 81 answered gets and one refused get show that the walk ends at the first index the
        // device refuses.
        EXPECT_EQ (std::count (lines.begin (), lines.end (), "get 000000000000abcd 110 0"), 81);
        EXPECT_EQ (std::count (lines.begin (), lines.end (), "get 000000000000abcd 110 -1"), 1);
        EXPECT_EQ (std::count (lines.begin (), lines.end (), "get 000000000000abcd 106 0"), int (entries.size ()));
    }
}

TEST_F (SimulatedDeviceFixture, StripCatalogueReportsTheLinkableIdsAndInitialValues)
{
    ASSERT_NO_FATAL_FAILURE (openSimulator ("256"));
    std::vector<ParamCatalogEntry> entries;
    ParamCatalog::forEachStripParam (device (), kChannelAnalogIn,
                                     [&] (const ParamCatalogEntry& e) { entries.push_back (e); });
    // The analog input has every one of the 81 entries, so indexing by id below is valid.
    ASSERT_EQ (entries.size (), 81u);
    EXPECT_FALSE (entries[0].isStereoLinkable ()); // the fader follows the link by the program's own rule
    // The fader's initial value of 0.75 comes from the description that is read for each present
    // entry.
    EXPECT_FLOAT_EQ (float (entries[0].info.initialValue), 0.75f);
    EXPECT_TRUE (entries[4].isStereoLinkable ());   // aux2
    EXPECT_FALSE (entries[1].isStereoLinkable ());  // pan
    EXPECT_TRUE (entries[52].isStereoLinkable ());  // mute
    EXPECT_FALSE (entries[54].isStereoLinkable ()); // link itself
}

TEST_F (SimulatedDeviceFixture, EffectsCatalogueGivesIdsAndNamesOnlyOnModelsWithEffects)
{
    // Two simulated devices are opened: device 0 has effects units, device 1 has none.
    ASSERT_NO_FATAL_FAILURE (openSimulator ("256,259"));
    std::vector<std::string> names;
    clearLog ();
    // The effects walk gives ids and names only. info.id keeps the record id it was set up with,
    // and no log line carries " 106 ".
    EXPECT_EQ (ParamCatalog::forEachEntry (
                   device (0), kCatalogEffectsUnit,
                   [&] (const ParamCatalogEntry& e) {
        EXPECT_EQ (int32_t (e.index), int32_t (e.paramID));
        EXPECT_EQ (int32_t (e.info.id), kRecordParamInfo); // not asked
        names.push_back (e.name.str ());
                   }),
               15);
    ASSERT_EQ (names.size (), 15u);
    EXPECT_EQ (names[1], "fxtype");
    EXPECT_EQ (names[12], "fxdelaytimer");
    EXPECT_TRUE (logLines ("get 0000000000000000").empty ());
    for (const std::string& line : logLines ())
        EXPECT_EQ (line.find (" 106 "), std::string::npos) << line;

    int visits = 0;
    // A model without effects answers nothing: the walk returns 0 and never calls back.
    EXPECT_EQ (
        ParamCatalog::forEachEntry (device (1), kCatalogEffectsUnit, [&] (const ParamCatalogEntry&) { visits++; }), 0);
    EXPECT_EQ (visits, 0);
}

TEST (ParamCatalogTest, AWalkStopsAtTheCapAndPassesOverNamelessEntries)
{
    EndlessCatalogDevice endless;
    int32_t visits = 0;
    std::vector<int32_t> visited;
    // Stderr is captured because the walk prints a warning when it reaches its cap.
    testing::internal::CaptureStderr ();
    // The endless device answers every index, so only kMaxEntries stops this walk. Exactly
    // kMaxEntries indexes are asked, and the last is kMaxEntries - 1.
    const int32_t answered =
        ParamCatalog::forEachEntry (&endless, kCatalogChannelStrip, [&] (const ParamCatalogEntry& e) {
            visits++;
            visited.push_back (e.index);
            EXPECT_EQ (std::string (e.name.str ()), "entry");
        });
    const std::string warnings = testing::internal::GetCapturedStderr ();
    EXPECT_EQ (answered, ParamCatalog::kMaxEntries);
    ASSERT_EQ (endless.asked.size (), size_t (ParamCatalog::kMaxEntries));
    EXPECT_EQ (endless.asked.back (), ParamCatalog::kMaxEntries - 1);
    // Nameless entries still count as answered but are never passed to the callback, so no visited
    // index has i % 3 == 1.
    EXPECT_EQ (visits, ParamCatalog::kMaxEntries - ParamCatalog::kMaxEntries / 3); // indices 1, 4, 7 ... have no name
    EXPECT_EQ (std::count_if (visited.begin (), visited.end (), [] (int32_t i) { return i % 3 == 1; }), 0);
    EXPECT_NE (warnings.find ("### Warning: "), std::string::npos);
}

TEST (ParamCatalogTest, ARefusedDescriptionLeavesNoHalfAnswer)
{
    EndlessCatalogDevice endless;
    endless.refuseInfo = true;
    ParamInfoRecord info;
    // A refused description makes readParamInfo return the failure. The record keeps only its id
    // and index, and its maximum is back at 0 rather than the 9 the device wrote.
    EXPECT_EQ (ParamCatalog::readParamInfo (&endless, 7, info), kStatusFailed);
    EXPECT_EQ (int32_t (info.id), kRecordParamInfo);
    EXPECT_EQ (int32_t (info.index), 7);
    EXPECT_EQ (float (info.maximum), 0.0f);
    // Exactly one description request was made, for index 7.
    EXPECT_EQ (endless.infoAsked, std::vector<int32_t> {7});

    endless.refuseInfo = false;
    EXPECT_EQ (ParamCatalog::readParamInfo (&endless, 3, info), kStatusOk);
    // An accepted answer is kept as the device wrote it: maximum 9.
    EXPECT_EQ (float (info.maximum), 9.0f);
    // A null device fails at once, and forEachEntry returns 0 without calling its empty callback.
    EXPECT_EQ (ParamCatalog::readParamInfo (nullptr, 3, info), kStatusFailed);
    EXPECT_EQ (ParamCatalog::forEachEntry (nullptr, kCatalogChannelStrip, {}), 0);
}

TEST (ChannelParamTableTest, TagsIdsAndKeshRange)
{
    // Ids from 3000 upward have 3000 taken off (3054 gives 54), while 2999 passes through
    // unchanged.
    EXPECT_EQ (ChannelComponent::channelParamId (2999), 2999);
    EXPECT_EQ (ChannelComponent::channelParamId (3000), 0);
    EXPECT_EQ (ChannelComponent::channelParamId (3054), 54);
    // The range -1 to 82 covers both edges: find succeeds only for 0 to 80, and isKesh holds only
    // for 21 to 44 and 62 to 80.
    for (int32_t id = -1; id <= 82; id++)
    {
        const bool kesh = (id >= 21 && id <= 44) || (id >= 62 && id <= 80);
        EXPECT_EQ (ChannelParamTable::isKesh (id), kesh) << id;
        EXPECT_EQ (ChannelParamTable::find (id) != nullptr, id >= 0 && id <= 80) << id;
    }
    // Neighbouring ids can have different precisions: 100 for id 51 and 1 for id 52.
    EXPECT_EQ (ChannelParamTable::precisionOf (51), 100);
    EXPECT_EQ (ChannelParamTable::precisionOf (52), 1);
}

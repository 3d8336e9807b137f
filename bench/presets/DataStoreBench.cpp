// The data store on the object store against plain SQLite doing the same transactions in the same run, on files
// of the store's own layout (read from a file the data store made):
// - the writes of a scan into a fresh store: the location's record in a transaction of its own, then 10,000
//   preset descriptors in 100 folders of 100, queued and flushed where the folder scan flushes (at the end of a
//   folder once DataStore::kFlushThreshold are queued: 50 transactions of 200), against two prepared statements
//   in the same transactions with the rows the same descriptors write (goal: ratio at most 1.5);
// - a query by category (1,000 of the 10,000, members loaded), against one JOIN (goal: at most 2).
// The descriptors are made from a preset's meta information as the scan makes them (PresetDescriptor::assign).
// The two sides take turns at going first. Reports the ratio (store time / plain time), of the wall clock and
// of the thread's CPU time.

#include "presets/PresetStoreBench.h"

#include "core/persistence/Expression.h"
#include "presets/datastore/PresetDescriptor.h"
#include "presets/datastore/PresetLocation.h"
#include "presets/packages/PresetFile.h"
#include "support/TempFolder.h"
#include "tyx/system/DateTime.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace Tyx::Bench {
namespace {

/// What the scan records: the location, and each folder's descriptors in the order the scan makes them.
struct ScanRecords
{
    std::string locationPath;
    AutoPtr<PresetLocation> location;
    std::vector<std::vector<AutoPtr<PresetDescriptor>>> folders;
};

ScanRecords makeRecords (const std::string& locationPath)
{
    ScanRecords records;
    records.locationPath = locationPath;
    records.location = makeAuto<PresetLocation> ();
    records.location->setUrl (folderUrl (locationPath));
    records.location->setState (PresetLocation::kNew);
    DateTime modified;
    modified.year = 2024, modified.month = 5, modified.day = 17, modified.hour = 12;
    for (int folder = 0; folder < kPresetFolders; folder++)
    {
        auto& descriptors = records.folders.emplace_back ();
        for (int i = folder * kPresetsPerFolder; i < (folder + 1) * kPresetsPerFolder; i++)
        {
            // What the scan's openPreset and assign make of a package with this meta information.
            const Url url = fileUrl (locationPath + "/" + presetFolderName (folder) + "/" + presetName (i) + ".preset");
            AutoPtr<PackageInfo> meta = presetMeta (i);
            PresetMetaAttributes (*meta).setString (PresetMetaAttributes::kSubFolder,
                                                    textOf (presetFolderName (folder)));
            auto preset = makeAuto<PresetFile> (url, meta);
            auto descriptor = makeAuto<PresetDescriptor> ();
            descriptor->assign (*preset, url, modified);
            descriptors.push_back (descriptor);
        }
    }
    return records;
}

/// Fresh objects with the same members, for a round: a written object keeps its store identifier.
ScanRecords copyRecords (const ScanRecords& records)
{
    ScanRecords copy;
    copy.locationPath = records.locationPath;
    copy.location = makeAuto<PresetLocation> (*records.location);
    for (const auto& descriptors : records.folders)
    {
        auto& copied = copy.folders.emplace_back ();
        for (const auto& descriptor : descriptors)
            copied.push_back (makeAuto<PresetDescriptor> (*descriptor));
    }
    return copy;
}

/// The scan's writes through the data store: the new location flushed at once, then each folder's descriptors
/// queued and a non-forced flush at the end of each folder and of the location, and the forced one at the end.
void storeScan (DataStore& store, ScanRecords& records)
{
    store.add (records.location);
    check (store.flush (true), nullptr, "the data store did not write the location");
    for (auto& descriptors : records.folders)
    {
        for (auto& descriptor : descriptors)
            store.add (descriptor);
        check (store.flush (false), nullptr, "the data store did not write a folder's flush");
    }
    check (store.flush (false) && store.flush (true), nullptr, "the data store did not write the scan's end");
}

/// The same transactions in plain SQLite, with the rows the same objects write.
void plainScan (PlainStore& store, const PlainObject& location, const std::vector<std::vector<PlainObject>>& folders)
{
    store.begin ();
    store.insert (location);
    store.commit ();
    std::vector<const PlainObject*> queued;
    auto flush = [&] {
        store.begin ();
        for (const PlainObject* object : queued)
            store.insert (*object);
        store.commit ();
        queued.clear ();
    };
    for (const auto& objects : folders)
    {
        for (const PlainObject& object : objects)
            queued.push_back (&object);
        if (scanFlushes (static_cast<int> (queued.size ())))
            flush ();
    }
    if (!queued.empty ())
        flush ();
}

void BM_ScanIntoAFreshStore (benchmark::State& state)
{
    Testing::TempFolder folder ("tyx-bench");
    const StoreLayout layout = presetStoreLayout (folder.path ());
    const ScanRecords records = makeRecords (folder.path ("Presets"));
    const PlainObject location = plainObjectOf (*records.location);
    std::vector<std::vector<PlainObject>> plainFolders;
    for (const auto& descriptors : records.folders)
    {
        auto& objects = plainFolders.emplace_back ();
        for (const auto& descriptor : descriptors)
            objects.push_back (plainObjectOf (*descriptor));
    }

    Turns turns;
    double libraryCPU = 0, plainCPU = 0;
    for (auto _ : state)
    {
        // Opened as at the program's start (the schema and the registrations written); the scan is timed.
        const std::string storePath = folder.path ("store" + std::to_string (turns.rounds) + ".db");
        const std::string plainPath = folder.path ("plain" + std::to_string (turns.rounds) + ".db");
        state.PauseTiming ();
        ScanRecords copy = copyRecords (records);
        AutoPtr<DataStore> store = openPresetStore (storePath);
        auto plainStore = std::make_unique<PlainStore> (plainPath, layout);
        state.ResumeTiming ();
        auto runStore = [&] {
            return seconds ([&] { libraryCPU += cpuSeconds ([&] { storeScan (*store, copy); }); });
        };
        auto runPlain = [&] {
            return seconds ([&] { plainCPU += cpuSeconds ([&] { plainScan (*plainStore, location, plainFolders); }); });
        };
        turns.time (runStore, runPlain);
        state.PauseTiming ();
        store = nullptr;
        plainStore = nullptr;
        std::filesystem::remove (storePath);
        std::filesystem::remove (plainPath);
        state.ResumeTiming ();
    }
    reportRunRatios (state, "store_ms", turns.library, turns.plain, libraryCPU, plainCPU, kPresets);
}
BENCHMARK (BM_ScanIntoAFreshStore)->Unit (benchmark::kMillisecond)->Iterations (6);

void BM_QueryByCategory (benchmark::State& state)
{
    Testing::TempFolder folder ("tyx-bench");
    const std::string path = folder.path ("store.db");
    {
        ScanRecords records = makeRecords (folder.path ("Presets"));
        AutoPtr<DataStore> store = openPresetStore (path);
        storeScan (*store, records);
    }
    AutoPtr<DataStore> store = openPresetStore (path);
    sqlite3* db = nullptr;
    check (sqlite3_open_v2 (path.c_str (), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK, db, "open");
    sqlite3_stmt* join = nullptr;
    const char* const joinSql =
        "SELECT o.id, o.class, m.name, m.value FROM tyx_objects o JOIN tyx_members m ON m.object = o.id "
        "WHERE o.id IN (SELECT object FROM tyx_members WHERE name = 'category' AND value = ?) ORDER BY o.id, m.rowid";
    check (sqlite3_prepare_v2 (db, joinSql, -1, &join, nullptr) == SQLITE_OK, db, "prepare");
    const std::string category = "Category 3";
    Turns turns;
    int64_t found = 0, joined = 0;
    for (auto _ : state)
    {
        auto runStore = [&] {
            return seconds ([&] {
                auto expression =
                    adopt (Persistence::createEqualExpression ("category", Variant (textOf (category), true)));
                AutoPtr<DataStore::QueryIterator> iterator =
                    adopt (store->query (PresetDescriptor::metaClass, expression));
                while (iterator && !iterator->done ())
                    found += iterator->next () ? 1 : 0;
            });
        };
        auto runPlain = [&] {
            return seconds ([&] {
                sqlite3_bind_text (join, 1, category.data (), static_cast<int> (category.size ()), SQLITE_STATIC);
                while (sqlite3_step (join) == SQLITE_ROW)
                {
                    joined += sqlite3_column_int64 (join, 0) > 0;
                    benchmark::DoNotOptimize (sqlite3_column_text (join, 1));
                    benchmark::DoNotOptimize (sqlite3_column_text (join, 2));
                    benchmark::DoNotOptimize (sqlite3_column_blob (join, 3));
                }
                sqlite3_reset (join);
            });
        };
        turns.time (runStore, runPlain);
    }
    sqlite3_finalize (join);
    sqlite3_close (db);
    if (found != static_cast<int64_t> (state.iterations ()) * kPresets / kPresetCategories)
        state.SkipWithError ("the store's query did not find every descriptor of the category");
    reportRatio (state, turns.library, turns.plain);
    state.counters["found"] = static_cast<double> (found) / static_cast<double> (state.iterations ());
    state.SetItemsProcessed (found);
}
BENCHMARK (BM_QueryByCategory)->Unit (benchmark::kMillisecond)->Iterations (20);

} // namespace
} // namespace Tyx::Bench

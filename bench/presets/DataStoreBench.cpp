// The data store on the object store against plain SQLite doing the same rows in the same run, on files of the same
// schema: a scan of 10,000 preset descriptors (11 members each, one of them a 273-byte blob: 110,000 member rows)
// into a fresh file, against two prepared statements in one transaction; and a query by category (1,000 of the
// 10,000 descriptors, their members loaded), against one JOIN. Reports the ratio (store time / plain time).

#include "BenchSupport.h"

#include "core/persistence/Expression.h"
#include "core/streams/MemoryStream.h"
#include "presets/datastore/DataItem.h"
#include "presets/datastore/DataStore.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tyx {

/// A descriptor's members as the preset store keeps them: the DataItem's five, five texts and the data blob.
class BenchDescriptor : public DataItem
{
    TYX_DECLARE_CLASS (BenchDescriptor, DataItem)

public:
    String category, classID, creator, generator, subFolder;
    AutoPtr<IMemoryStream> data;

    void storeMembers (Persistence::IObjectState& state) override
    {
        DataItem::storeMembers (state);
        state.set ("category", Variant (category));
        state.set ("classID", Variant (classID));
        state.set ("creator", Variant (creator));
        state.set ("generator", Variant (generator));
        state.set ("subFolder", Variant (subFolder));
        state.set ("data", data ? Variant (static_cast<IUnknown*> (data.get ())) : Variant ());
    }
    void restoreMembers (Persistence::IObjectState& state) override
    {
        DataItem::restoreMembers (state);
        category = readString (state.get ("category"));
        classID = readString (state.get ("classID"));
        creator = readString (state.get ("creator"));
        generator = readString (state.get ("generator"));
        subFolder = readString (state.get ("subFolder"));
        UnknownPtr<IMemoryStream> stream (state.get ("data").getObject ());
        data.share (stream.get ());
    }
};

TYX_DEFINE_CLASS_HIDDEN (BenchDescriptor, DataItem);

namespace {

constexpr int kObjects = 10000;
constexpr int kCategories = 10;
constexpr int kBlobSize = 273;

const char* const kBenchSchema[] = {
    "CREATE TABLE tyx_classes (name TEXT PRIMARY KEY, parent TEXT, mode INTEGER)",
    "CREATE TABLE tyx_indexes (class TEXT, member TEXT, flags INTEGER, PRIMARY KEY (class, member))",
    "CREATE TABLE tyx_objects (id INTEGER PRIMARY KEY, class TEXT NOT NULL)",
    "CREATE TABLE tyx_members (object INTEGER NOT NULL REFERENCES tyx_objects (id) ON DELETE CASCADE, name TEXT NOT NULL, value)",
    "CREATE INDEX tyx_members_object ON tyx_members (object)",
    "CREATE INDEX tyx_members_name_value ON tyx_members (name, value)",
};

/// What the i-th descriptor holds, for both sides.
struct Row
{
    std::string url, title, category, classID, creator, generator, subFolder;
    std::string blob;
};

Row rowOf (int i)
{
    Row row;
    row.url = "file:///home/user/Documents/Presets/Folder " + std::to_string (i / 100) + "/Preset " + std::to_string (i) + ".preset";
    row.title = "Preset " + std::to_string (i);
    row.category = "Category " + std::to_string (i % kCategories);
    row.creator = "Someone";
    row.generator = "OXcontrolpanel 1.3";
    row.subFolder = "Folder " + std::to_string (i / 100);
    row.blob.assign (kBlobSize, static_cast<char> ('a' + i % 26));
    return row;
}

String text (const std::string& value)
{
    String result;
    result.appendCString (Encoding::kUTF8, value.c_str ());
    return result;
}

AutoPtr<DataStore> openBenchStore (const std::string& path)
{
    Url url;
    url.fromPOSIXPath (path.c_str (), IUrl::kFile);
    auto store = makeAuto<DataStore> (url);
    store->registerClass (BenchDescriptor::metaClass);
    store->addIndex (BenchDescriptor::metaClass, "category", DataStore::kIndexFlags);
    store->addIndex (BenchDescriptor::metaClass, "classID", DataStore::kIndexFlags);
    return store;
}

void storeScan (const std::string& path, const std::vector<Row>& rows)
{
    auto store = openBenchStore (path);
    for (const Row& row : rows)
    {
        auto item = makeAuto<BenchDescriptor> ();
        Url url;
        url.setUrl (text (row.url), IUrl::kFile);
        item->setUrl (url);
        item->setTitle (text (row.title));
        item->category = text (row.category);
        item->creator = text (row.creator);
        item->generator = text (row.generator);
        item->subFolder = text (row.subFolder);
        item->data = adopt<IMemoryStream> (new MemoryStream);
        item->data->write (row.blob.data (), static_cast<int32> (row.blob.size ()));
        store->add (item);
    }
    if (!store->flush (true))
        throw std::runtime_error ("the data store did not write the scan");
}

sqlite3* openPlain (const std::string& path, bool makeSchema)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2 (path.c_str (), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (makeSchema)
        for (const char* statement : kBenchSchema)
            sqlite3_exec (db, statement, nullptr, nullptr, nullptr);
    return db;
}

void bindText (sqlite3_stmt* statement, int index, const std::string& value)
{
    sqlite3_bind_text (statement, index, value.data (), static_cast<int> (value.size ()), SQLITE_STATIC);
}

void plainScan (const std::string& path, const std::vector<Row>& rows)
{
    sqlite3* db = openPlain (path, true);
    sqlite3_exec (db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* object = nullptr;
    sqlite3_stmt* member = nullptr;
    sqlite3_prepare_v2 (db, "INSERT INTO tyx_objects (class) VALUES ('BenchDescriptor')", -1, &object, nullptr);
    sqlite3_prepare_v2 (db, "INSERT INTO tyx_members (object, name, value) VALUES (?, ?, ?)", -1, &member, nullptr);
    const std::string empty;
    for (const Row& row : rows)
    {
        sqlite3_step (object);
        sqlite3_reset (object);
        const sqlite3_int64 id = sqlite3_last_insert_rowid (db);
        auto add = [&] (const char* name, auto bind) {
            sqlite3_bind_int64 (member, 1, id);
            sqlite3_bind_text (member, 2, name, -1, SQLITE_STATIC);
            bind ();
            sqlite3_step (member);
            sqlite3_reset (member);
        };
        add ("url", [&] { bindText (member, 3, row.url); });
        add ("title", [&] { bindText (member, 3, row.title); });
        add ("useCount", [&] { sqlite3_bind_int64 (member, 3, 0); });
        add ("lastUsed", [&] { sqlite3_bind_int64 (member, 3, 0); });
        add ("modified", [&] { sqlite3_bind_int64 (member, 3, 0); });
        add ("category", [&] { bindText (member, 3, row.category); });
        add ("classID", [&] { bindText (member, 3, empty); });
        add ("creator", [&] { bindText (member, 3, row.creator); });
        add ("generator", [&] { bindText (member, 3, row.generator); });
        add ("subFolder", [&] { bindText (member, 3, row.subFolder); });
        add ("data", [&] { sqlite3_bind_blob (member, 3, row.blob.data (), static_cast<int> (row.blob.size ()), SQLITE_STATIC); });
    }
    sqlite3_finalize (object);
    sqlite3_finalize (member);
    sqlite3_exec (db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close (db);
}

void BM_ScanIntoAFreshStore (benchmark::State& state)
{
    Testing::TempFolder folder;
    std::vector<Row> rows;
    for (int i = 0; i < kObjects; i++)
        rows.push_back (rowOf (i));
    double library = 0, plain = 0;
    int round = 0;
    for (auto _ : state)
    {
        const std::string storePath = folder.path () + "/store" + std::to_string (round) + ".db";
        const std::string plainPath = folder.path () + "/plain" + std::to_string (round++) + ".db";
        library += Bench::seconds ([&] { storeScan (storePath, rows); });
        plain += Bench::seconds ([&] { plainScan (plainPath, rows); });
        std::filesystem::remove (storePath);
        std::filesystem::remove (plainPath);
    }
    Bench::reportRatio (state, library, plain);
    state.SetItemsProcessed (state.iterations () * kObjects);
}
BENCHMARK (BM_ScanIntoAFreshStore)->Unit (benchmark::kMillisecond)->Iterations (5);

void BM_QueryByCategory (benchmark::State& state)
{
    Testing::TempFolder folder;
    std::vector<Row> rows;
    for (int i = 0; i < kObjects; i++)
        rows.push_back (rowOf (i));
    const std::string path = folder.path () + "/store.db";
    storeScan (path, rows);
    auto store = openBenchStore (path);
    sqlite3* db = openPlain (path, false);
    sqlite3_stmt* join = nullptr;
    sqlite3_prepare_v2 (db, "SELECT o.id, o.class, m.name, m.value FROM tyx_objects o JOIN tyx_members m ON m.object = o.id "
                            "WHERE o.id IN (SELECT object FROM tyx_members WHERE name = 'category' AND value = ?) "
                            "ORDER BY o.id, m.rowid", -1, &join, nullptr);
    const std::string category = "Category 3";
    double library = 0, plain = 0;
    int64_t found = 0, joined = 0;
    for (auto _ : state)
    {
        library += Bench::seconds ([&] {
            auto expression = adopt (Persistence::createEqualExpression ("category", Variant (text (category), true)));
            auto iterator = adopt (store->query (BenchDescriptor::metaClass, expression));
            while (iterator && !iterator->done ())
                found += iterator->next () ? 1 : 0;
        });
        plain += Bench::seconds ([&] {
            bindText (join, 1, category);
            while (sqlite3_step (join) == SQLITE_ROW)
            {
                joined += sqlite3_column_int64 (join, 0) > 0;
                benchmark::DoNotOptimize (sqlite3_column_text (join, 1));
                benchmark::DoNotOptimize (sqlite3_column_text (join, 2));
                benchmark::DoNotOptimize (sqlite3_column_blob (join, 3));
            }
            sqlite3_reset (join);
        });
    }
    sqlite3_finalize (join);
    sqlite3_close (db);
    Bench::reportRatio (state, library, plain);
    state.counters["found"] = static_cast<double> (found) / static_cast<double> (state.iterations ());
    state.SetItemsProcessed (found);
}
BENCHMARK (BM_QueryByCategory)->Unit (benchmark::kMillisecond)->Iterations (20);

} // namespace
} // namespace Tyx

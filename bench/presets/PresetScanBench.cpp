// A first scan end to end: 10,000 preset packages (written by the preset writer, PresetFile::store, in 100
// folders of 100 below one location) recorded into a fresh data store by the folder synchroniser
// (PresetStoreSynchronizer::run, the default package handler reading the location), against a plain program doing
// the same work in the same run: it walks the folders with readdir, takes each package's modification time with
// stat, reads its "metainfo.xml" with libzip and parses it with expat, makes the record's members from the meta
// information (the title, category, class ID, creator, generator, sub folder, and the meta information's bytes as
// the record's data) and inserts them with plain SQLite in the transactions the scan writes (the location's, then
// one at the end of a folder once DataStore::kFlushThreshold records are queued), then reads the categories as the
// scan does. Both stores are made before they are timed, as at the program's start, on the store's own layout.
// The two sides take turns at going first. Reports the ratio (scan time / plain time) of the wall clock and of the
// thread's CPU time. Goal: at most 2.

#include "presets/PresetStoreBench.h"

#include "presets/attributes/FileAttributeStore.h"
#include "presets/datastore/PresetDescriptor.h"
#include "presets/datastore/PresetLocation.h"
#include "presets/packages/PresetFile.h"
#include "presets/packages/PresetFileAttributeHandler.h"
#include "presets/packages/PresetPackageHandler.h"
#include "presets/registry/PresetFileRegistry.h"
#include "presets/store/PresetStoreSynchronizer.h"
#include "support/TempFolder.h"
#include "support/TextStorable.h"

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <expat.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <strings.h>
#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace Tyx::Bench {
namespace {

/// The default package handler with one read location: the benchmark's, instead of the user's folders.
class LocationPackageHandler : public PresetPackageHandler
{
public:
    explicit LocationPackageHandler (const Url& location) : location (location) {}

    bool getReadLocation (IUrl& url, IAttributeList*, int32 index) override
    {
        if (index != 0)
            return false;
        url.assign (location);
        return true;
    }

private:
    Url location;
};

/// Writes the packages through the preset writer; false when one was not written.
bool writePackages (const std::string& location)
{
    for (int folder = 0; folder < kPresetFolders; folder++)
    {
        const std::string path = location + "/" + presetFolderName (folder);
        std::filesystem::create_directories (path);
        for (int i = folder * kPresetsPerFolder; i < (folder + 1) * kPresetsPerFolder; i++)
        {
            auto file = makeAuto<PresetFile> (fileUrl (path + "/" + presetName (i) + ".preset"), presetMeta (i));
            auto data = makeAuto<Testing::TextStorable> (std::string (200, static_cast<char> ('a' + i % 26)));
            if (!file->store (data->asUnknown ()))
                return false;
        }
    }
    return true;
}

//------------------------------------------------------------------------------------------------------------------
// The plain program
//------------------------------------------------------------------------------------------------------------------

using Text16 = std::basic_string<XML_Char>;

bool equals (const XML_Char* text, const char* ascii)
{
    for (; *ascii; text++, ascii++)
        if (*text != static_cast<XML_Char> (*ascii))
            return false;
    return *text == 0;
}

Text16 text16 (const std::string& ascii)
{
    return Text16 (ascii.begin (), ascii.end ());
}

/// The meta information's attributes, as expat hands them.
struct MetaValues
{
    std::vector<std::pair<Text16, Text16>> attributes;

    const Text16* find (const char* id) const
    {
        for (const auto& [key, value] : attributes)
            if (key.size () == std::strlen (id) && std::equal (key.begin (), key.end (), id))
                return &value;
        return nullptr;
    }
};

void XMLCALL onElement (void* user, const XML_Char* name, const XML_Char** attributes)
{
    if (!equals (name, "Attribute"))
        return;
    const XML_Char* id = nullptr;
    const XML_Char* value = nullptr;
    for (int i = 0; attributes[i]; i += 2)
        if (equals (attributes[i], "id"))
            id = attributes[i + 1];
        else if (equals (attributes[i], "value"))
            value = attributes[i + 1];
    if (id && value)
        static_cast<MetaValues*> (user)->attributes.emplace_back (id, value);
}

/// One record as the plain program keeps it until its flush.
struct PlainRecord
{
    std::string url, subFolder, data;
    Text16 title, category, classID, creator, generator;
    sqlite3_int64 modified = 0;
};

/// The plain program's scan of a fresh location into its store.
class PlainScan
{
public:
    /// The members of a record and of a location in the order a PresetDescriptor and a PresetLocation write them.
    PlainScan (PlainStore& store, const std::vector<std::string>& memberNames,
               const std::vector<std::string>& locationMembers)
    : store (store), memberNames (memberNames), locationMembers (locationMembers)
    {}

    void run (const std::string& location)
    {
        // The locations on record (none in a fresh store), the new one written at once, its records asked for.
        const std::string className = PresetLocation::metaClass.getPersistentName ();
        countRows ("SELECT count (*) FROM tyx_objects WHERE class = ?", className);
        locationUrl = "file://" + location;
        store.begin ();
        const sqlite3_int64 id = store.insertObject (className);
        for (const std::string& name : locationMembers)
            store.member (id, name, [&] (sqlite3_stmt* statement, int index) {
                if (name == "url")
                    sqlite3_bind_text (statement, index, (locationUrl + "/").c_str (), -1, SQLITE_TRANSIENT);
                else if (name == "title")
                    sqlite3_bind_text (statement, index, "", 0, SQLITE_STATIC);
                else
                    sqlite3_bind_int64 (statement, index, 0);
            });
        store.commit ();
        countRows ("SELECT count (*) FROM tyx_members WHERE name = 'url' AND substr (value, 1, length (?1)) = ?1",
                   locationUrl + "/");

        walk (location, std::string ());
        flush ();

        // The categories, as the scan reads them at its end.
        countRows ("SELECT count (DISTINCT value) FROM tyx_members WHERE name = 'classID' AND value <> ?", "");
        countRows ("SELECT count (DISTINCT value) FROM tyx_members WHERE name = 'category' AND object IN "
                   "(SELECT object FROM tyx_members WHERE name = 'classID' AND value = ?)",
                   "");
    }

    int recorded = 0;

private:
    PlainStore& store;
    const std::vector<std::string>& memberNames;
    const std::vector<std::string>& locationMembers;
    std::string locationUrl;
    std::vector<PlainRecord> queued;

    void countRows (const char* sql, const std::string& text)
    {
        sqlite3_stmt* statement = nullptr;
        check (sqlite3_prepare_v2 (store.handle (), sql, -1, &statement, nullptr) == SQLITE_OK, store.handle (), sql);
        sqlite3_bind_text (statement, 1, text.data (), static_cast<int> (text.size ()), SQLITE_STATIC);
        check (sqlite3_step (statement) == SQLITE_ROW, store.handle (), sql);
        benchmark::DoNotOptimize (sqlite3_column_int64 (statement, 0));
        sqlite3_finalize (statement);
    }

    void walk (const std::string& folder, const std::string& relative)
    {
        DIR* listing = opendir (folder.c_str ());
        if (!listing)
            return;
        std::vector<std::pair<std::string, bool>> entries; // name, folder
        while (dirent* entry = readdir (listing))
        {
            if (std::strcmp (entry->d_name, ".") == 0 || std::strcmp (entry->d_name, "..") == 0)
                continue;
            bool isFolder = entry->d_type == DT_DIR;
            if (entry->d_type == DT_UNKNOWN)
            {
                struct stat item
                {};
                isFolder =
                    fstatat (dirfd (listing), entry->d_name, &item, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR (item.st_mode);
            }
            entries.emplace_back (entry->d_name, isFolder);
        }
        closedir (listing);
        std::sort (entries.begin (), entries.end ());
        for (const auto& [name, isFolder] : entries)
        {
            if (isFolder)
                walk (folder + "/" + name, relative.empty () ? name : relative + "/" + name);
            else if (name.size () > 7 && strcasecmp (name.c_str () + name.size () - 7, ".preset") == 0)
                read (folder + "/" + name, relative);
        }
        if (scanFlushes (static_cast<int> (queued.size ())))
            flush ();
    }

    void read (const std::string& path, const std::string& relative)
    {
        struct stat info
        {};
        if (stat (path.c_str (), &info) != 0)
            return;
        int error = 0;
        zip_t* archive = zip_open (path.c_str (), ZIP_RDONLY, &error);
        if (!archive)
            return;
        zip_stat_t item;
        zip_stat_init (&item);
        std::string xml;
        if (zip_stat (archive, "metainfo.xml", 0, &item) == 0 && (item.valid & ZIP_STAT_SIZE))
            if (zip_file_t* file = zip_fopen (archive, "metainfo.xml", 0))
            {
                xml.resize (item.size);
                if (zip_fread (file, xml.data (), item.size) != static_cast<zip_int64_t> (item.size))
                    xml.clear ();
                zip_fclose (file);
            }
        zip_discard (archive);
        MetaValues meta;
        XML_Parser parser = XML_ParserCreate (nullptr);
        XML_SetUserData (parser, &meta);
        XML_SetStartElementHandler (parser, onElement);
        const bool parsed =
            !xml.empty () && XML_Parse (parser, xml.data (), static_cast<int> (xml.size ()), 1) == XML_STATUS_OK;
        XML_ParserFree (parser);
        if (!parsed)
            return;

        PlainRecord& record = queued.emplace_back ();
        record.url = "file://";
        for (char c : path)
            if (c == '%' || c == '?' || c == '#')
                record.url += c == '%' ? "%25" : c == '?' ? "%3F" : "%23";
            else
                record.url += c;
        auto take = [&meta] (const char* id) {
            const Text16* value = meta.find (id);
            return value ? *value : Text16 ();
        };
        record.title = take (PresetMetaAttributes::kTitle);
        record.category = take (PresetMetaAttributes::kCategory);
        record.classID = take (PresetMetaAttributes::kClassID);
        record.creator = take (PresetMetaAttributes::kCreator);
        record.generator = take (PresetMetaAttributes::kGenerator);
        // The sub folder below the vendor's and class's folder when the file lies there, else the folder itself.
        const Text16 vendor = take (PresetMetaAttributes::kVendor);
        const Text16 className = take (PresetMetaAttributes::kClassName);
        Text16 rule = vendor.empty () ? text16 ("(Unknown Vendor)") : vendor;
        if (!className.empty ())
            rule += text16 ("/") + className;
        const Text16 folder = text16 (relative);
        if (folder == rule)
            record.subFolder.clear ();
        else if (folder.size () > rule.size () && folder[rule.size ()] == '/'
                 && folder.compare (0, rule.size (), rule) == 0)
            record.subFolder = relative.substr (rule.size () + 1);
        else
            record.subFolder = relative;
        record.data = std::move (xml);
        tm local {};
        localtime_r (&info.st_mtime, &local);
        const sqlite3_int64 days = (local.tm_year + 1900) * 372 + (local.tm_mon + 1) * 31 + local.tm_mday - 403;
        record.modified = days * 86400 + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    }

    void flush ()
    {
        if (queued.empty ())
            return;
        const std::string className = PresetDescriptor::metaClass.getPersistentName ();
        store.begin ();
        for (const PlainRecord& record : queued)
        {
            const sqlite3_int64 id = store.insertObject (className);
            for (const std::string& name : memberNames)
                store.member (id, name,
                              [&] (sqlite3_stmt* statement, int index) { bind (statement, index, name, record); });
        }
        store.commit ();
        recorded += static_cast<int> (queued.size ());
        queued.clear ();
    }

    static void bind (sqlite3_stmt* statement, int index, const std::string& name, const PlainRecord& record)
    {
        auto text = [&] (const std::string& value) {
            sqlite3_bind_text (statement, index, value.data (), static_cast<int> (value.size ()), SQLITE_STATIC);
        };
        auto text16 = [&] (const Text16& value) {
            sqlite3_bind_text16 (statement, index, value.data (), static_cast<int> (value.size () * sizeof (XML_Char)),
                                 SQLITE_STATIC);
        };
        if (name == "url")
            text (record.url);
        else if (name == "title")
            text16 (record.title);
        else if (name == "modified")
            sqlite3_bind_int64 (statement, index, record.modified);
        else if (name == "category")
            text16 (record.category);
        else if (name == "classID")
            text16 (record.classID);
        else if (name == "creator")
            text16 (record.creator);
        else if (name == "generator")
            text16 (record.generator);
        else if (name == "subFolder")
            text (record.subFolder);
        else if (name == "data")
            sqlite3_bind_blob (statement, index, record.data.data (), static_cast<int> (record.data.size ()),
                               SQLITE_STATIC);
        else
            sqlite3_bind_int64 (statement, index, 0); // use count, last use
    }
};

std::vector<std::string> memberNamesOf (const PlainObject& object)
{
    std::vector<std::string> names;
    for (const auto& member : object.members)
        names.push_back (member.first);
    return names;
}

/// The descriptors of the store's file that hold all their members.
int countRecords (const std::string& path, size_t members)
{
    sqlite3* db = nullptr;
    check (sqlite3_open_v2 (path.c_str (), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK, db, path.c_str ());
    const std::string sql =
        std::string ("SELECT count (*) FROM tyx_objects WHERE class = '")
        + PresetDescriptor::metaClass.getPersistentName ()
        + "' AND (SELECT count (*) FROM tyx_members WHERE object = id) = " + std::to_string (members);
    const auto rows = rowsOf (db, sql.c_str ());
    sqlite3_close (db);
    return std::stoi (rows.at (0).at (0));
}

void BM_FirstScanOfPresetPackages (benchmark::State& state)
{
    Testing::TempFolder folder ("tyx-bench");
    const std::string location = folder.path ("Presets");
    static const bool handlerRegistered = [] {
        FileAttributeStore::instance ()->registerHandler (new PresetFileAttributeHandler);
        return true;
    }();
    benchmark::DoNotOptimize (handlerRegistered);
    if (!writePackages (location))
    {
        state.SkipWithError ("the preset writer did not write every package");
        return;
    }
    const StoreLayout layout = presetStoreLayout (folder.path ());
    auto registry = makeAuto<PresetFileRegistry> ();
    registry->addHandler (new LocationPackageHandler (folderUrl (location)), true);
    auto descriptor = makeAuto<PresetDescriptor> ();
    auto locationRecord = makeAuto<PresetLocation> ();
    const std::vector<std::string> memberNames = memberNamesOf (plainObjectOf (*descriptor));
    const std::vector<std::string> locationMembers = memberNamesOf (plainObjectOf (*locationRecord));

    Turns turns;
    double libraryCPU = 0, plainCPU = 0;
    bool complete = true;
    for (auto _ : state)
    {
        const std::string storePath = folder.path ("store" + std::to_string (turns.rounds) + ".db");
        const std::string plainPath = folder.path ("plain" + std::to_string (turns.rounds) + ".db");
        state.PauseTiming ();
        AutoPtr<DataStore> dataStore = openPresetStore (storePath);
        auto presetStore = std::make_unique<PresetStore> (*dataStore);
        auto plainStore = std::make_unique<PlainStore> (plainPath, layout);
        PlainScan plainScan (*plainStore, memberNames, locationMembers);
        state.ResumeTiming ();
        auto runStore = [&] {
            return seconds ([&] {
                libraryCPU +=
                    cpuSeconds ([&] { PresetStoreSynchronizer (*presetStore, *registry).run (nullptr, false); });
            });
        };
        auto runPlain = [&] { return seconds ([&] { plainCPU += cpuSeconds ([&] { plainScan.run (location); }); }); };
        turns.time (runStore, runPlain);
        state.PauseTiming ();
        presetStore = nullptr;
        dataStore = nullptr;
        plainStore = nullptr;
        complete = complete && countRecords (storePath, memberNames.size ()) == kPresets
                   && countRecords (plainPath, memberNames.size ()) == kPresets && plainScan.recorded == kPresets;
        std::filesystem::remove (storePath);
        std::filesystem::remove (plainPath);
        state.ResumeTiming ();
    }
    registry->terminate ();
    if (!complete)
        state.SkipWithError ("a side did not record every package whole");
    reportRunRatios (state, "scan_ms", turns.library, turns.plain, libraryCPU, plainCPU, kPresets);
}
BENCHMARK (BM_FirstScanOfPresetPackages)->Unit (benchmark::kMillisecond)->Iterations (4);

} // namespace
} // namespace Tyx::Bench

#pragma once

// What the data store's benchmarks share: the presets a scan records (their meta information made as the preset
// writer makes it, in the folders a scan walks, flushed where the scan flushes), the store's file layout read from
// a file that the program's own code made, and plain SQLite writing objects as rows of members into that layout.

#include "BenchSupport.h"

#include "core/packages/PackageInfo.h"
#include "core/url/Url.h"
#include "presets/datastore/DataStore.h"
#include "presets/model/PresetMetaAttributes.h"
#include "presets/store/PresetStore.h"
#include "tyx/core/persistence/IObjectStore.h"
#include "tyx/core/streams/IMemoryStream.h"

#include <sqlite3.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tyx::Bench {

/// A scan's presets: kPresetFolders folders of kPresetsPerFolder each below the location. Two folders make the
/// DataStore::kFlushThreshold entries at which the scan's flush at the end of a folder writes, so a scan of them
/// writes kPresets / (2 * kPresetsPerFolder) transactions of descriptors.
constexpr int kPresetFolders = 100;
constexpr int kPresetsPerFolder = 100;
constexpr int kPresets = kPresetFolders * kPresetsPerFolder;
constexpr int kPresetCategories = 10;

inline std::string presetFolderName (int folder)
{
    return "Folder " + std::string (folder < 10 ? "0" : "") + std::to_string (folder);
}

inline std::string presetName (int index)
{
    return "Preset " + std::to_string (index);
}

inline String textOf (const std::string& utf8)
{
    String text;
    text.appendCString (Encoding::kUTF8, utf8.c_str ());
    return text;
}

inline std::string utf8Of (const String& text)
{
    std::string bytes (static_cast<size_t> (text.length ()) * 3 + 1, '\0');
    text.toCString (Encoding::kUTF8, bytes.data (), static_cast<int32> (bytes.size ()));
    bytes.resize (std::char_traits<char>::length (bytes.c_str ()));
    return bytes;
}

/// The meta information of the index-th preset, with what the preset writer adds when it stores a package.
inline AutoPtr<PackageInfo> presetMeta (int index)
{
    auto meta = makeAuto<PackageInfo> ();
    PresetMetaAttributes attributes (*meta);
    attributes.setString (PresetMetaAttributes::kTitle, textOf (presetName (index)));
    attributes.setString (PresetMetaAttributes::kCategory,
                          textOf ("Category " + std::to_string (index % kPresetCategories)));
    attributes.setString (PresetMetaAttributes::kDescription,
                          textOf ("A sound for the benchmark's scan, number " + std::to_string (index)));
    return meta;
}

inline Url folderUrl (const std::string& path)
{
    Url url;
    url.fromPOSIXPath (path.c_str (), IUrl::kFolder);
    return url;
}

inline Url fileUrl (const std::string& path)
{
    Url url;
    url.fromPOSIXPath (path.c_str (), IUrl::kFile);
    return url;
}

/// A data store on the file with the preset classes registered, as the program's start makes it (the file and
/// its schema are made then).
inline AutoPtr<DataStore> openPresetStore (const std::string& path)
{
    auto store = makeAuto<DataStore> (fileUrl (path));
    PresetStore::registerClasses (*store);
    return store;
}

//------------------------------------------------------------------------------------------------------------------
// Plain SQLite on the store's layout
//------------------------------------------------------------------------------------------------------------------

/// One member's value as plain code holds it.
struct PlainValue
{
    enum Kind
    {
        kNull,
        kInteger,
        kReal,
        kText,
        kBlob
    };
    Kind kind = kNull;
    int64 integer = 0;
    double real = 0;
    std::string bytes; ///< UTF-8 text or the blob's bytes
};

struct PlainObject
{
    std::string className;
    std::vector<std::pair<std::string, PlainValue>> members; ///< in the order the object writes them
};

/// Records what an object's storeMembers writes, as plain values (texts in UTF-8, memory streams as bytes).
class PlainMembers : public Persistence::IObjectState
{
public:
    PlainObject object;

    void set (const char* name, const Variant& value) override
    {
        PlainValue plain;
        if (value.isInt ())
            plain.kind = PlainValue::kInteger, plain.integer = value.getInt ();
        else if (value.isFloat ())
            plain.kind = PlainValue::kReal, plain.real = value.getFloat ();
        else if (value.isString ())
        {
            String text;
            value.toString (text);
            plain.kind = PlainValue::kText, plain.bytes = utf8Of (text);
        }
        else if (UnknownPtr<IMemoryStream> stream = value.getObject ())
        {
            plain.kind = PlainValue::kBlob;
            if (const void* buffer = stream->getBuffer ())
                plain.bytes.assign (static_cast<const char*> (buffer), stream->getSize ());
        }
        object.members.emplace_back (name, std::move (plain));
    }
    void setString (const char* name, const String& text) override { set (name, Variant (text)); }
    void setBinary (const char* name, const void* data, int32 size) override
    {
        PlainValue plain;
        plain.kind = PlainValue::kBlob;
        plain.bytes.assign (static_cast<const char*> (data), static_cast<size_t> (size));
        object.members.emplace_back (name, std::move (plain));
    }
    Variant get (const char*) override { return Variant (); }
};

/// The object's class name and its members as its storeMembers writes them.
template <class Item>
PlainObject plainObjectOf (Item& item)
{
    PlainMembers members;
    members.object.className = item.myClass ().getPersistentName ();
    item.storeMembers (members);
    return std::move (members.object);
}

/// A store file's layout as the program's code made it: the schema statements and settings, and the rows of the
/// registered classes and indexes.
struct StoreLayout
{
    std::vector<std::string> schema;                 ///< sqlite_master's statements, in the order they were made
    std::vector<std::string> settings;               ///< "PRAGMA application_id = ...", "PRAGMA user_version = ..."
    std::vector<std::vector<std::string>> classRows; ///< name, parent, mode
    std::vector<std::vector<std::string>> indexRows; ///< class, member, flags
};

inline void check (bool ok, sqlite3* db, const char* what)
{
    if (!ok)
        throw std::runtime_error (std::string (what) + ": " + (db ? sqlite3_errmsg (db) : "no database"));
}

inline void runSql (sqlite3* db, const std::string& sql)
{
    check (sqlite3_exec (db, sql.c_str (), nullptr, nullptr, nullptr) == SQLITE_OK, db, sql.c_str ());
}

/// The rows of a statement, every column as text.
inline std::vector<std::vector<std::string>> rowsOf (sqlite3* db, const char* sql)
{
    sqlite3_stmt* statement = nullptr;
    check (sqlite3_prepare_v2 (db, sql, -1, &statement, nullptr) == SQLITE_OK, db, sql);
    std::vector<std::vector<std::string>> rows;
    int rc;
    while ((rc = sqlite3_step (statement)) == SQLITE_ROW)
    {
        std::vector<std::string>& row = rows.emplace_back ();
        for (int column = 0; column < sqlite3_column_count (statement); column++)
        {
            const unsigned char* text = sqlite3_column_text (statement, column);
            row.emplace_back (text ? reinterpret_cast<const char*> (text) : "");
        }
    }
    sqlite3_finalize (statement);
    check (rc == SQLITE_DONE, db, sql);
    return rows;
}

/// The layout of a store file that the data store makes with the preset classes registered, as at the
/// program's start; the file is made in the folder and removed again.
inline StoreLayout presetStoreLayout (const std::string& folder)
{
    const std::string path = folder + "/layout.db";
    openPresetStore (path);
    StoreLayout layout;
    sqlite3* db = nullptr;
    check (sqlite3_open_v2 (path.c_str (), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK, db, path.c_str ());
    for (const auto& row : rowsOf (db, "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid"))
        layout.schema.push_back (row[0]);
    for (const char* setting : {"application_id", "user_version"})
        layout.settings.push_back (std::string ("PRAGMA ") + setting + " = "
                                   + rowsOf (db, (std::string ("PRAGMA ") + setting).c_str ()).at (0).at (0));
    layout.classRows = rowsOf (db, "SELECT name, parent, mode FROM tyx_classes ORDER BY rowid");
    layout.indexRows = rowsOf (db, "SELECT class, member, flags FROM tyx_indexes ORDER BY rowid");
    sqlite3_close (db);
    check (layout.schema.size () >= 4 && !layout.classRows.empty (), nullptr, "the store file holds no schema");
    std::filesystem::remove (path);
    return layout;
}

/// Plain SQLite on a fresh file of the store's layout: made as the store makes it (the schema in one transaction,
/// the registrations in another), then objects written as rows of members in transactions of the caller's.
class PlainStore
{
public:
    PlainStore (const std::string& path, const StoreLayout& layout)
    {
        check (sqlite3_open_v2 (path.c_str (), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK,
               db, path.c_str ());
        // The schema deletes members with their object: only with foreign keys on.
        runSql (db, "PRAGMA foreign_keys = ON");
        runSql (db, "BEGIN IMMEDIATE");
        for (const std::string& statement : layout.schema)
            runSql (db, statement);
        for (const std::string& setting : layout.settings)
            runSql (db, setting);
        runSql (db, "COMMIT");
        runSql (db, "BEGIN IMMEDIATE");
        for (const auto& row : layout.classRows)
            runSql (db, "INSERT INTO tyx_classes (name, parent, mode) VALUES ('" + row[0] + "', '" + row[1] + "', "
                            + row[2] + ")");
        for (const auto& row : layout.indexRows)
            runSql (db, "INSERT INTO tyx_indexes (class, member, flags) VALUES ('" + row[0] + "', '" + row[1] + "', "
                            + row[2] + ")");
        runSql (db, "COMMIT");
        check (sqlite3_prepare_v2 (db, "INSERT INTO tyx_objects (class) VALUES (?)", -1, &objectRow, nullptr)
                   == SQLITE_OK,
               db, "prepare");
        check (sqlite3_prepare_v2 (db, "INSERT INTO tyx_members (object, name, value) VALUES (?, ?, ?)", -1, &memberRow,
                                   nullptr)
                   == SQLITE_OK,
               db, "prepare");
    }
    ~PlainStore ()
    {
        sqlite3_finalize (objectRow);
        sqlite3_finalize (memberRow);
        sqlite3_close (db);
    }
    PlainStore (const PlainStore&) = delete;
    PlainStore& operator= (const PlainStore&) = delete;

    sqlite3* handle () const { return db; }

    void begin () { runSql (db, "BEGIN IMMEDIATE"); }
    void commit () { runSql (db, "COMMIT"); }

    /// Starts an object's row; its members follow with member.
    sqlite3_int64 insertObject (const std::string& className)
    {
        sqlite3_bind_text (objectRow, 1, className.data (), static_cast<int> (className.size ()), SQLITE_STATIC);
        check (sqlite3_step (objectRow) == SQLITE_DONE, db, "insert object");
        sqlite3_reset (objectRow);
        return sqlite3_last_insert_rowid (db);
    }

    /// One member row: bind binds the value as parameter 3 of the statement.
    template <class Bind>
    void member (sqlite3_int64 object, const std::string& name, Bind&& bind)
    {
        sqlite3_bind_int64 (memberRow, 1, object);
        sqlite3_bind_text (memberRow, 2, name.data (), static_cast<int> (name.size ()), SQLITE_STATIC);
        bind (memberRow, 3);
        check (sqlite3_step (memberRow) == SQLITE_DONE, db, "insert member");
        sqlite3_reset (memberRow);
    }

    void insert (const PlainObject& object)
    {
        const sqlite3_int64 id = insertObject (object.className);
        for (const auto& entry : object.members)
            member (id, entry.first,
                    [&entry] (sqlite3_stmt* statement, int index) { bindValue (statement, index, entry.second); });
    }

    static void bindValue (sqlite3_stmt* statement, int index, const PlainValue& value)
    {
        const int size = static_cast<int> (value.bytes.size ());
        switch (value.kind)
        {
        case PlainValue::kNull:
            sqlite3_bind_null (statement, index);
            break;
        case PlainValue::kInteger:
            sqlite3_bind_int64 (statement, index, value.integer);
            break;
        case PlainValue::kReal:
            sqlite3_bind_double (statement, index, value.real);
            break;
        case PlainValue::kText:
            sqlite3_bind_text (statement, index, value.bytes.data (), size, SQLITE_STATIC);
            break;
        case PlainValue::kBlob:
            sqlite3_bind_blob (statement, index, value.bytes.data (), size, SQLITE_STATIC);
            break;
        }
    }

private:
    sqlite3* db = nullptr;
    sqlite3_stmt* objectRow = nullptr;
    sqlite3_stmt* memberRow = nullptr;
};

/// The number of descriptors the scan's flushes write at once: the end of a folder writes when this many or
/// more are queued.
inline bool scanFlushes (int queued)
{
    return queued >= DataStore::kFlushThreshold;
}

} // namespace Tyx::Bench

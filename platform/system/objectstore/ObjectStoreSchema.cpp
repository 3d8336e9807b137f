#include "objectstore/ObjectStore.h"

#include "objectstore/MemberState.h"
#include "objectstore/StoreQuery.h"
#include "sql/SqliteConnection.h"
#include "sql/SqliteSavepoint.h"
#include "sql/SqliteStatement.h"
#include "sql/SqliteTransaction.h"
#include "tyx/core/objects/IObject.h"
#include "tyx/core/url/IUrl.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"
#include "tyx/strings/String.h"

#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

// The store's file: opening and checking it, setting a damaged one aside, its schema and the registration rows.

namespace Tyx::ObjectStorage {

using namespace Persistence;

namespace {

/// The schema, as SQLite keeps it (the README shows the same texts).
const char* const kSchema[] = {
    "CREATE TABLE tyx_classes (name TEXT PRIMARY KEY, parent TEXT, mode INTEGER)",
    "CREATE TABLE tyx_indexes (class TEXT, member TEXT, flags INTEGER, PRIMARY KEY (class, member))",
    "CREATE TABLE tyx_objects (id INTEGER PRIMARY KEY, class TEXT NOT NULL)",
    "CREATE TABLE tyx_members (object INTEGER NOT NULL REFERENCES tyx_objects (id) ON DELETE CASCADE, name TEXT NOT NULL, value)",
    "CREATE INDEX tyx_members_object ON tyx_members (object)",
    "CREATE INDEX tyx_members_name_value ON tyx_members (name, value)",
};

IUnknown* createStore (UIDRef, void*)
{
    auto* store = new ObjectStore;
    return store ? static_cast<IObjectStore*> (store) : nullptr;
}

/// The module offers the store from the moment it is loaded, as it does the SQL engine.
const tresult objectStoreRegisteredAtLoad = registerObjectStoreClasses (*GetPlugInManager ());

/// The first column of the first row of a statement run on the raw handle; false (with SQLite's code) when it
/// does not run.
bool firstValue (sqlite3* db, const char* sql, std::string& text, int& rc)
{
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v2 (db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK)
    {
        sqlite3_finalize (statement);
        return false;
    }
    rc = sqlite3_step (statement);
    if (rc == SQLITE_ROW)
    {
        const unsigned char* value = sqlite3_column_text (statement, 0);
        text = value ? reinterpret_cast<const char*> (value) : "";
    }
    sqlite3_finalize (statement);
    if (rc == SQLITE_ROW)
        return true;
    rc = sqlite3_extended_errcode (db);
    return false;
}

} // namespace

tresult ObjectStore::open (const IUrl& url)
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    if (connection)
        return kResultFailed;
    char path[PATH_MAX];
    if (!url.isNativePath () || url.getType () != IUrl::kFile || !url.toPOSIXPath (path, sizeof (path)))
    {
        logError ("Object store: the database is not a local file");
        return kResultFailed;
    }
    fileName = path;

    std::error_code error;
    std::filesystem::create_directories (std::filesystem::path (fileName).parent_path (), error);
    std::string reason;
    OpenResult result = openFile (reason);
    if (result == kDamaged)
    {
        // The store is a cache of the preset files: a fresh one is rebuilt by the next scan, and the damaged
        // file stays beside it for whoever wants to look at it.
        const std::string kept = moveAside ();
        if (kept.empty ())
            result = kRefused;
        else
        {
            std::string again;
            result = openFile (again);
            logError ("Object store: \"" + fileName + "\" " + reason + "; it is kept as \"" + kept
                      + "\" and a new store is started" + (result == kOpened ? "" : ", which " + again));
            return result == kOpened ? kResultOk : result == kInUse ? kResultFalse : kResultFailed;
        }
    }
    switch (result)
    {
    case kOpened:
        return kResultOk;
    case kInUse:
        return kResultFalse;       // the data store says so, once
    default:
        logError ("Object store: \"" + fileName + "\" " + reason + "; it is left as it is and nothing is stored");
        return kResultFailed;
    }
}

ObjectStore::OpenResult ObjectStore::openFile (std::string& reason)
{
    const char* path = fileName.c_str ();
    struct stat info {};
    const bool exists = ::stat (path, &info) == 0;
    if (exists && !S_ISREG (info.st_mode))
    {
        reason = "is not a file";
        return kRefused;
    }
    // A file of no bytes is what a crash before the first write leaves: SQLite reads it as an empty database.
    const bool fresh = !exists || info.st_size == 0;
    int32 code = 0;
    connection = Sqlite::SqliteConnection::open (path, kBusyTimeoutMilliseconds, &code);
    if (!connection)
    {
        if (Sqlite::SqliteConnection::isBusy (code))
            return kInUse;
        const int32 primary = code & 0xff;
        if (exists && !fresh && (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT))
        {
            reason = primary == SQLITE_NOTADB ? "is not a database" : "is damaged";
            return kDamaged;
        }
        reason = "cannot be opened (" + std::string (sqlite3_errstr (code)) + ")";
        return kRefused;
    }
    OpenResult result = initialize (fresh, reason);
    if (result != kOpened)
        closeConnection ();
    return result;
}

std::string ObjectStore::moveAside ()
{
    for (int number = 1; number < 1000; number++)
    {
        std::string kept = fileName + ".damaged" + (number > 1 ? "-" + std::to_string (number) : "");
        struct stat info {};
        if (::lstat (kept.c_str (), &info) == 0 || ::lstat ((kept + "-journal").c_str (), &info) == 0)
            continue;
        // The same rename on the journal keeps it with its database: played on a fresh file, it would
        // damage that one too.
        if (::rename (fileName.c_str (), kept.c_str ()) != 0)
            return {};
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            ::rename ((fileName + suffix).c_str (), (kept + suffix).c_str ());
        ::unlink ((fileName + kUnclosedSuffix).c_str ());
        return kept;
    }
    return {};
}

void ObjectStore::setAsideDamaged ()
{
    damageSeen = false;
    String message;
    connection->getLastError (message);
    const std::string why = utf8Of (Variant (message));
    // The transaction's writes are gone with the file; it stays open and failed, so that its other writes are
    // refused and its commit answers failure rather than writing them to the fresh store.
    if (inTransaction)
        transactionFailed = true;
    transaction = nullptr;
    registrationsInTransaction = false;
    statements.clear ();
    connection->release ();
    connection = nullptr;
    markedUnclosed = false;
    // Iterators read before load their objects afresh: from the fresh store, none.
    generation++;
    // Every registration goes to the fresh file, with the next transaction when one is open.
    pendingClasses.insert (storedClasses.begin (), storedClasses.end ());
    pendingIndexes.insert (storedIndexes.begin (), storedIndexes.end ());
    storedClasses.clear ();
    storedIndexes.clear ();
    registrationsWaiting = false;

    const std::string kept = moveAside ();
    std::string again;
    const OpenResult result = kept.empty () ? kRefused : openFile (again);
    if (kept.empty ())
        logError ("Object store: \"" + fileName + "\" is damaged (" + why
                  + "); it cannot be moved aside, so it is left as it is and nothing more is stored");
    else
        logError ("Object store: \"" + fileName + "\" is damaged (" + why + "); it is kept as \"" + kept
                  + "\" and a new store is started" + (result == kOpened ? "" : ", which " + again));
    if (result == kOpened && !inTransaction)
        recordRegistrations ();
}

ObjectStore::DamageCheck::~DamageCheck ()
{
    if (store.damageSeen && store.connection)
        store.setAsideDamaged ();
    store.damageSeen = false;
}

ObjectStore::OpenResult ObjectStore::initialize (bool fresh, std::string& reason)
{
    sqlite3* db = connection->getHandle ();
    auto failed = [&] (int rc, const char* why) {
        if (Sqlite::SqliteConnection::isBusy (rc))
            return kInUse;
        const int32 primary = rc & 0xff;
        if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        {
            reason = "is damaged";
            return kDamaged;
        }
        reason = why;
        return kRefused;
    };
    if (!fresh)
    {
        std::string application, version, tables, pages, pageSize;
        int rc = SQLITE_OK;
        if (!firstValue (db, "PRAGMA application_id", application, rc) || !firstValue (db, "PRAGMA user_version", version, rc)
            || !firstValue (db, "SELECT count (*) FROM sqlite_master", tables, rc)
            || !firstValue (db, "PRAGMA page_count", pages, rc) || !firstValue (db, "PRAGMA page_size", pageSize, rc))
            return failed (rc, "cannot be read");
        // The whole file is read only when the last run did not close the store, or the file is not as long
        // as its header says: at every start it would cost a read of everything.
        struct stat info {};
        const bool unclosed = ::stat ((fileName + kUnclosedSuffix).c_str (), &info) == 0;
        const bool sizeAgrees = ::stat (fileName.c_str (), &info) == 0
                                && std::stoll (pages) * std::stoll (pageSize) == static_cast<long long> (info.st_size);
        if (unclosed || !sizeAgrees)
        {
            std::string check;
            if (!firstValue (db, "PRAGMA quick_check", check, rc))
                return failed (rc, "cannot be read");
            if (check != "ok")
            {
                reason = "is damaged (it fails SQLite's quick check)";
                return kDamaged;
            }
            // Checked once: a later start that writes nothing would otherwise read the whole file again.
            if (unclosed)
                ::unlink ((fileName + kUnclosedSuffix).c_str ());
        }
        if (std::stoll (application) == kApplicationID)
        {
            if (std::stoll (version) > kSchemaVersion)
            {
                reason = "was written by a newer version (" + version + ")";
                return kRefused;
            }
        }
        else if (std::stoll (application) == 0 && std::stoll (tables) == 0)
            fresh = true;       // an empty database: nobody's yet
        else
        {
            reason = "belongs to another program";
            return kRefused;
        }
    }
    if (!registerLikeFunction (db) || connection->execute ("PRAGMA foreign_keys = ON") != kResultOk)
    {
        reason = "cannot be prepared for queries";
        return kRefused;
    }
    if (!fresh)
        return readRegistrations () ? kOpened : failed (connection->getLastCode (), "cannot be read");

    {
        Sqlite::SqliteTransaction schema (*connection, Sqlite::SqliteTransaction::kImmediate);
        bool made = schema.isBegun ();
        for (const char* statement : kSchema)
            made = made && connection->execute (statement) == kResultOk;
        made = made && connection->execute (("PRAGMA application_id = " + std::to_string (kApplicationID)).c_str ()) == kResultOk;
        made = made && connection->execute (("PRAGMA user_version = " + std::to_string (kSchemaVersion)).c_str ()) == kResultOk;
        if (made && schema.commit ())
            return kOpened;
    }
    return failed (connection->getLastCode (), "cannot be written");
}

bool ObjectStore::readRegistrations ()
{
    auto classRows = prepare ("SELECT name, parent, mode FROM tyx_classes");
    auto indexRows = prepare ("SELECT class, member, flags FROM tyx_indexes");
    if (!classRows || !indexRows)
        return false;
    tresult rc;
    while ((rc = classRows->step ()) == kResultOk)
    {
        Variant name, parent, mode;
        classRows->readColumn (0, name);
        classRows->readColumn (1, parent);
        classRows->readColumn (2, mode);
        storedClasses[utf8Of (name)] = {utf8Of (parent), static_cast<int32> (mode.getInt ())};
    }
    if (rc == kResultFailed)
        return false;
    while ((rc = indexRows->step ()) == kResultOk)
    {
        Variant className, member, flags;
        indexRows->readColumn (0, className);
        indexRows->readColumn (1, member);
        indexRows->readColumn (2, flags);
        storedIndexes[{utf8Of (className), utf8Of (member)}] = static_cast<int32> (flags.getInt ());
    }
    return rc != kResultFailed;
}

void ObjectStore::recordRegistrations ()
{
    // Only a row the file lacks is written, so a start that changes nothing writes nothing. When the file is
    // locked the rows wait for the next write transaction rather than holding up every registration.
    if (inTransaction || registrationsWaiting || (pendingClasses.empty () && pendingIndexes.empty ()))
        return;
    Sqlite::SqliteTransaction rows (*connection, Sqlite::SqliteTransaction::kImmediate);
    if (rows.isBegun ())
    {
        markUnclosed ();
        if (writeRegistrations () && rows.commit ())
        {
            registrationsWritten ();
            return;
        }
        noteFailure ();
    }
    registrationsWaiting = true;
}

void ObjectStore::registrationsWritten ()
{
    for (auto& [name, row] : pendingClasses)
        storedClasses[name] = row;
    for (auto& [key, flags] : pendingIndexes)
        storedIndexes[key] = flags;
    pendingClasses.clear ();
    pendingIndexes.clear ();
    registrationsWaiting = false;
}

void ObjectStore::markUnclosed ()
{
    if (markedUnclosed)
        return;
    const int marker = ::open ((fileName + kUnclosedSuffix).c_str (), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    markedUnclosed = marker >= 0;
    if (marker >= 0)
        ::close (marker);
}

bool ObjectStore::writeRegistrations ()
{
    for (const auto& [name, row] : pendingClasses)
        if (!run ("INSERT OR REPLACE INTO tyx_classes (name, parent, mode) VALUES (?, ?, ?)",
                  {textValue (name), textValue (row.first), Variant (row.second)}))
            return false;
    for (const auto& [key, flags] : pendingIndexes)
        if (!run ("INSERT OR REPLACE INTO tyx_indexes (class, member, flags) VALUES (?, ?, ?)",
                  {textValue (key.first), textValue (key.second), Variant (flags)}))
            return false;
    return true;
}

tresult ObjectStore::registerClass (ITypeInfo& type, int32 mode)
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    DamageCheck damage {*this};
    const char* name = type.getClassName ();
    if (!connection || !name || !*name)
        return kResultFailed;
    ClassRecord& record = classes[name];
    record.type = &type;
    ITypeInfo* parent = type.getParentType ();
    record.parent = parent && parent->getClassName () ? parent->getClassName () : "";
    // The members a class has are those a fresh object of it writes.
    if (IUnknown* instance = type.createInstance ())
    {
        if (UnknownPtr<IPersistentObject> persistent = instance)
        {
            MemberState state;
            persistent->storeMembers (state);
            for (const auto& member : state.getMembers ())
                record.members.insert (member.first);
        }
        instance->release ();
    }
    // The row is written with the next transaction, and only when the file does not hold it already: a start
    // that changes nothing writes nothing.
    const std::pair<std::string, int32> row {record.parent, mode};
    auto stored = storedClasses.find (name);
    if (stored == storedClasses.end () || stored->second != row)
        pendingClasses[name] = row;
    else
        pendingClasses.erase (name);
    recordRegistrations ();
    return kResultOk;
}

tresult ObjectStore::addIndex (ITypeInfo& type, const char* member, int32 flags)
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    DamageCheck damage {*this};
    const char* name = type.getClassName ();
    if (!connection || !name || !member || !*member)
        return kResultFailed;
    auto found = classes.find (name);
    if (found == classes.end ())
    {
        logError ("Object store: an index on the unregistered class \"" + std::string (name) + "\"");
        return kResultFailed;
    }
    found->second.members.insert (member);
    const std::pair<std::string, std::string> key {name, member};
    auto stored = storedIndexes.find (key);
    if (stored == storedIndexes.end () || stored->second != flags)
        pendingIndexes[key] = flags;
    else
        pendingIndexes.erase (key);
    recordRegistrations ();
    return kResultOk;
}

tresult registerObjectStoreClasses (IPlugInManager& manager)
{
    PlugInClassInfo info;
    info.classID = kObjectStoreClassID;
    info.name = "Tyx:ObjectStore";
    info.category = "Database";
    info.description = "Object store on SQLite 3";
    return manager.registerClass (info, &createStore, nullptr);
}

} // namespace Tyx::ObjectStorage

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

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <initializer_list>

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

/// The first columns of the first row of a statement run on the raw handle, as texts; false (with SQLite's code)
/// when it does not run.
bool firstRow (sqlite3* db, const char* sql, std::initializer_list<std::string*> texts, int& rc)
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
        int column = 0;
        for (std::string* text : texts)
        {
            const unsigned char* value = sqlite3_column_text (statement, column++);
            *text = value ? reinterpret_cast<const char*> (value) : "";
        }
    }
    sqlite3_finalize (statement);
    if (rc == SQLITE_ROW)
        return true;
    rc = sqlite3_extended_errcode (db);
    return false;
}

/// The first column of the first row of a statement run on the raw handle.
bool firstValue (sqlite3* db, const char* sql, std::string& text, int& rc)
{
    return firstRow (db, sql, {&text}, rc);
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
    // The store is a cache of the preset files: a fresh one is rebuilt by the next scan, and the damaged file
    // stays beside it for whoever wants to look at it.
    if (result == kDamaged)
        result = setAsideAndOpen (reason);
    else if (result == kRefused)
        logError ("Object store: \"" + fileName + "\" " + reason + "; it is left as it is and nothing is stored");
    // The marks of gone runs that a failed check leaves stay for the next start to check again.
    deadMarks.clear ();
    // In use: the data store says so, once.
    return result == kOpened ? kResultOk : result == kInUse ? kResultFalse : kResultFailed;
}

ObjectStore::OpenResult ObjectStore::openFile (std::string& reason)
{
    deadMarks.clear ();
    openedFile = {};
    const char* path = fileName.c_str ();
    struct stat info {};
    const bool exists = ::stat (path, &info) == 0;
    if (exists && !S_ISREG (info.st_mode))
    {
        reason = "is not a file";
        return kRefused;
    }
    int32 code = 0;
    connection = Sqlite::SqliteConnection::open (path, kBusyTimeoutMilliseconds, &code);
    if (!connection)
    {
        if (Sqlite::SqliteConnection::isBusy (code))
        {
            reason = "is in use";
            return kInUse;
        }
        const int32 primary = code & 0xff;
        // A file of no bytes is what a crash before the first write leaves: SQLite reads it as an empty database.
        if (exists && info.st_size > 0 && (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT))
        {
            openedFile = {info.st_dev, info.st_ino, true};
            reason = primary == SQLITE_NOTADB ? "is not a database" : "is damaged";
            return kDamaged;
        }
        reason = "cannot be opened (" + std::string (sqlite3_errstr (code)) + ")";
        return kRefused;
    }
    // Known only when the path still names the file SQLite opened: otherwise nothing is ever set aside for it.
    struct stat opened {};
    if (::stat (path, &opened) == 0 && !fileMoved ())
        openedFile = {opened.st_dev, opened.st_ino, true};
    OpenResult result = initialize (reason);
    if (result != kOpened)
        closeConnection ();
    return result;
}

void ObjectStore::followMove ()
{
    if (!connection || !fileMoved ())
        return;
    movedSeen = true;
    openAgain ();
}

bool ObjectStore::fileMoved () const
{
    int moved = 0;
    return connection
           && sqlite3_file_control (connection->getHandle (), "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK
           && moved != 0;
}

std::vector<ObjectStore::DeadMark> ObjectStore::collectDeadMarks () const
{
    namespace fs = std::filesystem;
    const fs::path file (fileName);
    const std::string oldMark = file.filename ().string () + kUnclosedSuffix;
    std::vector<DeadMark> marks;
    std::error_code error;
    fs::directory_iterator entry (file.parent_path (), error);
    for (const fs::directory_iterator end; !error && entry != end; entry.increment (error))
    {
        const std::string name = entry->path ().filename ().string ();
        if (name != oldMark && name.rfind (oldMark + "-", 0) != 0)
            continue;
        const std::string path = entry->path ().string ();
        if (path == ownMarkPath)
            continue;
        // A lock that can be had is nobody's: its run is gone. A run that closes removes its mark before letting
        // go of the lock, so a mark no longer at its path was a clean close.
        Files::FileLock held = Files::FileLock::open (path, true);
        struct stat opened {}, named {};
        if (held.isHeld () && ::fstat (held.getDescriptor (), &opened) == 0 && ::lstat (path.c_str (), &named) == 0
            && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
            marks.push_back ({path, std::move (held)});
    }
    return marks;
}

void ObjectStore::removeDeadMarks ()
{
    // Each is removed while it is held, so that no other start takes it for its own to check meanwhile.
    for (const DeadMark& mark : deadMarks)
        ::unlink (mark.path.c_str ());
    deadMarks.clear ();
}

ObjectStore::Aside ObjectStore::moveAside (std::string& kept)
{
    for (int number = 1; number < 1000; number++)
    {
        kept = fileName + ".damaged" + (number > 1 ? "-" + std::to_string (number) : "");
        struct stat info {};
        if (::lstat (kept.c_str (), &info) == 0 || ::lstat ((kept + "-journal").c_str (), &info) == 0)
            continue;
        // Another process that met the same damage may have set the file aside already and made a fresh store
        // at the path: that one is not ours to move.
        if (!openedFile.known || ::stat (fileName.c_str (), &info) != 0 || info.st_dev != openedFile.device
            || info.st_ino != openedFile.inode)
            return Aside::kElsewhere;
        if (renameat2 (AT_FDCWD, fileName.c_str (), AT_FDCWD, kept.c_str (), RENAME_NOREPLACE) != 0)
        {
            if (errno == EEXIST)
                continue;       // another process took the name meanwhile
            // A file system without the rename that never replaces: the name was free a moment ago.
            if ((errno != EINVAL && errno != ENOSYS) || ::rename (fileName.c_str (), kept.c_str ()) != 0)
                return Aside::kStuck;
        }
        // The same rename on the journal keeps it with its database: played on a fresh file, it would
        // damage that one too.
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            ::rename ((fileName + suffix).c_str (), (kept + suffix).c_str ());
        // The marks of gone runs were about the file set aside; those of running stores stay theirs.
        removeDeadMarks ();
        openedFile = {};
        return Aside::kKept;
    }
    return Aside::kStuck;
}

ObjectStore::OpenResult ObjectStore::setAsideAndOpen (std::string reason)
{
    // Bounded: each round either sets a file aside or finds that another process did, and a file it put in
    // place that is damaged as well is set aside by the next.
    for (int round = 0; round < 3; round++)
    {
        std::string kept;
        const Aside aside = moveAside (kept);
        if (aside == Aside::kStuck)
        {
            logError ("Object store: \"" + fileName + "\" " + reason
                      + "; it cannot be moved aside, so it is left as it is and nothing is stored");
            return kRefused;
        }
        std::string again;
        const OpenResult result = openFile (again);
        if (aside == Aside::kKept)
        {
            logError ("Object store: \"" + fileName + "\" " + reason + "; it is kept as \"" + kept
                      + "\" and a new store is started" + (result == kOpened ? "" : ", which " + again));
            return result;
        }
        // Another process set the file aside and said so: what is at the path now is the store.
        if (result != kDamaged)
        {
            if (result != kOpened)
                logError ("Object store: \"" + fileName + "\" was set aside by another process, and the file now there "
                          + again + (result == kInUse ? "" : "; it is left as it is and nothing is stored"));
            return result;
        }
        reason = again;
    }
    logError ("Object store: \"" + fileName + "\" is replaced by damaged files again and again; nothing is stored");
    return kRefused;
}

void ObjectStore::openAgain ()
{
    const bool damaged = damageSeen;
    damageSeen = false;
    movedSeen = false;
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
    // Iterators read before load their objects afresh: from the fresh store, none.
    generation++;
    // Every registration goes to the file now at the path, with the next transaction when one is open.
    pendingClasses.insert (storedClasses.begin (), storedClasses.end ());
    pendingIndexes.insert (storedIndexes.begin (), storedIndexes.end ());
    storedClasses.clear ();
    storedIndexes.clear ();
    registrationsWaiting = false;

    (void) openPathAgain (damaged ? "is damaged (" + why + ")" : std::string ());
}

ObjectStore::OpenResult ObjectStore::openPathAgain (const std::string& damage)
{
    OpenResult result = kRefused;
    if (!damage.empty ())
        result = setAsideAndOpen (damage);
    else
    {
        // The file was moved away while open: whoever moved it has said why.
        std::string reason;
        result = openFile (reason);
        if (result == kDamaged)
            result = setAsideAndOpen (reason);
        else if (result == kRefused)
            logError ("Object store: \"" + fileName + "\" was moved away while open, and the file now there " + reason
                      + "; nothing more is stored");
    }
    deadMarks.clear ();
    // Another program holds the file now at the path: the next write opens it once it is free, and is answered
    // "in use" until then, as the writes of a store that opened a file in use are.
    reopenWhenFree = result == kInUse;
    if (result == kOpened && !inTransaction)
        recordRegistrations ();
    return result;
}

ObjectStore::DamageCheck::~DamageCheck ()
{
    if ((store.damageSeen || store.movedSeen) && store.connection)
        store.openAgain ();
    store.damageSeen = false;
    store.movedSeen = false;
}

ObjectStore::OpenResult ObjectStore::initialize (std::string& reason)
{
    sqlite3* db = connection->getHandle ();
    auto failed = [&] (int rc, const char* why) {
        if (Sqlite::SqliteConnection::isBusy (rc))
        {
            reason = "is in use";
            return kInUse;
        }
        const int32 primary = rc & 0xff;
        if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        {
            reason = "is damaged";
            return kDamaged;
        }
        reason = why;
        return kRefused;
    };
    if (!registerLikeFunction (db) || connection->execute ("PRAGMA foreign_keys = ON") != kResultOk)
    {
        reason = "cannot be prepared for queries";
        return kRefused;
    }
    std::string application, version, tables, pages, pageSize;
    int rc = SQLITE_OK;
    // One statement, so one read transaction: read one by one, another process could make the store between two
    // reads, and an identifier read before it with tables read after would look like another program's file. The
    // read of sqlite_master begins the statement's transaction before any row is made; the pragma functions'
    // own statements run inside it.
    auto readHeader = [&] {
        return firstRow (db,
                         "SELECT a.application_id, v.user_version, (SELECT count (*) FROM sqlite_master) "
                         "FROM pragma_application_id a, pragma_user_version v",
                         {&application, &version, &tables}, rc);
    };
    if (!readHeader () || !firstValue (db, "PRAGMA page_count", pages, rc)
        || !firstValue (db, "PRAGMA page_size", pageSize, rc))
        return failed (rc, "cannot be read");
    // The whole file is read only when a run is gone without closing the store, or the file is not as long as
    // its header says: at every start it would cost a read of everything.
    deadMarks = collectDeadMarks ();
    struct stat info {};
    const bool sizeAgrees = ::stat (fileName.c_str (), &info) == 0
                            && std::stoll (pages) * std::stoll (pageSize) == static_cast<long long> (info.st_size);
    if (!deadMarks.empty () || !sizeAgrees)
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
        removeDeadMarks ();
    }
    if (std::stoll (application) == 0 && std::stoll (tables) == 0)
    {
        // An empty database, nobody's yet; but another process may be making the store in it at this moment. Under
        // the write lock it is either still empty, and ours to make, or made, and read as it is.
        Sqlite::SqliteTransaction schema (*connection, Sqlite::SqliteTransaction::kImmediate);
        if (!schema.isBegun ())
            return failed (connection->getLastCode (), "cannot be written");
        if (!readHeader ())
            return failed (rc, "cannot be read");
        if (std::stoll (application) == 0 && std::stoll (tables) == 0)
        {
            const std::string identify = "PRAGMA application_id = " + std::to_string (kApplicationID);
            const std::string number = "PRAGMA user_version = " + std::to_string (kSchemaVersion);
            bool made = true;
            for (const char* statement : kSchema)
                made = made && connection->execute (statement) == kResultOk;
            for (const std::string& statement : {identify, number})
                made = made && connection->execute (statement.c_str ()) == kResultOk;
            if (made && schema.commit ())
                return kOpened;
            return failed (connection->getLastCode (), "cannot be written");
        }
    }
    if (std::stoll (application) != kApplicationID)
    {
        reason = "belongs to another program";
        return kRefused;
    }
    if (std::stoll (version) > kSchemaVersion)
    {
        reason = "was written by a newer version (" + version + ")";
        return kRefused;
    }
    return readRegistrations () ? kOpened : failed (connection->getLastCode (), "cannot be read");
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
    if (ownMark.isHeld ())
        return;
    // Numbered within the process as well: two stores of one process on one file are two runs.
    static std::atomic<unsigned> runs {0};
    for (int attempt = 0; attempt < 3; attempt++)
    {
        ownMarkPath = fileName + kUnclosedSuffix + "-" + std::to_string (::getpid ()) + "-" + std::to_string (++runs);
        ownMark = Files::FileLock::open (ownMarkPath, true, true);
        if (ownMark.isHeld ())
            return;
        const bool taken = errno == EWOULDBLOCK;
        // The name is this run's: a mark it cannot hold goes at once, or every write would leave one more that
        // nobody removes (a file system that keeps no locks).
        if (ownMark.getDescriptor () >= 0)
            ::unlink (ownMarkPath.c_str ());
        ownMark.release ();
        // Another start listed the mark between its making and its lock and took it for a gone run's: another
        // one, so that this run's writes are not left without a mark.
        if (!taken)
            return;
    }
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

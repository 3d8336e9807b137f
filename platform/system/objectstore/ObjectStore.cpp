#include "objectstore/ObjectStore.h"

#include "objectstore/MemberState.h"
#include "objectstore/ObjectIterator.h"
#include "objectstore/StoreQuery.h"
#include "sql/SqliteConnection.h"
#include "sql/SqliteStatement.h"
#include "sql/SqliteTransaction.h"
#include "tyx/core/containers/IArrayObject.h"
#include "tyx/core/objects/IObject.h"
#include "tyx/core/url/IUrl.h"
#include "tyx/system/ILogger.h"
#include "tyx/system/IPlugInManager.h"
#include "tyx/system/SystemModule.h"
#include "tyx/strings/String.h"

#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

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

Variant textValue (const std::string& text)
{
    String string;
    string.appendCString (Encoding::kUTF8, text.c_str ());
    return Variant (string, true);
}

std::string classNameOf (IPersistentObject& object)
{
    UnknownPtr<IObject> scriptable (&object);
    if (!scriptable)
        return {};
    const char* name = scriptable->getTypeInfo ().getClassName ();
    return name ? name : "";
}

} // namespace

//------------------------------------------------------------------------------------------------------------
// StoreReference

tresult StoreReference::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<IStoreReference> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

//------------------------------------------------------------------------------------------------------------
// ObjectStore

ObjectStore::ObjectStore ()
: reference (new StoreReference)
{
}

ObjectStore::~ObjectStore ()
{
    closeConnection ();
}

void ObjectStore::closeConnection ()
{
    if (!connection)
        return;
    if (inTransaction)
        rollback ();
    statements.clear ();
    connection->release ();
    connection = nullptr;
    // Statements of iterators still alive hold the connection, but they only read: the writes are done.
    if (markedUnclosed && !damageSeen)
        ::unlink ((fileName + kUnclosedSuffix).c_str ());
    markedUnclosed = false;
}

tresult ObjectStore::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<IObjectStore> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

void ObjectStore::logError (const std::string& text) const
{
    if (ILogger* logger = GetLogger ())
        logger->logCString (kLogError, text.c_str ());
}

void ObjectStore::noteFailure ()
{
    const int32 primary = connection ? connection->getLastCode () & 0xff : 0;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        damageSeen = true;
}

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

AutoPtr<Sqlite::SqliteStatement> ObjectStore::prepare (const std::string& sql, const std::vector<Variant>& values)
{
    // The module's connection makes only its own statements.
    auto statement = adopt (static_cast<Sqlite::SqliteStatement*> (connection->prepare (sql.c_str ())));
    if (!statement)
        return nullptr;
    for (size_t i = 0; i < values.size (); i++)
        if (statement->bind (static_cast<int32> (i), values[i]) != kResultOk)
            return nullptr;
    return statement;
}

Sqlite::SqliteStatement* ObjectStore::kept (const char* sql)
{
    auto& statement = statements[sql];
    if (!statement)
        statement = prepare (sql);
    else
        statement->reset ();
    return statement.get ();
}

bool ObjectStore::run (const char* sql, const std::vector<Variant>& values)
{
    auto statement = prepare (sql, values);
    return statement && statement->execute () == kResultOk;
}

tresult ObjectStore::registerClass (ITypeInfo& type, int32 mode)
{
    std::lock_guard<std::recursive_mutex> guard (lock);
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

tresult ObjectStore::beginTransaction ()
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    if (!connection || inTransaction)
        return kResultFailed;
    // IMMEDIATE takes the write lock now, so another program's lock shows here, before anything is written.
    if (connection->execute ("BEGIN IMMEDIATE") != kResultOk)
        return Sqlite::SqliteConnection::isBusy (connection->getLastCode ()) ? kResultFalse : kResultFailed;
    markUnclosed ();
    inTransaction = true;
    transactionFailed = false;
    handed.clear ();
    // The rows are the store's own bookkeeping: one that cannot be written waits for the next transaction
    // rather than costing this one's objects.
    if (!writeRegistrations ())
        noteFailure ();
    return kResultOk;
}

tresult ObjectStore::commit ()
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    if (!connection || !inTransaction)
        return kResultFailed;
    if (!transactionFailed && connection->commitTransaction () == kResultOk)
    {
        inTransaction = false;
        handed.clear ();
        registrationsWritten ();
        return kResultOk;
    }
    // A commit that waited in vain for readers of another program leaves nothing written: in use, not failed.
    const bool busy = !transactionFailed && Sqlite::SqliteConnection::isBusy (connection->getLastCode ());
    if (!busy)
        noteFailure ();
    rollback ();
    if (busy)
        return kResultFalse;
    logError ("Object store: a write to \"" + fileName + "\" failed; the whole transaction was dropped");
    return kResultFailed;
}

tresult ObjectStore::rollbackTransaction ()
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    if (!connection || !inTransaction)
        return kResultFailed;
    rollback ();
    return kResultOk;
}

void ObjectStore::hand (IPersistentObject& object, int64 previousID)
{
    AutoPtr<IPersistentObject> held;
    held.share (&object);
    handed.push_back ({std::move (held), previousID});
}

void ObjectStore::rollback ()
{
    connection->rollbackTransaction ();
    inTransaction = false;
    // In reverse, so that an object written twice ends with what it had before the first write.
    for (auto entry = handed.rbegin (); entry != handed.rend (); ++entry)
        entry->object->setStoreReference (entry->id != 0 ? reference.get () : nullptr, entry->id);
    handed.clear ();
}

tresult ObjectStore::write (const char* what, bool (ObjectStore::*step) (IPersistentObject&, int64&),
                            IPersistentObject& object)
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    if (!connection)
        return kResultFailed;
    // In a transaction a failed write drops the whole transaction at commit, so no write needs a savepoint of
    // its own; alone, the object's rows still go in or out together.
    const bool alone = !inTransaction;
    if (alone && connection->execute ("SAVEPOINT tyx_write") != kResultOk)
    {
        noteFailure ();
        return kResultFailed;
    }
    generation++;
    int64 id = 0;
    if ((this->*step) (object, id) && (!alone || connection->execute ("RELEASE tyx_write") == kResultOk))
        return kResultOk;
    noteFailure ();
    String message;
    connection->getLastError (message);
    if (alone)
    {
        connection->execute ("ROLLBACK TO tyx_write");
        connection->execute ("RELEASE tyx_write");
    }
    else
        transactionFailed = true;
    logError ("Object store: " + std::string (what) + " of object " + std::to_string (id) + " in \"" + fileName
              + "\" failed: " + utf8Of (Variant (message)));
    return kResultFailed;
}

bool ObjectStore::writeMembers (int64 id, MemberState& state)
{
    Sqlite::SqliteStatement* statement = kept ("INSERT INTO tyx_members (object, name, value) VALUES (?, ?, ?)");
    if (!statement)
        return false;
    for (const auto& [name, value] : state.getMembers ())
    {
        if (statement->bind (0, Variant (id)) != kResultOk || statement->bindUTF8 (1, name) != kResultOk
            || statement->bind (2, bindableValue (value)) != kResultOk || statement->execute () != kResultOk)
            return false;
    }
    return true;
}

bool ObjectStore::insertRows (IPersistentObject& object, int64& id)
{
    const std::string className = classNameOf (object);
    if (!classes.count (className))
    {
        connection->fail (("the class \"" + className + "\" is not registered").c_str ());
        return false;
    }
    Sqlite::SqliteStatement* row = kept ("INSERT INTO tyx_objects (class) VALUES (?)");
    if (!row || row->bind (0, textValue (className)) != kResultOk || row->execute () != kResultOk)
        return false;
    id = connection->getLastInsertID ();
    MemberState state;
    object.storeMembers (state);
    if (!writeMembers (id, state))
        return false;
    object.setStoreReference (reference, id);
    if (inTransaction)
        hand (object, 0);
    return true;
}

bool ObjectStore::updateRows (IPersistentObject& object, int64& id)
{
    id = object.getStoreID ();
    Sqlite::SqliteStatement* exists = kept ("SELECT 1 FROM tyx_objects WHERE id = ?");
    const bool found = exists && exists->bind (0, Variant (id)) == kResultOk && exists->step () == kResultOk;
    if (exists)
        exists->reset ();       // a statement left on its row would keep its read open
    if (!found)
    {
        connection->fail ("the object is not in the store");
        return false;
    }
    MemberState state;
    object.storeMembers (state);
    Sqlite::SqliteStatement* clear = kept ("DELETE FROM tyx_members WHERE object = ?");
    return clear && clear->bind (0, Variant (id)) == kResultOk && clear->execute () == kResultOk
           && writeMembers (id, state);
}

bool ObjectStore::removeRows (IPersistentObject& object, int64& id)
{
    id = object.getStoreID ();
    Sqlite::SqliteStatement* members = kept ("DELETE FROM tyx_members WHERE object = ?");
    if (!members || members->bind (0, Variant (id)) != kResultOk || members->execute () != kResultOk)
        return false;
    Sqlite::SqliteStatement* row = kept ("DELETE FROM tyx_objects WHERE id = ?");
    if (!row || row->bind (0, Variant (id)) != kResultOk || row->execute () != kResultOk)
        return false;
    object.setStoreReference (nullptr, 0);
    if (inTransaction)
        hand (object, id);
    return true;
}

tresult ObjectStore::insert (IPersistentObject& object)
{
    return write ("the insert", &ObjectStore::insertRows, object);
}

tresult ObjectStore::update (IPersistentObject& object)
{
    if (object.getStoreID () == 0)
    {
        logError ("Object store: an update of an object that was never stored does nothing");
        return kResultFalse;
    }
    return write ("the update", &ObjectStore::updateRows, object);
}

tresult ObjectStore::remove (IPersistentObject& object)
{
    if (object.getStoreID () == 0)
    {
        logError ("Object store: a removal of an object that was never stored does nothing");
        return kResultFalse;
    }
    return write ("the removal", &ObjectStore::removeRows, object);
}

std::vector<std::string> ObjectStore::classFamily (ITypeInfo& type) const
{
    std::vector<std::string> family;
    const char* name = type.getClassName ();
    if (!name || !classes.count (name))
        return family;
    for (const auto& [className, record] : classes)
        for (ITypeInfo* ancestor = record.type; ancestor; ancestor = ancestor->getParentType ())
            if (ancestor == &type || (ancestor->getClassName () && std::string (ancestor->getClassName ()) == name))
            {
                family.push_back (className);
                break;
            }
    return family;
}

bool ObjectStore::knowsMember (const std::string& className, const char* member) const
{
    // Parents are followed by name; a chain longer than the registry has a loop.
    std::string name = className;
    for (size_t steps = 0; steps <= classes.size (); steps++)
    {
        auto found = classes.find (name);
        if (found == classes.end ())
            return false;
        if (found->second.members.count (member))
            return true;
        name = found->second.parent;
    }
    return false;
}

bool ObjectStore::makeCondition (ITypeInfo& type, IExpression* expression, std::string& sql,
                                 std::vector<Variant>& values)
{
    const std::string className = type.getClassName () ? type.getClassName () : "";
    const std::vector<std::string> family = classFamily (type);
    if (family.empty ())
    {
        logError ("Object store: a query of the unregistered class \"" + className + "\" answers nothing");
        return false;
    }
    std::string list;
    for (const auto& name : family)
    {
        list += list.empty () ? "?" : ", ?";
        values.push_back (textValue (name));
    }
    sql = "o.class IN (" + list + ")";
    if (!expression)
        return true;
    StoreCondition condition = translateExpression (
        *expression, [&] (const char* member) { return knowsMember (className, member); });
    if (condition.sql.empty ())
    {
        logError ("Object store: a query of \"" + className + "\" is refused: " + condition.refusal);
        return false;
    }
    sql += " AND " + condition.sql;
    values.insert (values.end (), condition.values.begin (), condition.values.end ());
    return true;
}

IUnknownIterator* ObjectStore::query (ITypeInfo& type, IExpression* expression)
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    std::string condition;
    std::vector<Variant> values;
    if (!connection || !makeCondition (type, expression, condition, values))
        return nullptr;
    // The objects and all their members in one statement (one read of the file): the steps of the caller then
    // only make objects, and no statement stays open between them.
    auto statement = prepare ("SELECT o.id, o.class, m.name, m.value FROM tyx_objects o LEFT JOIN tyx_members m ON m.object = o.id"
                              " WHERE " + condition + " ORDER BY o.id, m.rowid", values);
    if (!statement)
        return nullptr;
    std::vector<ObjectIterator::Answer> answers;
    tresult rc;
    std::string className, name;
    while ((rc = statement->step ()) == kResultOk)
    {
        Variant id, value;
        statement->readColumn (0, id);
        if (answers.empty () || answers.back ().id != id.getInt ())
        {
            statement->readUTF8 (1, className);
            answers.push_back ({id.getInt (), className, {}});
        }
        statement->readColumn (3, value);
        if (statement->readUTF8 (2, name))      // an object without members has one row of NULLs
            answers.back ().state.set (name.c_str (), value);
    }
    if (rc == kResultFailed)
        return nullptr;
    return new ObjectIterator (*this, std::move (answers));
}

tresult ObjectStore::collectValues (IMutableArray& values, ITypeInfo& type, const char* member,
                                    IExpression* expression)
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    if (!connection)
        return kResultFailed;
    const std::string className = type.getClassName () ? type.getClassName () : "";
    if (!member || !knowsMember (className, member))
    {
        logError ("Object store: the class \"" + className + "\" has no member \"" + (member ? member : "") + "\"");
        return kResultFailed;
    }
    std::string condition;
    std::vector<Variant> bound {textValue (member)};
    if (!makeCondition (type, expression, condition, bound))
        return kResultFailed;
    auto statement = prepare ("SELECT v.value FROM tyx_members v JOIN tyx_objects o ON o.id = v.object "
                              "WHERE v.name = ? AND " + condition + " GROUP BY v.value ORDER BY min (v.rowid)",
                              bound);
    if (!statement)
        return kResultFailed;
    tresult rc;
    while ((rc = statement->step ()) == kResultOk)
    {
        Variant value;
        statement->readColumn (0, value);
        values.append (value);
    }
    return rc == kResultFailed ? kResultFailed : kResultOk;
}

IUnknown* ObjectStore::loadObject (int64 id)
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    if (!connection)
        return nullptr;
    Sqlite::SqliteStatement* row = kept ("SELECT class FROM tyx_objects WHERE id = ?");
    if (!row || row->bind (0, Variant (id)) != kResultOk || row->step () != kResultOk)
    {
        if (row)
            row->reset ();
        return nullptr;
    }
    Variant className;
    row->readColumn (0, className);
    row->reset ();

    MemberState state;
    Sqlite::SqliteStatement* members = kept ("SELECT name, value FROM tyx_members WHERE object = ? ORDER BY rowid");
    if (!members || members->bind (0, Variant (id)) != kResultOk)
        return nullptr;
    while (members->step () == kResultOk)
    {
        Variant name, value;
        members->readColumn (0, name);
        members->readColumn (1, value);
        state.set (utf8Of (name).c_str (), value);
    }
    members->reset ();
    return makeObject (id, utf8Of (className), state);
}

IUnknown* ObjectStore::makeObject (int64 id, const std::string& className, MemberState& state)
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    auto found = classes.find (className);
    if (found == classes.end ())
        return nullptr;
    IUnknown* instance = found->second.type->createInstance ();
    UnknownPtr<IPersistentObject> persistent (instance);
    if (!persistent)
    {
        if (instance)
            instance->release ();
        return nullptr;
    }
    persistent->restoreMembers (state);
    persistent->setStoreReference (reference, id);
    return instance;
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

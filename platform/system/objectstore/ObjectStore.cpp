/*
 * Stores objects in SQLite as one tyx_objects row naming the class plus one tyx_members row per
 * member. The transaction calls, the writes and the reads take the recursive lock and make a
 * DamageCheck; failures pass through noteFailure, which flags damage or a moved file for that
 * check to act on. insert, update and remove all go through write. It runs their row step inside
 * the open transaction, recording identifier changes in handed so a rollback restores them, or
 * alone under a savepoint, and counts a generation so live iterators reload. Queries read their
 * whole answer at once; loadObject and makeObject build objects through their registered class.
 */
#include "objectstore/ObjectStore.h"

#include "objectstore/MemberState.h"
#include "objectstore/ObjectIterator.h"
#include "objectstore/StoreQuery.h"
#include "sql/SqliteConnection.h"
#include "sql/SqliteSavepoint.h"
#include "sql/SqliteStatement.h"
#include "sql/SqliteTransaction.h"
#include "tyx/core/containers/IArrayObject.h"
#include "tyx/core/objects/IObject.h"
#include "tyx/system/ILogger.h"
#include "tyx/system/SystemModule.h"
#include "tyx/strings/String.h"

#include <sqlite3.h>
#include <unistd.h>

namespace Tyx::ObjectStorage {

using namespace Persistence;

namespace {

std::string classNameOf (IPersistentObject& object)
{
    // Without IObject the name is empty, and insertRows looks that up like any other class name.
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
    // Rolling back first gives handed objects back their identifiers while the connection still
    // stands.
    if (inTransaction)
        rollback ();
    // Kept statements are let go before the connection they were prepared on.
    statements.clear ();
    connection->release ();
    connection = nullptr;
    // Statements of iterators still alive hold the connection, but they only read: the writes are done. The mark
    // goes before its lock, so that nobody takes it for the mark of a run that is gone.
    if (ownMark.isHeld ())
        ::unlink (ownMarkPath.c_str ());
    ownMark.release ();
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
    const int32 code = connection ? connection->getLastCode () : 0;
    // The low byte is SQLite's primary code, so every extended code of CORRUPT or NOTADB counts as
    // damage. DBMOVED is itself an extended code of READONLY, so it is compared whole.
    if ((code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB)
        damageSeen = true;
    else if (code == SQLITE_READONLY_DBMOVED)
        movedSeen = true;
}

AutoPtr<Sqlite::SqliteStatement> ObjectStore::prepare (const std::string& sql, const std::vector<Variant>& values)
{
    // The module's connection makes only its own statements.
    auto statement = adopt (static_cast<Sqlite::SqliteStatement*> (connection->prepare (sql.c_str ())));
    if (!statement)
        return nullptr;
    // Values are bound at positions 0, 1, 2… in order; one failing bind drops the statement and
    // answers null.
    for (size_t i = 0; i < values.size (); i++)
        if (statement->bind (static_cast<int32> (i), values[i]) != kResultOk)
            return nullptr;
    return statement;
}

Sqlite::SqliteStatement* ObjectStore::kept (const char* sql)
{
    // The map is keyed by the text's address, so only literals give reuse. A failed prepare leaves
    // a null entry, and the next call prepares again.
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

tresult ObjectStore::beginTransaction ()
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    DamageCheck damage {*this};
    // Transactions do not nest: a second begin is refused and the open one is left as it is.
    if (inTransaction)
        return kResultFailed;
    // An empty damage reason opens whatever file the path names now.
    if (!connection && reopenWhenFree)
        (void) openPathAgain ({});
    // Reads may go on in a file another process set aside until they meet its damage; writes go to the path.
    followMove ();
    // kResultFalse means the path was in use when opened again, and a later begin may succeed.
    if (!connection)
        return reopenWhenFree ? kResultFalse : kResultFailed;
    // IMMEDIATE takes the write lock now, so another program's lock shows here, before anything is written.
    auto begun = std::make_unique<Sqlite::SqliteTransaction> (*connection, Sqlite::SqliteTransaction::kImmediate);
    if (!begun->isBegun ())
    {
        // Another program's lock means nothing was begun or written, so the caller may try again.
        if (Sqlite::SqliteConnection::isBusy (connection->getLastCode ()))
            return kResultFalse;
        noteFailure ();
        return kResultFailed;
    }
    // The unclosed mark is made before the transaction's first write.
    markUnclosed ();
    transaction = std::move (begun);
    inTransaction = true;
    transactionFailed = false;
    handed.clear ();
    // The rows are the store's own bookkeeping: ones that cannot be written wait for the next transaction
    // rather than costing this one's objects, and go in or out together.
    registrationsInTransaction = false;
    // Pending registration rows ride in this transaction under a savepoint. If any of the three
    // steps fails, only the savepoint is undone, and the rows stay pending.
    if (!pendingClasses.empty () || !pendingIndexes.empty ())
    {
        Sqlite::SqliteSavepoint rows (*connection, "tyx_registrations");
        registrationsInTransaction = rows.isBegun () && writeRegistrations () && rows.commit ();
        if (!registrationsInTransaction)
            noteFailure ();
    }
    // stands is false when SQLite itself ended the transaction while the rows were being written.
    if (transaction->stands ())
        return kResultOk;
    // SQLite ended the transaction on the failed rows (a full disk, an I/O error): nothing was written.
    logError ("Object store: a transaction on \"" + fileName + "\" could not be begun; nothing was written");
    rollback ();
    return kResultFailed;
}

tresult ObjectStore::commit ()
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    DamageCheck damage {*this};
    if (!inTransaction)
        return kResultFailed;
    // After a failed write nothing is committed, even when SQLite would take the commit.
    if (!transactionFailed && transaction && transaction->commit ())
    {
        transaction = nullptr;
        inTransaction = false;
        handed.clear ();
        // The pending rows count as written only when this commit carried them or none were
        // pending. When their savepoint failed they wait for the next transaction.
        if (registrationsInTransaction || (pendingClasses.empty () && pendingIndexes.empty ()))
            registrationsWritten ();
        return kResultOk;
    }
    // A commit that waited in vain for readers of another program leaves nothing written: in use, not failed.
    const bool busy = !transactionFailed && connection && Sqlite::SqliteConnection::isBusy (connection->getLastCode ());
    // A busy commit is not noted as a failure: the file is fine, only locked.
    if (!busy)
        noteFailure ();
    // A failed or busy commit rolls back too, restoring every handed object's identifier.
    rollback ();
    if (busy)
        return kResultFalse;
    logError ("Object store: a write to \"" + fileName + "\" failed; the whole transaction was dropped");
    return kResultFailed;
}

tresult ObjectStore::rollbackTransaction ()
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    DamageCheck damage {*this};
    if (!inTransaction)
        return kResultFailed;
    rollback ();
    return kResultOk;
}

void ObjectStore::hand (IPersistentObject& object, int64 previousID)
{
    // The entry retains the object, so a rollback can reach it even after the caller has released
    // it.
    AutoPtr<IPersistentObject> held;
    held.share (&object);
    handed.push_back ({std::move (held), previousID});
}

void ObjectStore::rollback ()
{
    // A rollback that fails is said by the transaction; the objects are given back their identifiers either way.
    if (transaction)
        (void) transaction->rollback ();
    // These are cleared whether or not the SQL rollback succeeded.
    transaction = nullptr;
    inTransaction = false;
    transactionFailed = false;
    registrationsInTransaction = false;
    // In reverse, so that an object written twice ends with what it had before the first write.
    for (auto entry = handed.rbegin (); entry != handed.rend (); ++entry)
        entry->object->setStoreReference (entry->id != 0 ? reference.get () : nullptr, entry->id);
    // For example, an insert gives identifier 5 and records 0, and a removal then records 5.
    // Undoing in reverse first restores 5 with the reference, then 0 with none, so the object is
    // again unstored.
    handed.clear ();
}

bool ObjectStore::transactionTakesWrites ()
{
    if (transactionFailed)
        return false;
    // The first time SQLite is found to have dropped the transaction, transactionFailed is set, so
    // the error is logged once.
    if (transaction && transaction->stands ())
        return true;
    transactionFailed = true;
    logError ("Object store: SQLite ended the transaction on \"" + fileName
              + "\"; the rest of its writes are refused and nothing of it is written");
    return false;
}

tresult ObjectStore::write (const char* what, bool (ObjectStore::*step) (IPersistentObject&, int64&),
                            IPersistentObject& object)
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    DamageCheck damage {*this};
    // A write after the transaction failed would run on its own, committed at once: it is refused instead.
    if (inTransaction && !transactionTakesWrites ())
        return kResultFailed;
    // Only beginTransaction tries to open the path again; a lone write without a connection fails.
    if (!connection)
        return kResultFailed;
    // In a transaction a failed write drops the whole transaction at commit, so no write needs a savepoint of
    // its own; alone, the object's rows still go in or out together.
    std::unique_ptr<Sqlite::SqliteSavepoint> alone;
    if (!inTransaction)
    {
        // A lone write gets its own savepoint, so a failure partway leaves none of the object's
        // rows behind.
        alone = std::make_unique<Sqlite::SqliteSavepoint> (*connection, "tyx_write");
        if (!alone->isBegun ())
        {
            noteFailure ();
            return kResultFailed;
        }
    }
    // The count rises before the step runs, so even a failed write makes live iterators load
    // afresh.
    generation++;
    // The step fills the identifier for the log line. It stays 0 when an insert fails before its
    // object row exists.
    int64 id = 0;
    // A savepoint commit happens only for a lone write, since alone is null inside a transaction.
    if ((this->*step) (object, id) && (!alone || alone->commit ()))
        return kResultOk;
    noteFailure ();
    String message;
    // The message is read before the savepoint is undone. That rollback runs SQL of its own and
    // would replace the connection's last error.
    connection->getLastError (message);
    alone = nullptr;        // rolled back to the savepoint
    // A failed write inside a transaction makes commit drop everything that transaction wrote.
    if (inTransaction)
        transactionFailed = true;
    if (!damageSeen)        // damage is said once, when the file is set aside
        logError ("Object store: " + std::string (what) + " of object " + std::to_string (id) + " in \"" + fileName
                  + "\" failed: " + utf8Of (Variant (message))
                  + (inTransaction ? "; the rest of its transaction is refused and nothing of it is written" : ""));
    return kResultFailed;
}

bool ObjectStore::writeMembers (int64 id, MemberState& state)
{
    Sqlite::SqliteStatement* statement = kept ("INSERT INTO tyx_members (object, name, value) VALUES (?, ?, ?)");
    if (!statement)
        return false;
    // Members are inserted in setting order, so their rowids keep that order for the ORDER BY
    // rowid reads.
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
    // Only registered classes are stored. An unknown name fails the write with a reason left on
    // the connection, where write reads its last error.
    const std::string className = classNameOf (object);
    if (!classes.count (className))
    {
        connection->fail (("the class \"" + className + "\" is not registered").c_str ());
        return false;
    }
    Sqlite::SqliteStatement* row = kept ("INSERT INTO tyx_objects (class) VALUES (?)");
    if (!row || row->bind (0, textValue (className)) != kResultOk || row->execute () != kResultOk)
        return false;
    // The object's identifier is the rowid SQLite just gave its tyx_objects row.
    id = connection->getLastInsertID ();
    MemberState state;
    object.storeMembers (state);
    if (!writeMembers (id, state))
        return false;
    // The object learns its identifier only once all its rows are written. A handed 0 lets a
    // rollback turn it back into an unstored object.
    object.setStoreReference (reference, id);
    if (inTransaction)
        hand (object, 0);
    return true;
}

bool ObjectStore::updateRows (IPersistentObject& object, int64& id)
{
    id = object.getStoreID ();
    Sqlite::SqliteStatement* exists = kept ("SELECT 1 FROM tyx_objects WHERE id = ?");
    // The row is checked first, so an update of an object no longer in the store fails instead of
    // writing members.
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
    // Every member row is replaced, so a member the object no longer writes is dropped, and the
    // order becomes the new setting order.
    Sqlite::SqliteStatement* clear = kept ("DELETE FROM tyx_members WHERE object = ?");
    return clear && clear->bind (0, Variant (id)) == kResultOk && clear->execute () == kResultOk
           && writeMembers (id, state);
}

bool ObjectStore::removeRows (IPersistentObject& object, int64& id)
{
    id = object.getStoreID ();
    // Member rows go before the object row. An identifier with no rows deletes nothing and still
    // counts as removed.
    Sqlite::SqliteStatement* members = kept ("DELETE FROM tyx_members WHERE object = ?");
    if (!members || members->bind (0, Variant (id)) != kResultOk || members->execute () != kResultOk)
        return false;
    Sqlite::SqliteStatement* row = kept ("DELETE FROM tyx_objects WHERE id = ?");
    if (!row || row->bind (0, Variant (id)) != kResultOk || row->execute () != kResultOk)
        return false;
    // The identifier is handed back, so a rollback can restore the object to the store.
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
    // Identifier 0 means never stored: nothing is locked or written, and kResultFalse reports it.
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
    // A registered class is in the family when its own type, or any ancestor, is the queried type
    // by pointer or by name; that includes the queried class itself. With A, B below A and C below
    // B registered, A's family is A, B and C in the map's name order.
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
    // At most classes.size () + 1 lookups are made. A chain of three classes plus its unparented
    // end fits, while a loop runs out of steps and answers false.
    for (size_t steps = 0; steps <= classes.size (); steps++)
    {
        auto found = classes.find (name);
        if (found == classes.end ())
            return false;
        if (found->second.members.count (member))
            return true;
        // An empty parent ends the walk at the next lookup, which finds no class.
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
        // One placeholder per family name, appended after any values already bound. collectValues
        // relies on that, since its member name is bound first to match the earlier "v.name = ?".
        list += list.empty () ? "?" : ", ?";
        values.push_back (textValue (name));
    }
    sql = "o.class IN (" + list + ")";
    if (!expression)
        return true;
    // Members are checked against the queried class and its parents only. A member known just to a
    // subclass makes the query refused.
    StoreCondition condition = translateExpression (
        *expression, [&] (const char* member) { return knowsMember (className, member); });
    // An empty condition is how translateExpression refuses; the reason is in refusal.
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
    DamageCheck damage {*this};
    std::string condition;
    std::vector<Variant> values;
    if (!connection || !makeCondition (type, expression, condition, values))
        return nullptr;
    // The objects and all their members in one statement (one read of the file): the steps of the caller then
    // only make objects, and no statement stays open between them.
    auto statement = prepare ("SELECT o.id, o.class, m.name, m.value FROM tyx_objects o LEFT JOIN tyx_members m ON m.object = o.id"
                              " WHERE " + condition + " ORDER BY o.id, m.rowid", values);
    if (!statement)
    {
        noteFailure ();
        return nullptr;
    }
    std::vector<ObjectIterator::Answer> answers;
    tresult rc;
    std::string className, name;
    // Rows arrive ordered by identifier, then member rowid. Each object's rows therefore come
    // together, in the order its members were set.
    while ((rc = statement->step ()) == kResultOk)
    {
        Variant id, value;
        statement->readColumn (0, id);
        // A new identifier starts a new answer, and only its first row supplies the class name.
        if (answers.empty () || answers.back ().id != id.getInt ())
        {
            statement->readUTF8 (1, className);
            answers.push_back ({id.getInt (), className, {}});
        }
        statement->readColumn (3, value);
        if (statement->readUTF8 (2, name))      // an object without members has one row of NULLs
            answers.back ().state.set (name.c_str (), value);
    }
    // Any result other than a row or a failure means the rows are all read.
    if (rc == kResultFailed)
    {
        noteFailure ();         // in use, or damaged: either way not an empty answer
        return nullptr;
    }
    // The iterator records the current generation, so any later write makes it reload objects.
    return new ObjectIterator (*this, std::move (answers));
}

tresult ObjectStore::collectValues (IMutableArray& values, ITypeInfo& type, const char* member,
                                    IExpression* expression)
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    DamageCheck damage {*this};
    if (!connection)
        return kResultFailed;
    const std::string className = type.getClassName () ? type.getClassName () : "";
    if (!member || !knowsMember (className, member))
    {
        logError ("Object store: the class \"" + className + "\" has no member \"" + (member ? member : "") + "\"");
        return kResultFailed;
    }
    std::string condition;
    // The member name is the first bound value, matching the first placeholder of the statement.
    std::vector<Variant> bound {textValue (member)};
    if (!makeCondition (type, expression, condition, bound))
        return kResultFailed;
    // GROUP BY gives each distinct value once, ordered by the earliest member row that holds it.
    auto statement = prepare ("SELECT v.value FROM tyx_members v JOIN tyx_objects o ON o.id = v.object "
                              "WHERE v.name = ? AND " + condition + " GROUP BY v.value ORDER BY min (v.rowid)",
                              bound);
    if (!statement)
    {
        noteFailure ();
        return kResultFailed;
    }
    // Read whole before any is handed out: a read that fails halfway hands out none.
    std::vector<Variant> found;
    tresult rc;
    while ((rc = statement->step ()) == kResultOk)
    {
        Variant value;
        statement->readColumn (0, value);
        found.push_back (value);
    }
    if (rc == kResultFailed)
    {
        noteFailure ();
        return kResultFailed;
    }
    // values is appended to, never cleared; any values the caller had already added are kept.
    for (const Variant& value : found)
        values.append (value);
    return kResultOk;
}

IUnknown* ObjectStore::loadObject (int64 id)
{
    std::lock_guard<std::recursive_mutex> guard (lock);
    DamageCheck damage {*this};
    if (!connection)
        return nullptr;
    Sqlite::SqliteStatement* row = kept ("SELECT class FROM tyx_objects WHERE id = ?");
    // Only a failed step is noted. A missing row is a plain null answer.
    const tresult found = row && row->bind (0, Variant (id)) == kResultOk ? row->step () : kResultFailed;
    if (found != kResultOk)
    {
        if (found == kResultFailed)
            noteFailure ();
        // Resetting ends the read, so the statement does not keep the file's read open.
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
    {
        noteFailure ();
        return nullptr;
    }
    tresult rc;
    while ((rc = members->step ()) == kResultOk)
    {
        Variant name, value;
        members->readColumn (0, name);
        members->readColumn (1, value);
        // Names are read as Variants and turned to UTF-8 before they key the member state.
        state.set (utf8Of (name).c_str (), value);
    }
    // The reset comes before rc is looked at, so even a failed read does not stay open.
    members->reset ();
    if (rc == kResultFailed)
    {
        noteFailure ();         // an object with some of its members is no object
        return nullptr;
    }
    // makeObject takes the same lock again; the mutex is recursive.
    return makeObject (id, utf8Of (className), state);
}

IUnknown* ObjectStore::makeObject (int64 id, const std::string& className, MemberState& state)
{
    // The lock is taken here as well, since an iterator calls makeObject without going through
    // loadObject.
    std::lock_guard<std::recursive_mutex> guard (lock);
    auto found = classes.find (className);
    if (found == classes.end ())
        return nullptr;
    IUnknown* instance = found->second.type->createInstance ();
    UnknownPtr<IPersistentObject> persistent (instance);
    if (!persistent)
    {
        // An instance that is not an IPersistentObject is released and the answer is null.
        if (instance)
            instance->release ();
        return nullptr;
    }
    // Members are restored before the object is given its reference and identifier.
    persistent->restoreMembers (state);
    persistent->setStoreReference (reference, id);
    return instance;
}

} // namespace Tyx::ObjectStorage

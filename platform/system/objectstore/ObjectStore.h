#pragma once

#include "files/FileLock.h"
#include "tyx/core/persistence/IObjectStore.h"
#include "tyx/base/Unknown.h"

#include <sys/types.h>

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Tyx {
class IPlugInManager;
}

namespace Tyx::Sqlite {
class SqliteConnection;
class SqliteStatement;
class SqliteTransaction;
} // namespace Tyx::Sqlite

namespace Tyx::ObjectStorage {

class MemberState;

/// What stored objects hold of their store. The store keeps nothing per object, so an object that outlives the
/// store still has a live reference to tell that it goes.
class StoreReference : public Unknown, public Persistence::IStoreReference
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IStoreReference
    void objectGone (Persistence::IPersistentObject*) override {}
};

/// The object store on SQLite: registered classes, their members and indexes, objects as rows of members.
/// The schema is in this folder's README. Thread-safe: every operation takes the store's lock.
class ObjectStore : public Unknown, public Persistence::IObjectStore
{
public:
    /// The database's application identifier ('TyxS') and the schema version this store writes.
    static constexpr int32 kApplicationID = 0x54797853;
    static constexpr int32 kSchemaVersion = 1;
    /// How long a statement waits for another program's lock before the store answers that it is in use:
    /// short, since the store's writers run on the GUI thread.
    static constexpr int32 kBusyTimeoutMilliseconds = 50;
    /// The marks of unclean stops beside the database: each run makes "<name>-unclosed-<pid>-<n>" before its first
    /// write and holds a lock on it until the store's clean close removes it. A mark that nobody holds (or
    /// "<name>-unclosed", an earlier build's one mark) is the mark of a run that is gone without closing: only then
    /// is the whole file checked at open, and a check that passes removes those marks.
    static constexpr const char* kUnclosedSuffix = "-unclosed";

    ObjectStore ();
    ~ObjectStore () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IObjectStore
    // open, beginTransaction and commit answer kResultFalse while another program holds the database's lock:
    // nothing was opened or written, and the same call may succeed later.
    tresult registerClass (ITypeInfo& type, int32 mode) override;
    tresult addIndex (ITypeInfo& type, const char* member, int32 flags) override;
    tresult open (const IUrl& url) override;
    tresult beginTransaction () override;
    tresult commit () override;
    tresult insert (Persistence::IPersistentObject& object) override;
    tresult update (Persistence::IPersistentObject& object) override;
    tresult remove (Persistence::IPersistentObject& object) override;
    IUnknownIterator* query (ITypeInfo& type, Persistence::IExpression* expression) override;
    tresult collectValues (IMutableArray& values, ITypeInfo& type, const char* member,
                           Persistence::IExpression* expression) override;
    tresult rollbackTransaction () override;

    /// The stored object with that identifier, made by its class and filled (a new reference), or null when it
    /// is gone or its class is not registered.
    IUnknown* loadObject (int64 id);
    /// An object of the class filled from its members (a new reference), or null for a class not registered.
    IUnknown* makeObject (int64 id, const std::string& className, MemberState& state);
    /// Counts the writes: an iterator whose answer was read before the last write loads its objects afresh.
    uint64 getGeneration () const { return generation; }

private:
    struct ClassRecord
    {
        ITypeInfo* type = nullptr;          ///< static descriptors: never released
        std::string parent;
        std::set<std::string> members;      ///< what a fresh object writes, and the indexed members
    };

    std::recursive_mutex lock;
    Sqlite::SqliteConnection* connection = nullptr;     ///< owned; null until open succeeds
    AutoPtr<StoreReference> reference;
    std::map<std::string, ClassRecord> classes;
    std::string fileName;                               ///< for the log
    bool inTransaction = false;                         ///< from beginTransaction to commit or rollbackTransaction
    /// The SQL transaction of the open one; null once it was dropped (the store found damage).
    std::unique_ptr<Sqlite::SqliteTransaction> transaction;
    /// A write of the transaction failed, or SQLite ended the transaction: every later write of it is refused,
    /// since it would be written on its own, and commit drops it all.
    bool transactionFailed = false;
    /// This run's unclosed mark, held from its first write to the store's clean close.
    Files::FileLock ownMark;
    std::string ownMarkPath;
    /// Marks of gone runs found at open, held until the check of the file decides about them.
    struct DeadMark
    {
        std::string path;
        Files::FileLock lock;
    };
    std::vector<DeadMark> deadMarks;
    /// The file the connection reads, as the path named it when opened: a rename checks that the path still names
    /// it, since another process may have set it aside already and made a fresh store in its place.
    struct FileIdentity
    {
        dev_t device = 0;
        ino_t inode = 0;
        bool known = false;
    };
    FileIdentity openedFile;
    uint64 generation = 0;                              ///< writes so far
    /// Statements of the store's own texts, prepared once and reset for each run (keyed by the literal).
    std::map<const char*, AutoPtr<Sqlite::SqliteStatement>> statements;
    /// SQLite called the file corrupt (or not a database) during an operation: the file is set aside when the
    /// operation is done with it.
    bool damageSeen = false;
    /// SQLite refused a write since the path no longer names the file it has open: the path is opened again when
    /// the operation is done with it.
    bool movedSeen = false;
    /// Opening the path again met a file in use: the connection is none, and the next write tries again.
    bool reopenWhenFree = false;

    /// Registration rows as the file holds them, and those to write with the next transaction.
    std::map<std::string, std::pair<std::string, int32>> storedClasses;
    std::map<std::pair<std::string, std::string>, int32> storedIndexes;
    std::map<std::string, std::pair<std::string, int32>> pendingClasses;
    std::map<std::pair<std::string, std::string>, int32> pendingIndexes;
    bool registrationsWaiting = false;                  ///< the file was locked: written with the next transaction
    bool registrationsInTransaction = false;            ///< the open transaction holds the pending rows

    /// What the transaction did to objects, so that a rollback can give them back their identifiers.
    struct Handed
    {
        AutoPtr<Persistence::IPersistentObject> object;
        int64 id;           ///< the identifier to give back: 0 for an insert, the stored one for a removal
    };
    std::vector<Handed> handed;

    enum OpenResult { kOpened, kInUse, kDamaged, kRefused };
    /// Opens the file at fileName and checks it; the reason when it is not kOpened.
    OpenResult openFile (std::string& reason);
    /// Checks the file, or makes the schema in an empty one; the reason when it fails.
    OpenResult initialize (std::string& reason);
    /// The marks beside the file that no running store holds, each held until it is removed or let go.
    std::vector<DeadMark> collectDeadMarks () const;
    void removeDeadMarks ();
    enum class Aside { kKept, kElsewhere, kStuck };
    /// Moves the damaged file (and what SQLite keeps beside it) to a free name beside it, that name in kept; or
    /// kElsewhere when the path no longer names the file that was found damaged, which is then left alone.
    Aside moveAside (std::string& kept);
    /// Sets the damaged file aside and opens the path again, saying what it did once: the reason says what is wrong
    /// with the file. When another process set it aside first, the file now at the path is opened instead.
    OpenResult setAsideAndOpen (std::string reason);
    /// Drops the connection after an operation found its file damaged (set aside) or no longer at the path, and
    /// opens the path again. An open transaction stays open and failed, so that the rest of its writes are refused.
    void openAgain ();
    /// Opens the path again: the damaged file set aside first when damage says why it is damaged, else the file
    /// now there (set aside too when it is damaged). Notes a file in use for the next write to open.
    OpenResult openPathAgain (const std::string& damage);
    /// Whether the path names another file than the connection reads (or none): another process moved it.
    bool fileMoved () const;
    /// Opens the path again when another process moved the file away (it set a damaged file aside): SQLite would
    /// go on reading the old file and refuse every write to it.
    void followMove ();
    /// Made at the start of an operation that may find damage; sets the file aside at its end when it did, or opens
    /// the path again when the file was moved away.
    struct DamageCheck
    {
        ObjectStore& store;
        ~DamageCheck ();
    };
    bool readRegistrations ();
    /// Writes the registration rows the file lacks, in a transaction of their own (outside a transaction).
    void recordRegistrations ();
    bool writeRegistrations ();
    void registrationsWritten ();
    void markUnclosed ();
    /// Notes what a write of the transaction did to the object's identifier.
    void hand (Persistence::IPersistentObject& object, int64 previousID);
    /// The transaction is dropped: objects get back the identifiers they had before it.
    void rollback ();
    void closeConnection ();
    /// Notes a failure of the connection: corruption is damage, set aside when the operation ends, and a file
    /// moved away is opened again then.
    void noteFailure ();
    /// Whether the open transaction may take another write: none failed and SQLite still holds it. Says once
    /// when SQLite ended it.
    bool transactionTakesWrites ();
    /// A statement of the module's connection with the values bound in order; null when either fails.
    AutoPtr<Sqlite::SqliteStatement> prepare (const std::string& sql, const std::vector<Variant>& values = {});
    bool run (const char* sql, const std::vector<Variant>& values);
    /// The kept statement of a literal text, reset and ready for its values; null when it does not prepare.
    Sqlite::SqliteStatement* kept (const char* sql);
    bool writeMembers (int64 id, MemberState& state);
    /// Runs a write: in a transaction as part of it (refused once the transaction failed), alone under a
    /// savepoint, rolled back to it when it fails.
    tresult write (const char* what, bool (ObjectStore::*step) (Persistence::IPersistentObject&, int64&),
                   Persistence::IPersistentObject& object);
    bool insertRows (Persistence::IPersistentObject& object, int64& id);
    bool updateRows (Persistence::IPersistentObject& object, int64& id);
    bool removeRows (Persistence::IPersistentObject& object, int64& id);

    /// The names of the class and of its registered subclasses; empty when the class is not registered.
    std::vector<std::string> classFamily (ITypeInfo& type) const;
    /// Whether the class, its parents or their indexes know the member.
    bool knowsMember (const std::string& className, const char* member) const;
    /// The condition of a query on a class, "o" standing for tyx_objects; false (logged) when refused.
    bool makeCondition (ITypeInfo& type, Persistence::IExpression* expression, std::string& sql,
                        std::vector<Variant>& values);
    void logError (const std::string& text) const;
};

/// Registers the store's class with the plug-in manager; the module does so when it is loaded.
tresult registerObjectStoreClasses (IPlugInManager& manager);

} // namespace Tyx::ObjectStorage

#pragma once

#include "tyx/core/database/ISqlEngine.h"
#include "tyx/base/Unknown.h"

#include <string>

struct sqlite3;

namespace Tyx::Sqlite {

/// An open SQLite database. Its statements hold a reference to it, so the database stays open until the
/// last of them is gone.
class SqliteConnection : public Unknown, public Database::ISqlConnection
{
public:
    /// How long a statement waits for another process's lock on the file unless the opener says otherwise.
    static constexpr int32 kDefaultBusyTimeoutMilliseconds = 5000;

    /// Opens (creating when missing) the database at a UTF-8 path, waiting at most that long for another
    /// process's lock; null when the file cannot be opened or is not a database, with SQLite's result code in
    /// code when one is given.
    static SqliteConnection* open (const char* path, int32 busyTimeoutMilliseconds = kDefaultBusyTimeoutMilliseconds,
                                   int32* code = nullptr);
    /// Whether a result code says that another connection holds a lock (SQLITE_BUSY, SQLITE_LOCKED): the
    /// database is in use, not damaged.
    static bool isBusy (int32 code);

    ~SqliteConnection () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // ISqlConnection
    Database::ISqlStatement* prepareText (const String& sql) override;
    Database::ISqlStatement* prepare (const char* sql) override;
    void getLastError (String& message) override;
    tresult execute (const char* sql) override;
    tresult beginTransaction () override;
    tresult commitTransaction () override;
    tresult rollbackTransaction () override;
    int64 getLastInsertID () override;
    int64 countChanges () override;

    sqlite3* getHandle () const { return db; }              ///< borrowed
    /// Whether a transaction (or a savepoint outside one) is open. SQLite ends one itself when a write fails
    /// for want of room or on an I/O error: every later statement then runs on its own.
    bool isInTransaction () const;
    /// The database file's path (UTF-8), for messages.
    std::string getFileName () const;
    /// Keeps the engine's message for the code as the last failure; answers kResultFailed.
    tresult fail (int code);
    /// Keeps a message of our own as the last failure; answers kResultFailed.
    tresult fail (const char* message);
    /// SQLite's result code of the last failure kept (0 for a message of our own).
    int32 getLastCode () const { return lastCode; }
    /// Says on the log that a step of ours on this database failed, with the last failure kept.
    void logFailure (const char* what) const;
    /// Runs the rollback of a scope that ends unfinished (a transaction, a savepoint) and keeps the failure that
    /// ended the scope as the last one: that is what the caller reports, and the rollback's own code would
    /// replace it.
    template <typename Rollback>
    void rollBackKeepingFailure (Rollback rollback)
    {
        const int32 code = lastCode;
        if (rollback () && code != 0)
            fail (code);
    }

private:
    explicit SqliteConnection (sqlite3* db);

    sqlite3* db;                ///< owned: closed with the connection
    std::string lastError;      ///< UTF-8
    int32 lastCode = 0;         ///< SQLite's extended code of the last failure
};

} // namespace Tyx::Sqlite

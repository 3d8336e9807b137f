#pragma once

#include "tyx/base/Unknown.h"

namespace Tyx::Sqlite {

class SqliteConnection;

/// One transaction of a connection for as long as it lives: begun when made, rolled back when it goes unless
/// commit succeeded, so that no path out of a function leaves a transaction open or half written.
class SqliteTransaction
{
public:
    enum Mode
    {
        kDeferred,          ///< BEGIN: the write lock is taken by the first write
        kImmediate          ///< BEGIN IMMEDIATE: the write lock now, so another program's lock shows here
    };

    SqliteTransaction (SqliteConnection& connection, Mode mode);
    ~SqliteTransaction ();                  ///< rolls back unless committed or rolled back
    SqliteTransaction (const SqliteTransaction&) = delete;
    SqliteTransaction& operator= (const SqliteTransaction&) = delete;

    bool isBegun () const { return state == kOpen; }       ///< false when BEGIN failed (see the connection's error)
    /// Whether the transaction is begun and SQLite still holds it: SQLite ends it itself when a write fails for
    /// want of room or on an I/O error, and every later statement would then be written on its own.
    bool stands () const;
    /// Writes the transaction; false (and rolled back at the end of the scope) when it was not begun, SQLite
    /// ended it, or COMMIT failed.
    [[nodiscard]] bool commit ();
    /// Drops the transaction now; false when ROLLBACK failed, which is said on the log.
    bool rollback ();

private:
    enum State { kFailedToBegin, kOpen, kEnded };

    SqliteConnection& connection;
    State state;
};

} // namespace Tyx::Sqlite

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
    ~SqliteTransaction ();                  ///< rolls back unless committed
    SqliteTransaction (const SqliteTransaction&) = delete;
    SqliteTransaction& operator= (const SqliteTransaction&) = delete;

    bool isBegun () const { return state == kOpen; }       ///< false when BEGIN failed (see the connection's error)
    /// Writes the transaction; false (and rolled back at the end of the scope) when it was not begun or COMMIT
    /// failed.
    [[nodiscard]] bool commit ();

private:
    enum State { kFailedToBegin, kOpen, kCommitted };

    SqliteConnection& connection;
    State state;
};

} // namespace Tyx::Sqlite

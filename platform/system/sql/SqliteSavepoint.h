#pragma once

#include "tyx/base/Unknown.h"

#include <string>

namespace Tyx::Sqlite {

class SqliteConnection;

/// One savepoint of a connection for as long as it lives: set when made, rolled back to (and released) when it
/// goes unless commit released it, so that the statements run under it are kept or dropped together. Outside a
/// transaction it is a transaction of its own.
class SqliteSavepoint
{
public:
    /// The name is an SQL identifier of the caller's own words.
    SqliteSavepoint (SqliteConnection& connection, const char* name);
    ~SqliteSavepoint ();                    ///< rolls back to the savepoint unless committed or rolled back
    SqliteSavepoint (const SqliteSavepoint&) = delete;
    SqliteSavepoint& operator= (const SqliteSavepoint&) = delete;

    bool isBegun () const { return state == kOpen; }       ///< false when SAVEPOINT failed (see the connection's error)
    /// Keeps what was written under the savepoint (RELEASE); false (and rolled back at the end of the scope)
    /// when it was not set or RELEASE failed.
    [[nodiscard]] bool commit ();
    /// Drops what was written under the savepoint now; false when that failed, which is said on the log.
    bool rollback ();

private:
    enum State { kFailedToBegin, kOpen, kEnded };

    SqliteConnection& connection;
    std::string name;
    State state;
    bool opensTransaction;      ///< none was open when it was set: the savepoint is the transaction
};

} // namespace Tyx::Sqlite

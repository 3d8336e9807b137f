#include "sql/SqliteSavepoint.h"

#include "sql/SqliteConnection.h"

namespace Tyx::Sqlite {

SqliteSavepoint::SqliteSavepoint (SqliteConnection& connection, const char* name)
: connection (connection), name (name), state (kFailedToBegin), opensTransaction (!connection.isInTransaction ())
{
    if (connection.execute (("SAVEPOINT " + this->name).c_str ()) == kResultOk)
        state = kOpen;
}

SqliteSavepoint::~SqliteSavepoint ()
{
    if (state == kOpen)
        connection.rollBackKeepingFailure ([this] { return rollback (); });
}

bool SqliteSavepoint::commit ()
{
    if (state != kOpen)
        return false;
    if (connection.execute (("RELEASE " + name).c_str ()) != kResultOk)
        return false;       // still set: rolled back to when the scope ends
    state = kEnded;
    return true;
}

bool SqliteSavepoint::rollback ()
{
    if (state != kOpen)
        return true;
    state = kEnded;
    // A savepoint that SQLite dropped with its whole transaction (a full disk, an I/O error) has nothing left.
    if (!connection.isInTransaction ())
        return true;
    bool ended = connection.execute (("ROLLBACK TO " + name).c_str ()) == kResultOk;
    // Within a transaction the savepoint is released even when the rollback to it failed, so that it does not
    // stay among the transaction's savepoints. Set outside one, it is the transaction, and releasing it would
    // commit what a failed rollback left.
    if (ended || !opensTransaction)
        ended = connection.execute (("RELEASE " + name).c_str ()) == kResultOk && ended;
    // Left open, the transaction would hold the write lock for the rest of the run and refuse every later one.
    // Ending it drops the same writes.
    if (!ended && opensTransaction)
        ended = connection.rollbackTransaction () == kResultOk;
    if (!ended)
        connection.logFailure ("a rollback to a savepoint");
    return ended;
}

} // namespace Tyx::Sqlite

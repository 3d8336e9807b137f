#include "sql/SqliteSavepoint.h"

#include "sql/SqliteConnection.h"

namespace Tyx::Sqlite {

SqliteSavepoint::SqliteSavepoint (SqliteConnection& connection, const char* name)
: connection (connection), name (name), state (kFailedToBegin)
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
    if (connection.execute (("ROLLBACK TO " + name).c_str ()) == kResultOk
        && connection.execute (("RELEASE " + name).c_str ()) == kResultOk)
        return true;
    connection.logFailure ("a rollback to a savepoint");
    return false;
}

} // namespace Tyx::Sqlite

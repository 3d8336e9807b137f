#include "sql/SqliteTransaction.h"

#include "sql/SqliteConnection.h"

namespace Tyx::Sqlite {

SqliteTransaction::SqliteTransaction (SqliteConnection& connection, Mode mode)
: connection (connection),
  state (connection.execute (mode == kImmediate ? "BEGIN IMMEDIATE" : "BEGIN") == kResultOk ? kOpen : kFailedToBegin)
{
}

SqliteTransaction::~SqliteTransaction ()
{
    if (state == kOpen)
        connection.rollBackKeepingFailure ([this] { return rollback (); });
}

bool SqliteTransaction::stands () const
{
    return state == kOpen && connection.isInTransaction ();
}

bool SqliteTransaction::commit ()
{
    if (state != kOpen)
        return false;
    if (!connection.isInTransaction ())
    {
        // COMMIT now would answer only that nothing is open; what was written before SQLite ended it is gone.
        connection.fail ("the transaction was ended by an earlier failure");
        state = kEnded;
        return false;
    }
    if (connection.commitTransaction () != kResultOk)
        return false;       // still open: rolled back when the scope ends
    state = kEnded;
    return true;
}

bool SqliteTransaction::rollback ()
{
    if (state != kOpen)
        return true;
    state = kEnded;
    if (connection.rollbackTransaction () == kResultOk)
        return true;
    connection.logFailure ("a rollback");
    return false;
}

} // namespace Tyx::Sqlite

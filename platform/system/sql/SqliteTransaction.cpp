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
    if (state != kOpen)
        return;
    // The failure that ends the scope is what the caller reports; the rollback's own code would replace it.
    const int32 code = connection.getLastCode ();
    connection.rollbackTransaction ();
    if (code != 0)
        connection.fail (code);
}

bool SqliteTransaction::commit ()
{
    if (state != kOpen)
        return false;
    if (connection.commitTransaction () != kResultOk)
        return false;       // still open: rolled back when the scope ends
    state = kCommitted;
    return true;
}

} // namespace Tyx::Sqlite

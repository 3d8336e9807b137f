/*
 * Ties one connection transaction to an object's lifetime through three states: the constructor
 * begins it, commit and rollback move kOpen to kEnded, and the destructor rolls back whatever is
 * still open. Only kOpen reaches the connection, so a second commit or rollback does nothing.
 */
#include "core/database/SqlTransaction.h"

#include "core/database/SqlConnection.h"
#include "tyx/strings/String.h"
#include "tyx/system/ILogger.h"
#include "tyx/system/SystemModule.h"

namespace Tyx::Database {

// The state comes from BEGIN's answer; with kFailedToBegin, commit answers false and rollback is a
// no-op.
SqlTransaction::SqlTransaction (SqlConnection& connection)
: connection (connection),
  state (connection.beginTransaction () ? kOpen : kFailedToBegin)
{
}

SqlTransaction::~SqlTransaction ()
{
    (void) rollback ();
}

bool SqlTransaction::commit ()
{
    // A failed commit leaves the state kOpen, so the destructor still rolls back.
    if (state != kOpen || !connection.commitTransaction ())
        return false;
    state = kEnded;
    return true;
}

bool SqlTransaction::rollback ()
{
    if (state != kOpen)
        return true;
    // Set before the rollback runs, so a failed one is not tried again by the destructor.
    state = kEnded;
    if (connection.rollbackTransaction ())
        return true;
    // What was written in the transaction may still be pending on the connection: say so.
    String message;
    connection.getLastError (message);
    if (ILogger* logger = GetLogger ())
        logger->log (kLogError, String ("Database: a rollback failed: ").append (message));
    return false;
}

} // namespace Tyx::Database

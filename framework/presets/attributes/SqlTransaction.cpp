/*
 * Begins a transaction when constructed and rolls it back on destruction unless commit succeeded;
 * a failed commit keeps the state open, so the destructor rolls back.
 */
#include "presets/attributes/SqlTransaction.h"

#include "core/database/SqlConnection.h"

namespace Tyx {

SqlTransaction::SqlTransaction (Database::SqlConnection& connection)
: connection (connection), state (connection.beginTransaction () ? kOpen : kFailedToBegin)
{
}

SqlTransaction::~SqlTransaction ()
{
    if (state == kOpen)
        connection.rollbackTransaction ();
}

bool SqlTransaction::commit ()
{
    if (state != kOpen || !connection.commitTransaction ())
        return false;
    state = kCommitted;
    return true;
}

} // namespace Tyx

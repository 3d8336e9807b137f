#include "presets/datastore/StoreTransaction.h"

#include "tyx/system/ILogger.h"
#include "tyx/system/SystemModule.h"

namespace Tyx {

StoreTransaction::~StoreTransaction ()
{
    // A failed rollback is said by rollback; the scope ends either way.
    (void) rollback ();
}

bool StoreTransaction::rollback ()
{
    if (!isBegun () || ended)
        return true;
    ended = true;
    if (store.rollbackTransaction () == kResultOk)
        return true;
    if (ILogger* logger = GetLogger ())
        logger->logCString (kLogError, "DataStore: a transaction could not be rolled back");
    return false;
}

bool StoreTransaction::commit ()
{
    if (!isBegun () || ended)
        return false;
    // The store ends a commit that fails by dropping the transaction itself: nothing is left to roll back.
    ended = true;
    committed = store.commit ();
    return committed == kResultOk;
}

} // namespace Tyx

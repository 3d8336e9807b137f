#include "presets/datastore/StoreTransaction.h"

namespace Tyx {

StoreTransaction::~StoreTransaction ()
{
    if (isBegun () && !ended)
        (void) store.rollbackTransaction ();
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

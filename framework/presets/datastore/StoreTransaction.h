#pragma once

#include "tyx/core/persistence/IObjectStore.h"

namespace Tyx {

/// One transaction of an object store for as long as it lives: begun when made, rolled back when it goes unless
/// commit was called, so that no path out of a flush leaves the store's transaction open.
class StoreTransaction
{
public:
    explicit StoreTransaction (Persistence::IObjectStore& store) : store (store), begun (store.beginTransaction ()) {}
    ~StoreTransaction ();                   ///< rolls back unless committed or rolled back
    StoreTransaction (const StoreTransaction&) = delete;
    StoreTransaction& operator= (const StoreTransaction&) = delete;

    /// The store's answer to beginTransaction: kResultFalse while another program holds the file.
    tresult getBeginResult () const { return begun; }
    bool isBegun () const { return begun == kResultOk; }
    /// Writes the transaction; false when it was not begun or the store dropped it (getCommitResult says
    /// whether because the file was in use). Either way the transaction has ended.
    [[nodiscard]] bool commit ();
    tresult getCommitResult () const { return committed; }     ///< kResultFailed before commit
    /// Drops the transaction now; false when the store could not roll it back, which is said on the log.
    bool rollback ();

private:
    Persistence::IObjectStore& store;
    const tresult begun;
    tresult committed = kResultFailed;
    bool ended = false;
};

} // namespace Tyx

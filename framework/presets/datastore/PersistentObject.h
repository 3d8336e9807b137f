#pragma once

#include "tyx/core/persistence/IObjectStore.h"
#include "tyx/base/Unknown.h"

namespace Tyx::Persistence {

/// A framework object the object store can keep: Base plus IPersistentObject with the store's reference and
/// identifier. The reference is held, so an object that outlives its store still reaches something alive when
/// it tells the store that it goes. storeMembers and restoreMembers belong to the subclasses.
template <class Base>
class PersistentObject : public Base, public IPersistentObject
{
public:
    PersistentObject () = default;
    /// A copy keeps the original's store reference and identifier.
    PersistentObject (const PersistentObject& other) : Base (other), storeReference (other.storeReference), storeID (other.storeID) {}

    ~PersistentObject () override
    {
        if (storeReference)
            storeReference->objectGone (this);
    }

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (object && answerInterface<IPersistentObject> (this, iid, object))
            return kResultOk;
        return Base::queryInterface (iid, object);
    }
    uint32 retain () override { return Base::retain (); }
    uint32 release () override { return Base::release (); }

    // IPersistentObject
    void setStoreReference (IStoreReference* reference, int64 id) override
    {
        storeReference.share (reference);
        storeID = id;
    }
    int64 getStoreID () override { return storeID; }

    IStoreReference* getStoreReference () const { return storeReference; }     ///< borrowed; null when not stored

protected:
    AutoPtr<IStoreReference> storeReference;
    int64 storeID = 0;
};

} // namespace Tyx::Persistence

#pragma once

#include "tyx/core/objects/IObject.h"
#include "tyx/base/Unknown.h"

#include <vector>

namespace Tyx::ObjectStorage {

class ObjectStore;

/// The answer of a query: the identifiers of the matching objects, read in one run of the query; each step
/// loads one object. An object removed after the query is skipped.
class ObjectIterator : public Unknown, public IUnknownIterator
{
public:
    ObjectIterator (ObjectStore& store, std::vector<int64> ids);    ///< retains the store

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IUnknownIterator
    bool done () override;
    IUnknown* nextUnknown () override;      ///< held by the iterator until the next step

private:
    AutoPtr<ObjectStore> store;
    std::vector<int64> ids;
    size_t position = 0;
    AutoPtr<IUnknown> pending;              ///< the next object, loaded ahead by done
    AutoPtr<IUnknown> current;

    void loadAhead ();
};

} // namespace Tyx::ObjectStorage

#pragma once

#include "objectstore/MemberState.h"

#include "tyx/core/objects/IObject.h"
#include "tyx/base/Unknown.h"

#include <vector>

namespace Tyx::ObjectStorage {

class ObjectStore;

/// The answer of a query: the matching objects' identifiers, classes and members, read in one run of the query;
/// each step makes one object of them. After a write to the store the rest are loaded afresh, so an object removed
/// after the query is skipped and an updated one comes with its new members.
class ObjectIterator : public Unknown, public IUnknownIterator
{
public:
    struct Answer
    {
        int64 id;
        std::string className;
        MemberState state;
    };

    ObjectIterator (ObjectStore& store, std::vector<Answer> answers);      ///< retains the store

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IUnknownIterator
    bool done () override;
    IUnknown* nextUnknown () override;      ///< held by the iterator until the next step

private:
    AutoPtr<ObjectStore> store;
    std::vector<Answer> answers;
    uint64 generation;                      ///< the store's when the answer was read
    size_t position = 0;
    AutoPtr<IUnknown> pending;              ///< the next object, loaded ahead by done
    AutoPtr<IUnknown> current;

    void loadAhead ();
};

} // namespace Tyx::ObjectStorage

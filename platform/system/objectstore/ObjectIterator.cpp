#include "objectstore/ObjectIterator.h"

#include "objectstore/ObjectStore.h"

namespace Tyx::ObjectStorage {

ObjectIterator::ObjectIterator (ObjectStore& store, std::vector<int64> ids)
: ids (std::move (ids))
{
    this->store.share (&store);
}

tresult ObjectIterator::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<IUnknownIterator> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

void ObjectIterator::loadAhead ()
{
    while (!pending && position < ids.size ())
        pending = adopt (store->loadObject (ids[position++]));
}

bool ObjectIterator::done ()
{
    loadAhead ();
    return !pending;
}

IUnknown* ObjectIterator::nextUnknown ()
{
    loadAhead ();
    current = std::move (pending);
    return current.get ();
}

} // namespace Tyx::ObjectStorage

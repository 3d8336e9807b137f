/*
 * Hands out a query's answer one object at a time. Each object is made ahead of the caller's step,
 * so done can tell whether one is left, and the store is retained for the iterator's whole life.
 */
#include "objectstore/ObjectIterator.h"

#include "objectstore/ObjectStore.h"

namespace Tyx::ObjectStorage {

ObjectIterator::ObjectIterator (ObjectStore& store, std::vector<Answer> answers)
: answers (std::move (answers)), generation (store.getGeneration ())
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
    // An answer that yields no object is skipped and the next one tried. That happens when the
    // object is gone or its class is not registered.
    while (!pending && position < answers.size ())
    {
        Answer& answer = answers[position++];
        pending = adopt (store->getGeneration () == generation
                             ? store->makeObject (answer.id, answer.className, answer.state)
                             : store->loadObject (answer.id));
    }
}

bool ObjectIterator::done ()
{
    loadAhead ();
    return !pending;
}

IUnknown* ObjectIterator::nextUnknown ()
{
    loadAhead ();
    // The object handed out before this step is released here.
    current = std::move (pending);
    return current.get ();
}

} // namespace Tyx::ObjectStorage

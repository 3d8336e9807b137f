#include "core/attributes/AttributeQueue.h"

#include "core/attributes/Attributes.h"

namespace Tyx {

// The descriptor is made with the rest of the attribute family in Attributes.cpp.

AttributeQueue::AttributeQueue (int32 growStep) : ObjectArray (growStep)
{
    setOwnsObjects (true);
}

AttributeQueue::~AttributeQueue ()
{
    readPosition.release ();    // it walks the vector that the base class frees
}

Attribute* AttributeQueue::unqueueFirst ()
{
    if (!readPosition)
        readPosition = adopt (newIterator ());
    // done first: a step past the end would leave the position behind entries queued later
    while (readPosition && !readPosition->done ())
    {
        Object* entry = readPosition->next ();
        if (!entry)
            return nullptr;
        remove (entry);
        // the element behind the taken one has moved into its place: stand there again
        readPosition->previous ();
        if (entry->canCast (Attribute::metaClass))
            return static_cast<Attribute*> (entry);
        entry->release ();
    }
    return nullptr;
}

Object* AttributeQueue::clone () const
{
    AttributeQueue* copy = new AttributeQueue (5);
    if (copy)
        copy->copyFrom (*this);
    return copy;
}

//------------------------------------------------------------------------------------------------------------------
// AttributeQueue::ContentIterator
//------------------------------------------------------------------------------------------------------------------

AttributeQueue::ContentIterator::ContentIterator (AttributeQueue& queue, const MetaClass* cls)
: IteratorDelegate (queue.newIterator ()), cls (cls)
{
    this->queue.share (&queue);
}

AttributeQueue::ContentIterator::~ContentIterator ()
{
    inner.release ();   // before the queue whose vector it walks
}

Object* AttributeQueue::ContentIterator::contentOf (Object* entry) const
{
    if (!entry || !cls || !entry->canCast (Attribute::metaClass))
        return nullptr;
    const Variant& value = static_cast<Attribute*> (entry)->getValue ();
    Object* object = Object::fromVariant (value);
    return object && object->canCast (*cls) ? object : nullptr;
}

Object* AttributeQueue::ContentIterator::next ()
{
    return contentOf (IteratorDelegate::next ());
}

Object* AttributeQueue::ContentIterator::previous ()
{
    return contentOf (IteratorDelegate::previous ());
}

} // namespace Tyx

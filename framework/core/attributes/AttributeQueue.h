#pragma once

#include "core/containers/Iterator.h"
#include "core/containers/ObjectArray.h"

namespace Tyx {

class Attribute;

/// The values queued under one id of an attribute list: anonymous Attribute entries in the order they were
/// queued, owned by the queue, taken off from the front through a read position that the first take makes.
class AttributeQueue : public ObjectArray
{
    TYX_DECLARE_CLASS (AttributeQueue, ObjectArray)

public:
    explicit AttributeQueue (int32 growStep = 10);
    ~AttributeQueue () override;

    /// Takes the oldest entry off the queue; the caller receives its reference. Null when none is left.
    /// Objects that are no Attribute (added through the container operations) are dropped on the way.
    Attribute* unqueueFirst ();

    /// A new queue with clones of the entries, reading from its front.
    Object* clone () const override;

    /// Walks the objects held by a queue's entries that are of one class; other entries come out as null
    /// without ending the walk (done answers for the whole queue). Keeps the queue alive.
    class ContentIterator : public IteratorDelegate
    {
    public:
        /// Retains the queue; a null class matches no entry.
        ContentIterator (AttributeQueue& queue, const MetaClass* cls);
        ~ContentIterator () override;

        Object* next () override;
        Object* previous () override;

    private:
        AutoPtr<AttributeQueue> queue;
        const MetaClass* cls;

        Object* contentOf (Object* entry) const;
    };

private:
    AutoPtr<Iterator> readPosition;     ///< made on the first take; stands on the next entry to take
};

} // namespace Tyx

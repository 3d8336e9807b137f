/*
 * Saves an attribute list as a queue of its own Attribute entries under the empty id, and rebuilds
 * the list from that queue. Ids therefore never pass through name checks, and clone copies the
 * entries into a new list of this class.
 */
#include "core/attributes/PersistentAttributes.h"

#include "core/attributes/Storage.h"

namespace Tyx {

// The descriptor is made with the rest of the attribute family in Attributes.cpp.

Object* PersistentAttributes::clone () const
{
    PersistentAttributes* copy = new PersistentAttributes;
    if (copy)
        copy->cloneEntriesFrom (*this);
    return copy;
}

bool PersistentAttributes::save (const Storage& storage) const
{
    Attributes& list = storage.getAttributes ();
    // A storage on this very list is left alone: save would grow the array it walks, and load's
    // removeAll would empty its own source.
    if (&list == this)
        return true;
    for (Object* entry : entries)
        list.queueAttribute ("", Variant (entry->asUnknown ()), kShare);
    return true;
}

bool PersistentAttributes::load (const Storage& storage)
{
    Attributes& list = storage.getAttributes ();
    if (&list == this)
        return true;
    removeAll ();
    while (Attribute* entry = list.unqueueObject<Attribute> (""))
    {
        // kShare makes the new entry retain an object value, so releasing the unqueued entry
        // afterwards still leaves that value alive.
        setAttribute (entry->getID (), entry->getValue (), kShare);
        entry->release ();
    }
    return true;
}

} // namespace Tyx

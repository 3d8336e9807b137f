/*
 * Stores a container into a Storage's attribute list and restores it from there. save writes the
 * element count and queues the elements; load pulls the queued objects back in and gives the
 * container ownership of them.
 */
#include "core/containers/ContainerStorage.h"

#include "core/containers/Container.h"
#include "core/attributes/Attributes.h"
#include "core/attributes/Storage.h"

namespace Tyx::ContainerStorage {

bool save (const Container& container, const Storage& storage)
{
    Attributes& list = storage.getAttributes ();
    list.setAttribute ("count", Variant (container.count ()), 0);
    list.queueObjects ("items", container, 0);
    return true;
}

bool load (Container& container, const Storage& storage)
{
    Attributes& list = storage.getAttributes ();
    // Set before any add, so every element that joins in the loop is released when it is removed.
    container.setOwnsObjects (true);
    Variant value;
    while (list.unqueueAttribute ("items", value))
    {
        IUnknown* unknown = value.getObject ();
        // An entry without an object ends the load.
        if (!unknown)
            break;
        // unqueueAttribute handed over one reference; it passes to the container or is dropped here
        Object* object = Object::unknownCast (unknown);
        if (!object || !container.add (object))
            unknown->release ();
    }
    return true;
}

} // namespace Tyx::ContainerStorage

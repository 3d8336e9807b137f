/*
 * Flattens whatever carries dragged data into a list of borrowed object pointers: a drag session
 * gives its items by index, a container gives what its iterator yields, and any other object
 * stands for itself.
 */
#include "app/dragdrop/DraggedObjects.h"

#include "tyx/base/Unknown.h"
#include "tyx/core/containers/IContainer.h"
#include "tyx/gui/IDragSession.h"

namespace Tyx {

std::vector<IUnknown*> getDraggedObjects (IUnknown* data)
{
    std::vector<IUnknown*> objects;
    if (!data)
        return objects;
    // The session is tried before the container, so an object that answers both is read as a
    // session.
    if (UnknownPtr<IDragSession> session (data); session)
    {
        for (int32 i = 0; i < session->countItems (); i++)
            objects.push_back (session->getItem (i));
    }
    else if (UnknownPtr<IContainer> container (data); container)
    {
        AutoPtr<IUnknownIterator> iterator = adopt (container->createIterator ());
        // A container that makes no iterator yields no objects.
        while (iterator && !iterator->done ())
            objects.push_back (iterator->nextUnknown ());
    }
    else
        objects.push_back (data);
    return objects;
}

} // namespace Tyx

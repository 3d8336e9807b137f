/*
 * Refuses drops: each drag step returns true and, while the pointer moves, resets the session's
 * result to none; install puts such a handler on a session at once.
 */
#include "app/dragdrop/NullDragHandler.h"

#include "tyx/gui/DragTypes.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IDragSession.h"

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (NullDragHandler, DragHandler);

bool NullDragHandler::dragEnter (const DragEvent& event)
{
    // Entering behaves as moving, so the result is none from the first event.
    return dragOver (event);
}

bool NullDragHandler::dragOver (const DragEvent& event)
{
    if (event.session)
        event.session->setResult (kDropNone);
    return true;
}

bool NullDragHandler::dragLeave (const DragEvent&)
{
    return true;
}

bool NullDragHandler::drop (const DragEvent&)
{
    return true;
}

void NullDragHandler::install (IDragSession* session, IView* view)
{
    if (!session)
        return;
    auto handler = makeAuto<NullDragHandler> (view);
    session->setDragHandler (handler);
    // Set here as well, so the result is already none before the handler sees its first event.
    session->setResult (kDropNone);
}

} // namespace Tyx

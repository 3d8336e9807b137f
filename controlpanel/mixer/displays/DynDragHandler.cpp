/*
 * Accepts a drag onto a dynamics display only when the first dragged location's path contains
 * "Kesh", lights the display while the drag is over it, and on the drop hands that location to the
 * display's preset loading. The display pointer is not retained, so each callback checks it for
 * null first.
 */
#include "controlpanel/mixer/displays/DynDragHandler.h"

#include "controlpanel/mixer/displays/CMDragHandler.h"
#include "controlpanel/mixer/displays/DynDisplay.h"

#include "tyx/core/url/IUrl.h"

namespace Veltaron {

Tyx::Object* DynDragHandler::createNewObject (Tyx::MetaClass&)
{
    return nullptr;     // only a display makes one
}
Tyx::MetaClass DynDragHandler::metaClass (&Tyx::UserControl::DragHandler::metaClass, "DynDragHandler", nullptr,
                                          nullptr, true);

DynDragHandler::DynDragHandler (DynDisplay* display) : DragHandler (display), display (display) {}

bool DynDragHandler::dragEnter (const Tyx::DragEvent& event)
{
    // Refused before the base class sees the enter, so the base's enter and the highlight happen
    // only for an accepted path.
    if (!display || !CMDragHandler::pathContains (CMDragHandler::firstLocation (event.session), "Kesh"))
        return false;
    DragHandler::dragEnter (event);
    display->setDropHighlight (true);
    return true;
}

bool DynDragHandler::dragLeave (const Tyx::DragEvent& event)
{
    DragHandler::dragLeave (event);
    if (display)
        display->setDropHighlight (false);
    return true;
}

bool DynDragHandler::drop (const Tyx::DragEvent& event)
{
    DragHandler::drop (event);
    Tyx::IUrl* url = CMDragHandler::firstLocation (event.session);
    // A null first location loads nothing, yet the drop is still reported as handled.
    if (display && url)
        display->loadPresetFile (*url);
    return true;
}

} // namespace Veltaron

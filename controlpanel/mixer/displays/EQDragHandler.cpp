/*
 * Accepts a file dragged onto an EQ display only when the path of the first dragged location holds
 * "/Kesh/". It highlights the display while the drag is over it and, on the drop, hands that
 * location to the display's loadPresetFile. Each step first runs the base DragHandler's own
 * handling.
 */
#include "controlpanel/mixer/displays/EQDragHandler.h"

#include "controlpanel/mixer/displays/CMDragHandler.h"
#include "controlpanel/mixer/displays/EQDisplay.h"

#include "tyx/core/url/IUrl.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IDragSession.h"

namespace Veltaron {

Tyx::Object* EQDragHandler::createNewObject (Tyx::MetaClass&)
{
    return nullptr;     // only a display makes one
}
Tyx::MetaClass EQDragHandler::metaClass (&Tyx::UserControl::DragHandler::metaClass, "EQDragHandler", nullptr,
                                         nullptr, true);

EQDragHandler::EQDragHandler (EQDisplay* display) : DragHandler (display), display (display) {}

bool EQDragHandler::dragEnter (const Tyx::DragEvent& event)
{
    // A null display or a path without the folder refuses the drag before the base enter runs, so
    // a refused drag never lights the display.
    if (!display || !CMDragHandler::pathContains (CMDragHandler::firstLocation (event.session), "/Kesh/"))
        return false;
    DragHandler::dragEnter (event);
    display->setDropHighlight (true);
    return true;
}

bool EQDragHandler::dragLeave (const Tyx::DragEvent& event)
{
    DragHandler::dragLeave (event);
    if (display)
        display->setDropHighlight (false);
    return true;
}

bool EQDragHandler::drop (const Tyx::DragEvent& event)
{
    DragHandler::drop (event);
    Tyx::IUrl* url = CMDragHandler::firstLocation (event.session);
    // A drop with no display or no location loads nothing but still returns true.
    if (display && url)
        display->loadPresetFile (*url);
    return true;
}

} // namespace Veltaron

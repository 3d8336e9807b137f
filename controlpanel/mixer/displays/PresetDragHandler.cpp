/*
 * Handles a preset file dragged onto a PresetDropTarget. The drag is taken only when the first
 * dragged location's path holds the given path word; the target is highlighted while the drag is
 * over it, and the drop passes that location to loadPresetFile. The base handler is built on the
 * control, while highlighting and loading go through the target pointer.
 */
#include "controlpanel/mixer/displays/PresetDragHandler.h"

#include "controlpanel/mixer/displays/CMDragHandler.h"
#include "controlpanel/mixer/displays/PresetDropTarget.h"

#include "tyx/core/url/IUrl.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IDragSession.h"

namespace Veltaron {

Tyx::Object* PresetDragHandler::createNewObject (Tyx::MetaClass&)
{
    return nullptr;     // only a display makes one
}
Tyx::MetaClass PresetDragHandler::metaClass (&Tyx::UserControl::DragHandler::metaClass, "PresetDragHandler",
                                             nullptr, nullptr, true);

PresetDragHandler::PresetDragHandler (Tyx::UserControl* control, PresetDropTarget* display, const char* pathWord)
: DragHandler (control),
  display (display),
  pathWord (pathWord)
{
}

bool PresetDragHandler::dragEnter (const Tyx::DragEvent& event)
{
    // A null target or a path without the word refuses the drag before the base enter runs, so a
    // refused drag never lights the target.
    if (!display || !CMDragHandler::pathContains (CMDragHandler::firstLocation (event.session), pathWord))
        return false;
    DragHandler::dragEnter (event);
    display->setDropHighlight (true);
    return true;
}

bool PresetDragHandler::dragLeave (const Tyx::DragEvent& event)
{
    DragHandler::dragLeave (event);
    if (display)
        display->setDropHighlight (false);
    return true;
}

bool PresetDragHandler::drop (const Tyx::DragEvent& event)
{
    DragHandler::drop (event);
    Tyx::IUrl* url = CMDragHandler::firstLocation (event.session);
    if (display && url)
        display->loadPresetFile (*url);
    // The result of loadPresetFile is not used: the drop returns true even when the file was no
    // preset or there was no location.
    return true;
}

} // namespace Veltaron

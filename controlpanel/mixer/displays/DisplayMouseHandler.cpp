/*
 * Relays a mouse drag on a processing display to that display. Each move passes the current
 * position to onMouseMove, and the release passes it to releaseDrag.
 */
#include "controlpanel/mixer/displays/DisplayMouseHandler.h"

#include "controlpanel/mixer/displays/ProcessingDisplay.h"

namespace Veltaron {

Tyx::Object* DisplayMouseHandler::createNewObject (Tyx::MetaClass&)
{
    return nullptr; // only a display makes one
}
Tyx::MetaClass DisplayMouseHandler::metaClass (&Tyx::UserControl::MouseHandler::metaClass, "DisplayMouseHandler",
                                               nullptr, nullptr, true);

DisplayMouseHandler::DisplayMouseHandler (ProcessingDisplay* display) : MouseHandler (display), display (display) {}

// Always reports true, so tracking continues after each step.
bool DisplayMouseHandler::onMove (Tyx::int32)
{
    if (display)
        display->onMouseMove (current);
    return true;
}

void DisplayMouseHandler::onRelease (bool)
{
    // Also called on cancel, since the canceled flag is ignored.
    if (display)
        display->releaseDrag (current);
}

} // namespace Veltaron

/*
 * Forwards a pressed-mouse tracking session to the dynamics display: each move step becomes the
 * display's onMouseMove with the current position, and the release, canceled or not, becomes
 * endDrag.
 */
#include "controlpanel/mixer/displays/DynMouseHandler.h"

#include "controlpanel/mixer/displays/DynDisplay.h"

namespace Veltaron {

Tyx::Object* DynMouseHandler::createNewObject (Tyx::MetaClass&)
{
    return nullptr;     // only a display makes one
}
Tyx::MetaClass DynMouseHandler::metaClass (&Tyx::UserControl::MouseHandler::metaClass, "DynMouseHandler", nullptr,
                                          nullptr, true);

DynMouseHandler::DynMouseHandler (DynDisplay* display) : MouseHandler (display), display (display) {}

bool DynMouseHandler::onMove (Tyx::int32)
{
    if (display)
        display->onMouseMove (current);
    return true;
}

void DynMouseHandler::onRelease (bool)
{
    // Without a display the release does nothing.
    if (!display)
        return;
    display->endDrag ();
}

} // namespace Veltaron

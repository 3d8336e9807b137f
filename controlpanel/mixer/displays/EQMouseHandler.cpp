/*
 * Forwards a press on an EQ display to that display. Each move passes the current position to
 * onMouseMove, and the release passes it to onMouseUp and then calls endDrag.
 */
#include "controlpanel/mixer/displays/EQMouseHandler.h"

#include "controlpanel/mixer/displays/EQDisplay.h"

namespace Veltaron {

Tyx::Object* EQMouseHandler::createNewObject (Tyx::MetaClass&)
{
    return nullptr;     // only a display makes one
}
Tyx::MetaClass EQMouseHandler::metaClass (&Tyx::UserControl::MouseHandler::metaClass, "EQMouseHandler", nullptr,
                                          nullptr, true);

EQMouseHandler::EQMouseHandler (EQDisplay* display) : MouseHandler (display), display (display) {}

bool EQMouseHandler::onMove (Tyx::int32)
{
    if (display)
        display->onMouseMove (current);
    return true;
}

// The canceled flag is ignored, so a canceled press still delivers a mouse-up before endDrag.
void EQMouseHandler::onRelease (bool)
{
    if (!display)
        return;
    display->onMouseUp (current);
    display->endDrag ();
}

} // namespace Veltaron

/*
 * Hands each tracking step's current mouse event to the control's onMouseMove as a copy, so the
 * control may change it without altering the handler's stored event; with no control, the step
 * still counts as handled.
 */
#include "controlpanel/mixer/strips/GenericMouseHandler.h"

namespace Devices {

TYX_DEFINE_CLASS_HIDDEN (GenericMouseHandler, Tyx::UserControl::MouseHandler);

GenericMouseHandler::GenericMouseHandler (Tyx::UserControl* control, Tyx::int32 flags)
: MouseHandler (control, flags | kAddedFlags)
{
}

bool GenericMouseHandler::onMove (Tyx::int32)
{
    if (control)
    {
        Tyx::MouseEvent event = current;
        control->onMouseMove (event);
    }
    return true;
}

} // namespace Devices

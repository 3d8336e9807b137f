#include "app/dragdrop/UserControlDragHandler.h"

namespace Tyx {

// Hidden and abstract: only subclasses of a control are made, by the control.
Tyx::Object* UserControl::DragHandler::createNewObject (Tyx::MetaClass&)
{
    return nullptr;
}
Tyx::MetaClass UserControl::DragHandler::metaClass (&Tyx::DragHandler::metaClass, "UserControl::DragHandler", nullptr,
                                                    nullptr, true);

UserControl::DragHandler::DragHandler (UserControl* control) : Tyx::DragHandler (control), control (control) {}

} // namespace Tyx

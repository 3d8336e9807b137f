#pragma once

#include "app/controls/UserControl.h"
#include "app/dragdrop/DragHandler.h"

namespace Tyx {

/// The base of the drop handlers a control hands the GUI module for a drag over it (createDragHandler): a drag
/// handler on the control's view that knows the control.
class UserControl::DragHandler : public Tyx::DragHandler
{
    TYX_DECLARE_CLASS (DragHandler, Tyx::DragHandler)

public:
    explicit DragHandler (UserControl* control);   ///< the control is not retained: it outlives its handlers

    UserControl* getControl () const { return control; }

protected:
    UserControl* control;
};

} // namespace Tyx

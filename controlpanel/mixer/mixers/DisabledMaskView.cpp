/*
 * Makes a view that either consumes mouse-downs, when built in the blocking mode, or hands them to
 * UserControl.
 */
#include "controlpanel/mixer/mixers/DisabledMaskView.h"

namespace Devices {

TYX_DEFINE_CLASS_HIDDEN (DisabledMaskView, Tyx::UserControl);

DisabledMaskView::DisabledMaskView (const Tyx::Rect& size, Tyx::int32 mode)
: UserControl (size),
  passing (mode == kPassing)
{
}

bool DisabledMaskView::onMouseDown (Tyx::MouseEvent& event)
{
    return passing ? UserControl::onMouseDown (event) : true;
}

} // namespace Devices

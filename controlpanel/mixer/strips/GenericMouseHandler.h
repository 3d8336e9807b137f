#pragma once

#include "app/controls/UserControl.h"

namespace Devices {

/// Tracks a mouse gesture for a control by handing every tracking step's event to the control's onMouseMove,
/// so the control follows the mouse while the button is held.
class GenericMouseHandler : public Tyx::UserControl::MouseHandler
{
    TYX_DECLARE_CLASS (GenericMouseHandler, Tyx::UserControl::MouseHandler)

public:
    static constexpr Tyx::int32 kAddedFlags = 5;   ///< added to the flags given

    explicit GenericMouseHandler (Tyx::UserControl* control = nullptr, Tyx::int32 flags = 0);

protected:
    // AbstractMouseHandler
    bool onMove (Tyx::int32 modifiers) override;   ///< the control's onMouseMove with the current event
};

} // namespace Devices

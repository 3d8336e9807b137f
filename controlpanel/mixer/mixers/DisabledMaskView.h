#pragma once

#include "app/controls/UserControl.h"

namespace Devices {

/// A mask over part of the mixer window: in mode 0 it swallows clicks, in mode 1 it passes them on.
class DisabledMaskView : public Tyx::UserControl
{
    TYX_DECLARE_CLASS (DisabledMaskView, Tyx::UserControl)

public:
    static constexpr Tyx::int32 kBlocking = 0;      ///< "DisabledMask"
    static constexpr Tyx::int32 kPassing = 1;       ///< "EnabledMask"

    explicit DisabledMaskView (const Tyx::Rect& size = Tyx::Rect (), Tyx::int32 mode = kBlocking);

    // AbstractUserControl
    bool onMouseDown (Tyx::MouseEvent& event) override;

    bool passesClicks () const { return passing; }

private:
    bool passing = false;
};

} // namespace Devices

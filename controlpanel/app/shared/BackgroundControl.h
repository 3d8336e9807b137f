#pragma once

#include "app/controls/UserControl.h"

namespace Devices {

/// A background that lets mouse events through only over its child views; elsewhere it takes them, so the
/// views behind it never see them.
class BackgroundControl : public Tyx::UserControl
{
    TYX_DECLARE_CLASS (BackgroundControl, Tyx::UserControl)

public:
    explicit BackgroundControl (const Tyx::Rect& size = Tyx::Rect ());

    // AbstractUserControl
    bool onMouseDown (Tyx::MouseEvent& event) override;
    bool onMouseMove (Tyx::MouseEvent& event) override;
    bool onMouseEnter (Tyx::MouseEvent& event) override;
    bool onMouseWheel (Tyx::MouseEvent& event) override;

    /// The visible child view under the point (in this view's coordinates), borrowed; or null.
    Tyx::IView* findChildAt (const Tyx::Point& where) const;
};

} // namespace Devices

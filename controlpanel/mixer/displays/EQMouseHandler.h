#pragma once

#include "app/controls/UserControl.h"

namespace Veltaron {

class EQDisplay;

/// Tracks a press on an EQ display: each step is the display's mouse move, the release its mouse-up and the
/// end of the drag.
class EQMouseHandler : public Tyx::UserControl::MouseHandler
{
    TYX_DECLARE_CLASS (EQMouseHandler, Tyx::UserControl::MouseHandler)

public:
    explicit EQMouseHandler (EQDisplay* display = nullptr);    ///< the display is not retained

protected:
    EQDisplay* display;

    void onBegin () override {}
    bool onMove (Tyx::int32 modifiers) override;
    void onRelease (bool canceled) override;
};

} // namespace Veltaron

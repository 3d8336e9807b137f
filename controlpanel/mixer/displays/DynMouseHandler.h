#pragma once

#include "app/controls/UserControl.h"

namespace Veltaron {

class DynDisplay;

/// Tracks a press on a dynamics display: each step is the display's mouse move; the release ends the drag.
class DynMouseHandler : public Tyx::UserControl::MouseHandler
{
    TYX_DECLARE_CLASS (DynMouseHandler, Tyx::UserControl::MouseHandler)

public:
    explicit DynMouseHandler (DynDisplay* display = nullptr);    ///< the display is not retained

protected:
    DynDisplay* display;

    void onBegin () override {}
    bool onMove (Tyx::int32 modifiers) override;
    void onRelease (bool canceled) override;
};

} // namespace Veltaron

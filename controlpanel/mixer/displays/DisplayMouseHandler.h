#pragma once

#include "app/controls/UserControl.h"

namespace Veltaron {

class ProcessingDisplay;

/// Tracks a press on an EQ or dynamics display: each step is the display's mouse move, the release the
/// display's releaseDrag.
class DisplayMouseHandler : public Tyx::UserControl::MouseHandler
{
    TYX_DECLARE_CLASS (DisplayMouseHandler, Tyx::UserControl::MouseHandler)

public:
    /// The GUI module's track bits that the mixer's handlers set (0x1 and 0x4; their meaning is the module's).
    static constexpr Tyx::int32 kTrackFlags = 0x1 | 0x4;

    explicit DisplayMouseHandler (ProcessingDisplay* display = nullptr); ///< the display is not retained

protected:
    ProcessingDisplay* display;

    void onBegin () override {}
    bool onMove (Tyx::int32 modifiers) override;
    void onRelease (bool canceled) override;
};

} // namespace Veltaron

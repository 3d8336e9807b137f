#pragma once

#include "app/dragdrop/UserControlDragHandler.h"

namespace Veltaron {

class DynDisplay;

/// Takes a Kesh preset file (a path holding "Kesh", letter case significant) dragged onto a dynamics display:
/// the display lights up while it is over it and applies its own section's values on the drop.
class DynDragHandler : public Tyx::UserControl::DragHandler
{
    TYX_DECLARE_CLASS (DynDragHandler, Tyx::UserControl::DragHandler)

public:
    explicit DynDragHandler (DynDisplay* display);  ///< the display is not retained

    bool dragEnter (const Tyx::DragEvent& event) override;    ///< accepts a path holding "Kesh"
    bool dragLeave (const Tyx::DragEvent& event) override;
    bool drop (const Tyx::DragEvent& event) override;         ///< loads the first dragged file

protected:
    DynDisplay* display;
};

} // namespace Veltaron

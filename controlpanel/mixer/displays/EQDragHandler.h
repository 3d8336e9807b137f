#pragma once

#include "app/dragdrop/UserControlDragHandler.h"

namespace Tyx {
class IUrl;
}

namespace Veltaron {

class EQDisplay;

/// Takes a Kesh preset file (a path through a "Kesh" folder, letter case significant) dragged onto an EQ
/// display: the display lights up while it is over it and applies the file's EQ values on the drop.
class EQDragHandler : public Tyx::UserControl::DragHandler
{
    TYX_DECLARE_CLASS (EQDragHandler, Tyx::UserControl::DragHandler)

public:
    explicit EQDragHandler (EQDisplay* display);    ///< the display is not retained

    bool dragEnter (const Tyx::DragEvent& event) override;    ///< accepts a path holding "/Kesh/"
    bool dragLeave (const Tyx::DragEvent& event) override;
    bool drop (const Tyx::DragEvent& event) override;         ///< loads the first dragged file

protected:
    EQDisplay* display;
};

} // namespace Veltaron

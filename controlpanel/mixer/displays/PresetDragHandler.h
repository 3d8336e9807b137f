#pragma once

#include "app/dragdrop/UserControlDragHandler.h"

namespace Veltaron {

class PresetDropTarget;

/// Takes a Kesh preset file dragged onto an EQ or dynamics display: a path holding the display's path word
/// (letter case significant: the EQ displays want a "/Kesh/" folder, the dynamics ones any "Kesh") lights the
/// display up while it is over it, and the drop applies the file.
class PresetDragHandler : public Tyx::UserControl::DragHandler
{
    TYX_DECLARE_CLASS (PresetDragHandler, Tyx::UserControl::DragHandler)

public:
    /// Neither the display (the control and its drop side, one object) nor the word (a literal) is retained.
    PresetDragHandler (Tyx::UserControl* control, PresetDropTarget* display, const char* pathWord);

    bool dragEnter (const Tyx::DragEvent& event) override;    ///< accepts a path holding the path word
    bool dragLeave (const Tyx::DragEvent& event) override;
    bool drop (const Tyx::DragEvent& event) override;         ///< loads the first dragged file

protected:
    PresetDropTarget* display;
    const char* pathWord;
};

} // namespace Veltaron

#pragma once

#include "app/dragdrop/DragHandler.h"

namespace Tyx {

/// The handler of a place where nothing can be dropped: every step sets the session's drop result to none; no
/// key help, no child, no sprite.
class NullDragHandler : public DragHandler
{
    TYX_DECLARE_CLASS (NullDragHandler, DragHandler)

public:
    NullDragHandler () = default;
    explicit NullDragHandler (IView* view) : DragHandler (view) {}
    explicit NullDragHandler (UserControl* control) : DragHandler (control) {}

    // IDragHandler
    bool dragEnter (const DragEvent& event) override;      ///< as dragOver
    bool dragOver (const DragEvent& event) override;       ///< the drop result becomes 0; true
    bool dragLeave (const DragEvent& event) override;      ///< true
    bool drop (const DragEvent& event) override;           ///< true
    bool isNullHandler () override { return true; }

    /// Gives the session a null handler on the view and sets its drop result to none; nothing without a session.
    static void install (IDragSession* session, IView* view);
};

} // namespace Tyx

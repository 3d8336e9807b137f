#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

struct GUIEvent;
struct MouseEvent;
struct DragEvent;
class IMouseHandler;
class IDragHandler;

/// A control the program draws itself. The GUI module's user-control host view holds it and hands it every
/// event of the view (the event records are the GUI module's).
class IUserControl : public IUnknown
{
public:
    /// Every event of the host view; true when the control took it.
    virtual bool handleEvent (GUIEvent& event) = 0;
    /// A new handler (count 1) that tracks the mouse gesture starting with the event, or null.
    virtual IMouseHandler* createMouseHandler (const MouseEvent& event) = 0;
    /// A new handler (count 1) for a drag that entered the control, or null.
    virtual IDragHandler* createDragHandler (const DragEvent& event) = 0;
    /// The object that controls the control (the component of its view), borrowed; null when none.
    virtual IUnknown* getController () = 0;

    static constexpr UIDBytes iid = uidFromText ("{039CA430-93AD-45D1-9519-95A4810A66B5}");
};

} // namespace Tyx

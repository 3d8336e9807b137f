/*
 * Routes each event of the host view to one virtual hook, first by event class and then by event
 * type, and gives each hook its default. Defaults that pass an event on go through
 * dispatchToChildren, that is, through the view's children list, so a control that overrides one
 * of them takes over that handling. attachView must run first: until a view is attached,
 * dispatchToChildren answers false and the defaults pass nothing on.
 */
#include "app/controls/AbstractUserControl.h"

#include "app/controls/CreateInstance.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IUserControlHost.h"
#include "tyx/gui/IView.h"
#include "tyx/gui/ViewClasses.h"

namespace Tyx {

void AbstractUserControl::attachView (const Rect& bounds, const StyleFlags& style, const String& title)
{
    // createInstance yields null when the plug-in manager or the class is missing; host is then
    // null too, and the control stays without a view.
    AutoPtr<IView> created = createInstance<IView> (kUserControlViewClass);
    UnknownPtr<IUserControlHost> host = created.get ();
    if (!host)
        return;
    // The caller's reference becomes the view's: the view holds the control from here on, and the one who
    // made the control holds the view.
    host->setUserControl (this);
    view = created.detach ();
    release ();
    setupView (bounds, style, title);
}

bool AbstractUserControl::dispatchToChildren (GUIEvent& event)
{
    // False both when no view is attached and when no child took the event.
    return view && view->getChildren ().dispatchEvent (event);
}

bool AbstractUserControl::handleEvent (GUIEvent& event)
{
    // Classes not listed, and types not listed within a class, answer false as not handled.
    switch (event.eventClass)
    {
    case kKeyEvent:
    {
        // The cast relies on eventClass: an event of the kKeyEvent class is a KeyEvent, and the
        // same holds for mouse, drag and view events below.
        auto& key = static_cast<KeyEvent&> (event);
        switch (event.eventType)
        {
        case kKeyDown: return onKeyDown (key);
        case kKeyUp: return onKeyUp (key);
        default: return false;
        }
    }
    case kMouseEvent:
    {
        auto& mouse = static_cast<MouseEvent&> (event);
        switch (event.eventType)
        {
        case kMouseDown: return onMouseDown (mouse);
        case kMouseUp: return onMouseUp (mouse);
        case kMouseEnter: return onMouseEnter (mouse);
        case kMouseMove: return onMouseMove (mouse);
        case kMouseLeave: return onMouseLeave (mouse);
        default: return false;
        }
    }
    // Wheel events have a class of their own but carry a MouseEvent, and every type of that class
    // reaches onMouseWheel.
    case kMouseWheelEvent: return onMouseWheel (static_cast<MouseEvent&> (event));
    case kEventClass4: return handleEventClass4 (event);
    case kEventClass5: return handleEventClass5 (event);
    case kDragEvent:
    {
        auto& drag = static_cast<DragEvent&> (event);
        switch (event.eventType)
        {
        case kDragEnter: return onDragEnter (drag);
        case kDragOver: return onDragOver (drag);
        case kDragLeave: return onDragLeave (drag);
        case kDrop: return onDrop (drag);
        default: return false;
        }
    }
    case kEventClass7: return handleEventClass7 (event);
    case kEventClass8: return handleEventClass8 (event);
    case kViewEvent:
    {
        auto& viewEvent = static_cast<ViewEvent&> (event);
        switch (event.eventType)
        {
        // Drawing and the view notices answer true whatever the hook does; kViewChildrenChanged
        // alone answers false.
        case kViewDraw: draw (viewEvent); return true;
        case kViewChildrenChanged: onChildrenChanged (); return false;
        case kViewActivate: onActivate (true); return true;
        case kViewDeactivate: onActivate (false); return true;
        case kViewAttached: onAttached (viewEvent.value); return true;
        case kViewRemoved: onRemoved (viewEvent.value); return true;
        case kViewSized: onSize (viewEvent.updateRect); return true;
        case kViewMoved: onMove (viewEvent.updateRect); return true;
        // onChildSized gets value2, not value, along with updateRect.
        case kViewChildSized: onChildSized (viewEvent.value2, viewEvent.updateRect); return true;
        default: return false;
        }
    }
    default: return false;
    }
}

IMouseHandler* AbstractUserControl::createMouseHandler (const MouseEvent&)
{
    return nullptr;
}

IDragHandler* AbstractUserControl::createDragHandler (const DragEvent&)
{
    return nullptr;
}

IUnknown* AbstractUserControl::getController ()
{
    return nullptr;
}

void AbstractUserControl::onChildrenChanged () {}
void AbstractUserControl::onAttached (int64) {}
void AbstractUserControl::onRemoved (int64) {}
void AbstractUserControl::onActivate (bool) {}

// Sends a fresh kViewSized event with the new rectangle so that child views learn the size; an
// override that keeps this behaviour has to call the base.
void AbstractUserControl::onSize (const Rect& size)
{
    ViewEvent event;
    event.eventType = kViewSized;
    event.updateRect = size;
    dispatchToChildren (event);
}

void AbstractUserControl::onMove (const Rect&) {}
void AbstractUserControl::onChildSized (int64, const Rect&) {}

void AbstractUserControl::draw (ViewEvent& event)
{
    // The draw event itself is passed on, so the children see the same fields this control got.
    dispatchToChildren (event);
}

bool AbstractUserControl::onMouseDown (MouseEvent& event)
{
    // Only a press and the wheel reach the child views by default; the other mouse types are
    // answered here.
    return dispatchToChildren (event);
}

bool AbstractUserControl::onMouseUp (MouseEvent&)
{
    return false;
}

bool AbstractUserControl::onMouseEnter (MouseEvent&)
{
    return false;
}

bool AbstractUserControl::onMouseMove (MouseEvent&)
{
    return true;
}

bool AbstractUserControl::onMouseLeave (MouseEvent&)
{
    return true;
}

bool AbstractUserControl::onMouseWheel (MouseEvent& event)
{
    return dispatchToChildren (event);
}

bool AbstractUserControl::handleEventClass7 (GUIEvent&)
{
    return false;
}

bool AbstractUserControl::handleEventClass8 (GUIEvent&)
{
    return false;
}

bool AbstractUserControl::handleEventClass4 (GUIEvent& event)
{
    return dispatchToChildren (event);
}

bool AbstractUserControl::handleEventClass5 (GUIEvent&)
{
    // Answers true without passing the event on, so events of this class stop at the control by
    // default.
    return true;
}

bool AbstractUserControl::onKeyDown (KeyEvent&)
{
    return false;
}

bool AbstractUserControl::onKeyUp (KeyEvent&)
{
    return false;
}

bool AbstractUserControl::onDragEnter (DragEvent&)
{
    return false;
}

bool AbstractUserControl::onDragOver (DragEvent&)
{
    // Drag over and leave answer true, while enter and drop answer false, so by default a drop is
    // reported as not handled.
    return true;
}

bool AbstractUserControl::onDragLeave (DragEvent&)
{
    return true;
}

bool AbstractUserControl::onDrop (DragEvent&)
{
    return false;
}

} // namespace Tyx

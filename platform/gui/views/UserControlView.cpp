#include "views/UserControlView.h"

#include "tyx/app/gui/IUserControl.h"
#include "tyx/gui/Events.h"

namespace Tyx::Gui {

UserControlView::~UserControlView ()
{
    // The control ends with its view; it must not hear of the view's children going.
    control.release ();
}

tresult UserControlView::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IUserControlHost> (this, iid, object))
        return kResultOk;
    return View::queryInterface (iid, object);
}

bool UserControlView::handleEvent (GUIEvent& event)
{
    // The control decides; its defaults hand events back to this view's children.
    if (AutoPtr<IUserControl> target = control)
        return target->handleEvent (event);
    return View::handleEvent (event);
}

bool UserControlView::handleOwnEvent (GUIEvent& event)
{
    if (AutoPtr<IUserControl> target = control)
        return target->handleEvent (event);
    return false;
}

void UserControlView::setUserControl (IUserControl* newControl)
{
    control.share (newControl);
}

void UserControlView::sendViewEvent (int32 code, int64 value, const Rect& rect)
{
    if (!control)
        return;
    ViewEvent event;
    event.eventType = code;
    event.value = value;
    event.updateRect = rect;
    handleEvent (event);
}

void UserControlView::sendChildSized (View* child, const Rect& childSize)
{
    if (!control)
        return;
    ViewEvent event;
    event.eventType = kViewChildSized;
    event.value2 = reinterpret_cast<int64> (static_cast<IView*> (child));
    event.updateRect = childSize;
    handleEvent (event);
}

} // namespace Tyx::Gui

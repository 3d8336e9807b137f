/*
 * Handles preset files dragged onto a device component. dragEnter accepts a session whose first
 * file location has the folder text in its path, and shows the component's drop target once.
 * dragLeave and drop hide the target only when this handler showed it. drop then loads that
 * location while holding a reference to the component.
 */
#include "controlpanel/mixer/displays/CMDragHandler.h"

#include "controlpanel/app/components/DeviceComponent.h"

#include "tyx/core/url/IUrl.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/gui/IView.h"

namespace Veltaron {

TYX_DEFINE_CLASS_HIDDEN (CMDragHandler, Tyx::DragHandler);

CMDragHandler::CMDragHandler (Tyx::IView* view, DeviceComponent* target, const Tyx::String& folder)
: DragHandler (view),
  target (target),
  folder (folder)
{}

Tyx::IDragSession* CMDragHandler::itemsOf (Tyx::IUnknown* data, Tyx::IDragSession* session)
{
    return session ? session : Tyx::UnknownPtr<Tyx::IDragSession> (data).get ();
}

Tyx::IUrl* CMDragHandler::firstItemLocation (Tyx::IDragSession* items)
{
    if (!items || items->countItems () < 1)
        return nullptr;
    // Only item 0 is examined, so a non-location there gives null even when a later item is a
    // location.
    return Tyx::UnknownPtr<Tyx::IUrl> (items->getItem (0)).get ();
}

Tyx::IUrl* CMDragHandler::firstLocation (Tyx::IDragSession* items)
{
    if (!items)
        return nullptr;
    for (Tyx::int32 i = 0; i < items->countItems (); i++)
        if (Tyx::IUrl* url = Tyx::UnknownPtr<Tyx::IUrl> (items->getItem (i)).get ())
            return url;
    return nullptr;
}

bool CMDragHandler::pathContains (Tyx::IUrl* location, const char* text)
{
    return location && location->getPath ().contains (Tyx::String (text), true);
}

bool CMDragHandler::dragEnter (const Tyx::DragEvent& event)
{
    Tyx::IUrl* url = firstLocation (event.session);
    if (!target || !url || !url->getPath ().contains (folder, true))
        return false;
    // shown keeps a repeated enter from showing the target twice, so each show is matched by
    // exactly one hide.
    if (!shown)
    {
        target->showDropTarget ();
        shown = true;
    }
    DragHandler::dragEnter (event);
    return true;
}

bool CMDragHandler::dragLeave (const Tyx::DragEvent& event)
{
    // Only what this handler showed is hidden: the target counts the drags over it.
    if (target && shown)
        target->hideDropTarget ();
    shown = false;
    DragHandler::dragLeave (event);
    return true;
}

bool CMDragHandler::drop (const Tyx::DragEvent& event)
{
    if (!target)
        return false;
    // A drop without an earlier accepted enter hides nothing.
    if (shown)
        target->hideDropTarget ();
    shown = false;
    DragHandler::drop (event);
    // The component may be told to go while the file loads; it stays until the load is done.
    Tyx::AutoPtr<DeviceComponent> held;
    // share adds a reference that held releases when the method returns.
    held.share (target);
    Tyx::IUrl* url = firstLocation (event.session);
    // The result is the load's, and false when the session holds no file location.
    return url && held->loadPresetFile (*url);
}

} // namespace Veltaron

/*
 * Handles one drag over a DropPanel: enter checks the session's first file location against the
 * panel's match text and lights the panel, leave unlights it, and drop unlights it and passes the
 * location to the panel's owner. The panel and its view are retained through AutoPtr::share for
 * the handler's lifetime.
 */
#include "controlpanel/app/components/OverlayDragHandler.h"

#include "controlpanel/app/components/DropPanel.h"
#include "controlpanel/app/components/IDropPanelOwner.h"

#include "tyx/core/url/IUrl.h"
#include "tyx/gui/DragTypes.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/gui/IView.h"

namespace Veltaron {

TYX_DEFINE_CLASS_HIDDEN (OverlayDragHandler, Tyx::DragHandler);

OverlayDragHandler::OverlayDragHandler (DropPanel* panel)
: DragHandler (static_cast<Tyx::UserControl*> (panel))
{
    // share retains rather than adopts, since the panel's creation reference belongs to its view.
    this->panel.share (panel);
    if (panel)
        panelView.share (panel->getView ());
}

bool OverlayDragHandler::dragEnter (const Tyx::DragEvent& event)
{
    // A drag without a matching file is refused before the base dragEnter, and the panel stays
    // unlit.
    if (!panel || !panel->findMatchingUrl (event.session))
        return false;
    event.session->setResult (Tyx::kDropCopy);
    panel->setHighlighted (true);
    DragHandler::dragEnter (event);
    return true;
}

bool OverlayDragHandler::dragLeave (const Tyx::DragEvent& event)
{
    if (panel)
        panel->setHighlighted (false);
    DragHandler::dragLeave (event);
    return true;
}

bool OverlayDragHandler::drop (const Tyx::DragEvent& event)
{
    // The base drop runs first, whatever the panel answers.
    DragHandler::drop (event);
    if (!panel)
        return false;
    // The location is borrowed from the session and looked up before unlighting.
    Tyx::IUrl* url = panel->findMatchingUrl (event.session);
    panel->setHighlighted (false);
    IDropPanelOwner* owner = panel->getOwner ();
    // The result is false without an owner or a matching location; otherwise it is the owner's
    // answer.
    return owner && url && owner->onPanelDrop (panel, *url);
}

} // namespace Veltaron

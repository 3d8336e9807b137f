#include "controlpanel/app/components/DropPanel.h"

#include "controlpanel/app/components/OverlayDragHandler.h"

#include "tyx/core/url/IUrl.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/gui/IGraphics.h"

namespace Veltaron {

TYX_DEFINE_CLASS (DropPanel, Tyx::UserControl);

DropPanel::DropPanel (const Tyx::Rect& size, IDropPanelOwner* owner, const Tyx::String& matchText)
: UserControl (size),
  owner (owner),
  matchText (matchText)
{
}

void DropPanel::onAttached (Tyx::int64 value)
{
    UserControl::onAttached (value);
    brush.color = getThemeColor ("droptarget", Tyx::Color ());
}

void DropPanel::draw (Tyx::ViewEvent& event)
{
    UserControl::draw (event);
    if (highlighted && event.graphics)
    {
        const Tyx::Rect size = getSize ();
        event.graphics->fillRect (Tyx::Rect (0, 0, size.getWidth (), size.getHeight ()), brush);
    }
}

Tyx::IDragHandler* DropPanel::createDragHandler (const Tyx::DragEvent&)
{
    return new OverlayDragHandler (this);
}

Tyx::Object* DropPanel::clone () const
{
    // Like any control, the copy's creation reference belongs to its view: the caller holds the copy's view.
    auto* copy = new DropPanel (getSize (), owner, matchText);
    copy->highlighted = highlighted;
    copy->brush = brush;
    return copy;
}

Tyx::IUrl* DropPanel::findMatchingUrl (Tyx::IDragSession* session) const
{
    if (!session)
        return nullptr;
    for (Tyx::int32 i = 0; i < session->countItems (); i++)
    {
        Tyx::UnknownPtr<Tyx::IUrl> url (session->getItem (i));
        if (!url)
            continue;
        // Only the first location counts: a later one that matches does not make the drag acceptable.
        return !matchText.isEmpty () && url->getPath ().contains (matchText, true) ? url.get () : nullptr;
    }
    return nullptr;
}

void DropPanel::setHighlighted (bool state)
{
    highlighted = state;
    invalidate ();
}

} // namespace Veltaron

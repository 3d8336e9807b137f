/*
 * Accepts a drag over an EQ display when its first file location has "/Kesh/" in the path, with
 * letter case significant. While the drag hovers, the display's drop highlight is lit. On drop,
 * the location is handed to the display to load.
 */
#include "EQDragHandler.h"

#include "EQDisplay.h"

#include "tyx/core/url/IUrl.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IDragSession.h"

namespace Veltaron {

Tyx::Object* EQDragHandler::createNewObject (Tyx::MetaClass&)
{
    return nullptr;     // only a display makes one
}
// Because createNewObject above returns null, this class cannot be made by name; only a display
// constructs one.
Tyx::MetaClass EQDragHandler::metaClass (&Tyx::UserControl::DragHandler::metaClass, "EQDragHandler", nullptr,
                                         nullptr, true);

EQDragHandler::EQDragHandler (EQDisplay* display) : DragHandler (display), display (display) {}

Tyx::IUrl* EQDragHandler::firstUrl (const Tyx::DragEvent& event)
{
    if (!event.session)
        return nullptr;
    for (Tyx::int32 i = 0; i < event.session->countItems (); i++)
        if (Tyx::UnknownPtr<Tyx::IUrl> url = Tyx::UnknownPtr<Tyx::IUrl> (event.session->getItem (i)))
            return url.get ();
    return nullptr;
}

bool EQDragHandler::dragEnter (const Tyx::DragEvent& event)
{
    Tyx::IUrl* url = firstUrl (event);
    // A rejected drag returns before the base handler is entered and leaves the highlight off.
    if (!display || !url || !url->getPath ().contains (Tyx::String ("/Kesh/"), true))
        return false;
    DragHandler::dragEnter (event);
    display->setDropHighlight (true);
    return true;
}

bool EQDragHandler::dragLeave (const Tyx::DragEvent& event)
{
    DragHandler::dragLeave (event);
    if (display)
        display->setDropHighlight (false);
    return true;
}

bool EQDragHandler::drop (const Tyx::DragEvent& event)
{
    DragHandler::drop (event);
    Tyx::IUrl* url = firstUrl (event);
    // The drop does not check the path again; it loads the first location found in the session.
    if (display && url)
        display->loadPresetFile (*url);
    return true;
}

} // namespace Veltaron

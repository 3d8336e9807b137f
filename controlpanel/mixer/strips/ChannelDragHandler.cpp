/*
 * Lets a dropped file load a preset into one strip. The handler shares a reference to the strip,
 * highlights the strip while an acceptable drag is over it, and passes the first dropped location
 * to the strip's preset loader.
 */
#include "controlpanel/mixer/strips/ChannelDragHandler.h"

#include "controlpanel/mixer/displays/CMDragHandler.h"
#include "controlpanel/mixer/strips/YVMChannelComponent.h"

#include "tyx/core/url/IUrl.h"
#include "tyx/gui/DragTypes.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IDragSession.h"

namespace Veltaron {

TYX_DEFINE_CLASS (ChannelDragHandler, Tyx::DragHandler);

ChannelDragHandler::ChannelDragHandler (Tyx::IView* view, YVMChannelComponent* strip) : DragHandler (view)
{
    this->strip.share (strip);
}

ChannelDragHandler::~ChannelDragHandler () = default;

bool ChannelDragHandler::dragEnter (const Tyx::DragEvent& event)
{
    Tyx::IUrl* url = CMDragHandler::firstLocation (event.session);
    // Accepts only when a strip is set and the first location's path contains Kesh; otherwise it
    // sets the drop effect to none.
    if (!strip || !url || !url->getPath ().contains (Tyx::String ("Kesh"), true))
    {
        if (event.session)
            event.session->setResult (Tyx::kDropEffectNone);
        return false;
    }
    strip->showDropTarget ();
    DragHandler::dragEnter (event);
    return true;
}

bool ChannelDragHandler::dragLeave (const Tyx::DragEvent& event)
{
    if (strip)
        strip->hideDropTarget ();
    return DragHandler::dragLeave (event);
}

bool ChannelDragHandler::drop (const Tyx::DragEvent& event)
{
    if (!strip)
        return false;
    // The strip may be told to go while the file loads; it stays until the load is done.
    Tyx::AutoPtr<YVMChannelComponent> target = strip;
    target->hideDropTarget ();
    DragHandler::drop (event);
    Tyx::IUrl* url = CMDragHandler::firstLocation (event.session);
    // Answers false when the session gives no location or the load fails.
    return url && target->loadPresetFile (*url);
}

} // namespace Veltaron

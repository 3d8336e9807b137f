/*
 * Handles a scene file dragged over the mixer's strips: entering with a first location whose path
 * contains "Scene" shows the mixer's drop target, leaving or dropping hides it, and a drop loads
 * that first location as a scene.
 */
#include "controlpanel/mixer/mixers/MixerDragHandler.h"

#include "controlpanel/mixer/displays/CMDragHandler.h"
#include "controlpanel/mixer/mixers/YVMMixerComponent.h"

#include "tyx/core/url/IUrl.h"
#include "tyx/gui/Events.h"

namespace Veltaron {

TYX_DEFINE_CLASS_HIDDEN (MixerDragHandler, Tyx::DragHandler);

MixerDragHandler::MixerDragHandler (Tyx::IView* view, YVMMixerComponent* mixer)
: DragHandler (view),
  mixer (mixer)
{}

bool MixerDragHandler::dragEnter (const Tyx::DragEvent& event)
{
    // Any other drag, or a handler without a mixer, returns false and never shows the target.
    if (!mixer || !CMDragHandler::pathContains (CMDragHandler::firstLocation (event.session), "Scene"))
        return false;
    mixer->showSceneDropTarget ();
    DragHandler::dragEnter (event);
    return true;
}

bool MixerDragHandler::dragLeave (const Tyx::DragEvent& event)
{
    if (mixer)
        mixer->hideSceneDropTarget ();
    DragHandler::dragLeave (event);
    return true;
}

bool MixerDragHandler::drop (const Tyx::DragEvent& event)
{
    if (!mixer)
        return false;
    mixer->hideSceneDropTarget ();
    DragHandler::drop (event);
    const auto held = Tyx::retained (mixer);
    Tyx::IUrl* url = CMDragHandler::firstLocation (event.session);
    return url && held->loadSceneFile (*url);
}

} // namespace Veltaron

/*
 * Forwards GUI events to a mixer held through an observed pointer, so the handler can outlive the
 * mixer.
 */
#include "controlpanel/app/mixer/MixerKeyEventHandler.h"

#include "controlpanel/app/mixer/MixerComponent.h"

namespace Veltaron {

TYX_DEFINE_CLASS_HIDDEN (MixerKeyEventHandler, Tyx::Object);

MixerKeyEventHandler::MixerKeyEventHandler (MixerComponent* mixer)
: mixer (mixer)
{
}

Tyx::tresult MixerKeyEventHandler::queryInterface (Tyx::UIDRef iid, void** object)
{
    // Answers IUIEventHandler itself and leaves every other interface to Object.
    if (Tyx::answerInterface<Tyx::IUIEventHandler> (this, iid, object))
        return Tyx::kResultOk;
    return Object::queryInterface (iid, object);
}

bool MixerKeyEventHandler::handleEvent (Tyx::GUIEvent& event)
{
    // Null once the mixer is gone, and then the event is not taken.
    MixerComponent* target = mixer.get ();
    return target && target->onKeyEvent (event);
}

} // namespace Veltaron

/*
 * Shows one parameter as a two-frame button and toggles it on a click, treating any positive value
 * as on. The button observes the parameter from construction to destruction and redraws on every
 * change notification, so its frame also follows changes made elsewhere. Switching on goes through
 * switchControlParameterOn, which sets the state bit before the value.
 */
#include "controlpanel/mixer/strips/MonoStereoButton.h"

#include "controlpanel/mixer/strips/CustomControlSupport.h"
#include "core/messages/SignalSink.h"
#include "core/objects/Message.h"
#include "tyx/gui/Events.h"

namespace Devices {

TYX_DEFINE_CLASS_HIDDEN (MonoStereoButton, Tyx::UserControl);

MonoStereoButton::MonoStereoButton (const Tyx::Rect& size, Tyx::IParameter* parameter)
: UserControl (size),
  parameter (parameter)
{
    if (parameter)
        Tyx::addObserverTo (parameter, this);
}

MonoStereoButton::~MonoStereoButton ()
{
    if (parameter)
        Tyx::removeObserverFrom (parameter, this);
}

void MonoStereoButton::onAttached (Tyx::int64 value)
{
    UserControl::onAttached (value);
    image = getThemeImage ("buttonimage");
    // The control takes the image's size and keeps its top-left corner; without the theme image it
    // keeps the size it was given.
    sizeControlToImage (*this, image);
}

void MonoStereoButton::draw (Tyx::ViewEvent& event)
{
    drawControlFrame (event.graphics, image, controlValueOf (parameter) > 0.f ? 1 : 0);
}

bool MonoStereoButton::onMouseDown (Tyx::MouseEvent& event)
{
    UserControl::onMouseDown (event);
    if (!parameter)
        return true;
    // A fractional value such as 0.5 counts as on, so a click sets it to 0 rather than to 1.
    if (controlValueOf (parameter) > 0.f)
        parameter->setValue (Tyx::Variant (Tyx::int64 (0)), true);
    else
        switchControlParameterOn (parameter);
    return true;
}

void MonoStereoButton::notify (Tyx::ISubject* subject, Tyx::IMessage& message)
{
    // A parameter that goes is forgotten by its watched pointer; what it announced last needs no answer.
    const Tyx::UnknownPtr<Tyx::IParameter> changed (subject);
    if (changed && message.getID () == Tyx::kDestroyed)
        return;
    // A change from the watched parameter only needs a redraw, because draw reads the value
    // afresh.
    if (message.getID () == Tyx::kChanged && changed)
        invalidate ();
    else
        UserControl::notify (subject, message);
}

} // namespace Devices

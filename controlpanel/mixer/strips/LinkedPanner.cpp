/*
 * Maps a parameter value, normally 0..1, to a handle position and a lit band, and maps clicks,
 * drags and wheel steps back to a value. In half-width mode the value covers half the travel, from
 * the centre towards the strip's side, chosen by whether the strip number is odd; in full-width
 * mode it spans the whole width and there is no handle. draw and notify both recompute the handle
 * position and keep the last one, so a change notification redraws only when the handle has moved.
 */
#include "controlpanel/mixer/strips/LinkedPanner.h"

#include "controlpanel/app/mixer/MixerComponent.h"
#include "controlpanel/mixer/strips/CustomControlSupport.h"
#include "controlpanel/mixer/strips/GenericMouseHandler.h"
#include "core/messages/SignalSink.h"
#include "core/objects/Message.h"
#include "tyx/gui/Events.h"

#include <cmath>

namespace Devices {

using Tyx::int32;

TYX_DEFINE_CLASS_HIDDEN (LinkedPanner, Tyx::UserControl);

namespace {

// A pixel from a product of a parameter value; values stay in 0..1, but a wild one cannot make the conversion
// undefined.
int32 truncatedPixel (double value)
{
    // Written as a negated comparison so that NaN, which fails every comparison, also lands on the
    // lower bound.
    if (!(value > -1e6))
        return -1000000;
    return value > 1e6 ? 1000000 : static_cast<int32> (value);
}

} // namespace

LinkedPanner::LinkedPanner (Veltaron::MixerComponent* mixer, const Tyx::Rect& size, Tyx::IParameter* parameter, int32 number)
: UserControl (size),
  parameter (parameter),
  number (number)
{
    if (mixer)
        fullWidth = mixer->getDeviceType () == kFullWidthModel && number >= kFullWidthFirst;
    if (parameter)
        Tyx::addObserverTo (parameter, this);
}

LinkedPanner::~LinkedPanner ()
{
    if (parameter)
        Tyx::removeObserverFrom (parameter, this);
}

int32 LinkedPanner::handleWidth () const
{
    // Full-width mode has no handle, so the whole width counts as travel.
    return handle && !fullWidth ? handle->getWidth () : 0;
}

int32 LinkedPanner::travel () const
{
    return getSize ().getWidth () - handleWidth ();
}

int32 LinkedPanner::offset () const
{
    const int32 lit = truncatedPixel (controlValueOf (parameter) * static_cast<float> (travel ()));
    // Example: width 100 and a handle 10 wide give 90 travel, so value 0.5 lights 45 pixels in
    // full width and 22 in half width.
    return fullWidth ? lit : lit / 2;
}

int32 LinkedPanner::getHandlePosition () const
{
    const int32 width = getSize ().getWidth ();
    if (fullWidth)
        return truncatedPixel (width / 2.0 - width * static_cast<double> (controlValueOf (parameter)) / 2.0);
    const int32 centre = width / 2;
    // Half width, with width 100, handle 10 and value 1: the offset is 45, so an even strip gives
    // 50 - 45 - 5 = 0 and an odd strip 50 + 45 - 5 = 90, the handle's left edge at each end.
    return ((number & 1) ? centre + offset () : centre - offset ()) - handleWidth () / 2;
}

void LinkedPanner::setValueFromPosition (int32 x)
{
    const int32 span = travel ();
    // Zero travel would divide by zero below, so the value stays as it was.
    if (!parameter || span <= 0)
        return;
    double value = 0.;
    // Full width: x over the width, so x 25 of 100 gives 0.25; positions are not clamped here.
    if (fullWidth)
        value = static_cast<double> (x) / span;
    else
    {
        const int32 centre = getSize ().getWidth () / 2;
        const int32 distance = (number & 1) ? x - centre : centre - x;
        // Half width: the distance from the centre towards the strip's side over half the travel.
        // With width 100, handle 10 and an even strip, x 5 gives (50 - 5) / 45 = 1, and x past the
        // centre gives a negative value.
        value = distance / (span / 2.0);
    }
    parameter->setValue (Tyx::Variant (value), true);
}

void LinkedPanner::onAttached (Tyx::int64 value)
{
    UserControl::onAttached (value);
    background = getThemeImage ("hBack");
    // No handle image is fetched in full-width mode, in keeping with handleWidth returning zero
    // there.
    handle = fullWidth ? nullptr : getThemeImage ("hHandle");
}

void LinkedPanner::draw (Tyx::ViewEvent& event)
{
    Tyx::IGraphics* port = event.graphics;
    // The position is recorded before the port test, so notify compares against the latest value
    // even when nothing is painted.
    handlePosition = getHandlePosition ();
    if (!port)
        return;
    const int32 hw = handleWidth ();
    if (background)
    {
        drawControlFrame (port, background, 0);
        // For an odd half-width strip the band starts at the centre and grows right. Otherwise it
        // starts at the handle's middle, so for an even strip it ends at the centre, and in full
        // width it is centred on the middle.
        const int32 left = !fullWidth && (number & 1) ? getSize ().getWidth () / 2 : handlePosition + hw / 2;
        const Tyx::Rect band (left, 0, left + offset (), getSize ().getHeight ());
        // At value 0 the band is empty and the lit frame is not drawn.
        if (!band.isEmpty ())
            port->drawImageRect (controlFrameOf (background, 1), band, band, nullptr);
    }
    if (handle && !fullWidth)
        drawControlFrame (port, handle, 0, handlePosition, 0);
}

bool LinkedPanner::onMouseDown (Tyx::MouseEvent& event)
{
    UserControl::onMouseDown (event);
    setValueFromPosition (event.where.x);
    return true;
}

bool LinkedPanner::onMouseMove (Tyx::MouseEvent& event)
{
    UserControl::onMouseMove (event);
    setValueFromPosition (event.where.x);
    return true;
}

void LinkedPanner::stepValue (float wheelStep)
{
    // A wheel delta of 51 moves the value by 0.2; the sum is not clamped here.
    if (parameter)
        parameter->setValue (Tyx::Variant (controlValueOf (parameter) + wheelStep / 255.), true);
}

bool LinkedPanner::onMouseWheel (Tyx::MouseEvent& event)
{
    stepValue (static_cast<float> (event.wheelDelta));
    return UserControl::onMouseWheel (event);
}

Tyx::IMouseHandler* LinkedPanner::createMouseHandler (const Tyx::MouseEvent&)
{
    // Each tracking step of a drag then reaches onMouseMove through this handler.
    return new GenericMouseHandler (this);
}

void LinkedPanner::notify (Tyx::ISubject* subject, Tyx::IMessage& message)
{
    // A parameter that goes is forgotten by its watched pointer; what it announced last needs no answer.
    const Tyx::UnknownPtr<Tyx::IParameter> changed (subject);
    if (changed && message.getID () == Tyx::kDestroyed)
        return;
    // Messages other than "changed", or from senders that are not parameters, go to UserControl.
    if (message.getID () != Tyx::kChanged || !changed)
        return UserControl::notify (subject, message);
    const int32 position = getHandlePosition ();
    // Invalidating only on an actual move avoids redraws for value changes too small to shift a
    // pixel.
    if (position != handlePosition)
    {
        handlePosition = position;
        invalidate ();
    }
}

} // namespace Devices

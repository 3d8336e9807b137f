/*
 * Draws a level meter component in two layers. layoutDisplay turns the view size, theme metrics
 * and channel count into a Layout. renderBackdrop paints the static parts into an offscreen image:
 * the background, the colour bands, the threshold dots, and the scale ticks and labels. draw
 * copies that image and then paints each channel's level and RMS bars over it. Both layout and
 * backdrop are redone when the view is attached or resized, and when the component sends
 * "modeChanged" or "channelsChanged". barRect reads layout.channelSize, so layoutDisplay must run
 * before renderBackdrop and draw.
 */
#include "controlpanel/mixer/meters/LevelMeterDisplay.h"

#include "app/controls/CreateInstance.h"
#include "app/graphics/ScaleDrawer.h"
#include "controlpanel/mixer/meters/LevelMeterComponent.h"
#include "core/messages/SignalSink.h"
#include "core/objects/Message.h"
#include "tyx/app/params/IParamCurve.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IGraphics.h"
#include "tyx/gui/IImage.h"
#include "tyx/gui/ViewClasses.h"

#include <algorithm>
#include <cmath>

namespace Devices {

using Tyx::int32;
using Tyx::Rect;

TYX_DEFINE_CLASS (LevelMeterDisplay, Tyx::UserControl);

LevelMeterDisplay::LevelMeterDisplay (LevelMeterComponent* owner, const Rect& size)
: UserControl (size)
{
    component.share (owner);
}

LevelMeterDisplay::~LevelMeterDisplay ()
{
    observe (false);
}

// Exposes the component as the control's controller, or null when the display was created without
// one.
Tyx::IUnknown* LevelMeterDisplay::getController ()
{
    return component ? static_cast<Tyx::IController*> (component.get ()) : nullptr;
}

void LevelMeterDisplay::observe (bool start)
{
    // The observing flag makes repeated calls harmless, so attach, remove and the destructor can
    // each call this. Without a component nothing is registered.
    if (start == observing || !component)
        return;
    if (start)
        Tyx::addObserverTo (component->asUnknown (), this);
    else
        Tyx::removeObserverFrom (component->asUnknown (), this);
    observing = start;
}

Tyx::IImage* LevelMeterDisplay::getBackdrop () const
{
    // The offscreen image is returned through its IImage interface; the display keeps ownership.
    return backdrop ? Tyx::UnknownPtr<Tyx::IImage> (backdrop.get ()).get () : nullptr;
}

void LevelMeterDisplay::layoutDisplay ()
{
    const Rect size = getSize ();
    const int32 width = size.getWidth ();
    const int32 height = size.getHeight ();
    layout = Layout ();
    // A view taller than it is wide gets vertical bars; a square view counts as horizontal.
    layout.vertical = width < height;
    const int32 scaleSize = getThemeMetric ("scalesize", 0);
    const int32 tickSize = getThemeMetric ("ticksize", 0);
    const Tyx::Font font = getThemeFont ("textfont");
    const Rect text = Tyx::Font::measureString (Tyx::String ("-00"), font);
    layout.textSize = layout.vertical ? text.getWidth () : text.getHeight ();
    const int32 across = layout.vertical ? width : height;
    // The scale is shown only when the theme gives it room at least as wide as a "-00" label. With
    // no room the bars take the whole extent across.
    layout.scaleShown = scaleSize != 0 && scaleSize >= layout.textSize;
    layout.barArea = layout.scaleShown ? across - scaleSize : across;
    const int32 channels = component ? component->getChannelCount () : 0;
    // Meters with two or more channels give up the tick strip as well, but only when it is smaller
    // than the bar area left. Example: a 40 by 200 view with scalesize 20, text width 14 and
    // ticksize 2 is vertical; two channels leave 40 - 20 - 2 = 18, so each channel gets 9.
    if (channels >= 2 && tickSize < layout.barArea)
        layout.barArea -= tickSize;
    // With no channels, channelSize stays at the 0 set by the reset Layout above, so every bar
    // rectangle is empty.
    if (channels > 0)
        layout.channelSize = static_cast<int32> (std::lround (static_cast<double> (layout.barArea) / channels));
}

void LevelMeterDisplay::renderBackdrop ()
{
    const Rect size = getSize ();
    // The offscreen image is created once and resized on later calls. If it cannot be created, or
    // has no graphics port, nothing is painted and draw shows no backdrop.
    if (!backdrop)
        backdrop = Tyx::createInstance<Tyx::IOffscreenImage> (Tyx::kOffscreenImageClass);
    if (!backdrop)
        return;
    backdrop->setSize (size.getWidth (), size.getHeight ());
    Tyx::IGraphics* port = backdrop->getGraphics ();
    if (!port)
        return;
    const Rect all (0, 0, size.getWidth (), size.getHeight ());
    const int32 channels = component ? component->getChannelCount () : 0;
    const int32 scaleMode = component ? component->getScale ().getMode () : MeterScale::kCustom;
    // Only the two custom scale modes use the theme's back image. The K-system modes fill with the
    // back colour and use their own band colours below.
    const bool plainScale = scaleMode == MeterScale::kCustom || scaleMode == MeterScale::kSecondCustom;
    Tyx::IImage* image = plainScale ? getThemeImage (channels == 1 ? "monobackimage" : "backimage") : nullptr;
    if (image)
    {
        const Tyx::Point origin (0, 0);
        port->drawImage (image, &origin, nullptr);
    }
    else
    {
        Tyx::SolidBrush back;
        back.color = getThemeColor ("backcolor", Tyx::Color (0, 0, 0));
        port->fillRect (all, back);
    }
    if (!component)
        return;

    // The colour bands of the level range, along the bars.
    float warn = 0.f;
    float clip = 0.f;
    component->getScale ().getColorBands (warn, clip);
    // The theme opacity is 0..255 and defaults to fully opaque. The clamped fraction scales the
    // band colour's own alpha.
    const float bandOpacity = getThemeMetric ("bandgridopacity", 255) / 255.f;
    auto band = [&] (const char* colorName, float from, float to) {
        Tyx::SolidBrush brush;
        brush.color = getThemeColor (colorName, Tyx::Color (0, 0, 0));
        brush.color.alpha = static_cast<Tyx::uint8> (std::clamp (bandOpacity, 0.f, 1.f) * brush.color.alpha);
        for (int32 i = 0; i < channels; i++)
        {
            // A band runs from the bar end at 'to' back to the bar end at 'from'. Vertical bars
            // grow upward, so the band's bottom is cut at the lower position's top. Bands whose
            // ends coincide come out empty and are skipped.
            Rect r = barRect (i, to);
            const Rect low = barRect (i, from);
            if (layout.vertical)
                r.bottom = low.top;
            else
                r.left = low.right;
            if (!r.isEmpty ())
                port->fillRect (r, brush);
        }
    };
    if (plainScale)
    {
        band ("minband", 0.f, warn);
        band ("threshwarnband", warn, clip);
        band ("threshclipband", clip, 1.f);
        band ("maxband", 1.f, 1.f);
    }
    else
    {
        band ("ksysminband", 0.f, warn);
        band ("ksysthreshwarnband", warn, clip);
        band ("ksysthreshclipband", clip, 1.f);
    }

    // The markers at the ends and thresholds, in the scale area.
    if (layout.scaleShown)
    {
        // The scale area begins right after the last channel's bar, at channels × channelSize
        // across.
        const int32 start = channels * layout.channelSize;
        const struct
        {
            const char* name;
            float position;
        } dots[] = {{"maxdot", 1.f}, {"threshclipdot", clip}, {"threshwarndot", warn}, {"mindot", 0.f}};
        for (const auto& dot : dots)
        {
            Tyx::SolidBrush brush;
            brush.color = getThemeColor (dot.name, Tyx::Color (255, 255, 255));
            // Each dot is a 2 by 2 square on the scale area's inner edge, placed along the bar at
            // the position channel 0 would have there.
            Rect r = barRect (0, dot.position);
            r = layout.vertical ? Rect (start, r.top, start + 2, r.top + 2) : Rect (r.right - 2, start, r.right, start + 2);
            port->fillRect (r, brush);
        }
        // Ticks and labels follow channel 0's level parameter, so a meter without channels shows
        // none.
        if (Tyx::IParameter* level = component->getLevel (0))
        {
            Rect scaleArea = layout.vertical ? Rect (start, 0, all.right, all.bottom) : Rect (0, start, all.right, all.bottom);
            Tyx::ScaleDrawer drawer (scaleArea, level);
            drawer.font = getThemeFont ("textfont");
            drawer.setOpacity (getThemeMetric ("gradientopacity", 255) / 255.f);
            const int32 flags = layout.vertical ? Tyx::ScaleDrawer::kVertical : 0;
            drawer.drawTicks (*port, scaleArea, flags);
            drawer.drawLabels (*port, scaleArea, flags);
        }
    }
}

Rect LevelMeterDisplay::barRect (int32 channel, float position) const
{
    const Rect size = getSize ();
    // Positions are clamped to 0..1 and measured over the full height or width. Example: height
    // 200 at position 0.75 gives a bar from y = 50 down to 200.
    const float place = std::clamp (position, 0.f, 1.f);
    const int32 start = channel * layout.channelSize;
    if (layout.vertical)
    {
        const int32 h = size.getHeight ();
        return Rect (start, h - static_cast<int32> (place * h), start + layout.channelSize, h);
    }
    return Rect (0, start, static_cast<int32> (place * size.getWidth ()), start + layout.channelSize);
}

void LevelMeterDisplay::onAttached (Tyx::int64 value)
{
    UserControl::onAttached (value);
    layoutDisplay ();
    renderBackdrop ();
    // Observation begins only after the first layout and backdrop, so a component message cannot
    // arrive before the layout exists.
    observe (true);
}

void LevelMeterDisplay::onRemoved (Tyx::int64 value)
{
    // Observation ends before the base removal, while the component reference is still held.
    observe (false);
    UserControl::onRemoved (value);
}

void LevelMeterDisplay::onSize (const Rect& size)
{
    UserControl::onSize (size);
    layoutDisplay ();
    renderBackdrop ();
}

void LevelMeterDisplay::draw (Tyx::ViewEvent& event)
{
    Tyx::IGraphics* port = event.graphics;
    if (!port)
        return;
    if (Tyx::IImage* image = getBackdrop ())
    {
        const Tyx::Point origin (0, 0);
        port->drawImage (image, &origin, nullptr);
    }
    if (!component)
        return;
    // A bar's length comes from its parameter's curve, which maps the value to a 0..1 position.
    // Parameters without a curve, and bars of zero length, draw nothing.
    auto bar = [&] (Tyx::IParameter* parameter, int32 channel, const char* colorName) {
        Tyx::IParamCurve* curve = parameter ? parameter->getCurve () : nullptr;
        if (!curve)
            return;
        const double place = curve->valueToPosition (parameter->getValue ().asDouble ());
        const Rect r = barRect (channel, static_cast<float> (place));
        if (r.isEmpty ())
            return;
        Tyx::SolidBrush brush;
        brush.color = getThemeColor (colorName, Tyx::Color (0, 200, 0));
        port->fillRect (r, brush);
    };
    for (int32 i = 0; i < component->getChannelCount (); i++)
    {
        bar (component->getLevel (i), i, "levelcolor");
        // RMS is painted after the level in the same channel rectangle, so where both are present
        // the shorter RMS bar lies on top.
        bar (component->getRms (i), i, "rmscolor");
    }
}

void LevelMeterDisplay::notify (Tyx::ISubject* subject, Tyx::IMessage& message)
{
    // These two messages change the scale or the channel count, so layout and backdrop are both
    // rebuilt before repainting. All other messages go to the base class.
    if (message.getID () == "modeChanged" || message.getID () == "channelsChanged")
    {
        layoutDisplay ();
        renderBackdrop ();
        invalidate ();
        return;
    }
    UserControl::notify (subject, message);
}

} // namespace Devices

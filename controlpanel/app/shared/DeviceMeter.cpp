/*
 * Draws one or two meter bars from theme filmstrips: frame 0 of "background" is the unlit face,
 * and only the bar and hold rectangles of frame 1 are copied over it. setLevels stores the inputs
 * and runs one tick of updateLevels, which applies fall-off, hold and post-fader scaling under the
 * shared meter options. It then converts the results to pixels with toBarPixel; draw converts
 * again and records what it drew. onAttached supplies the images, the size and the orientation.
 */
#include "controlpanel/app/shared/DeviceMeter.h"

#include "controlpanel/app/shared/MeterOptions.h"
#include "core/objects/Message.h"
#include "tyx/app/params/IParameter.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IGraphics.h"
#include "tyx/gui/IImage.h"
#include "tyx/gui/IImageFrames.h"

#include <cmath>

namespace Devices {

using Tyx::int32;
using Tyx::IImage;
using Tyx::Rect;

Tyx::Object* DeviceMeter::createNewObject (Tyx::MetaClass&)
{
    // A meter made by class name has one channel and the default rectangle.
    return new DeviceMeter (1);
}
Tyx::MetaClass DeviceMeter::metaClass (&Tyx::UserControl::metaClass, "DeviceMeter", &DeviceMeter::createNewObject);

namespace {

// Drop of the shown place per tick, indexed by the shared decay option.
constexpr float kFallPerTick[3] = {0.008f, 0.015f, 0.05f};   // Slow, Normal, Fast

// A pixel from a single-precision product; the product is limited first, so a huge level cannot make the
// conversion undefined. Real levels never come near the limits.
int32 truncated (float product)
{
    // The negated test sends NaN to the lower limit too.
    if (!(product > -1000000.f))
        return -1000000;
    if (product > 1000000.f)
        return 1000000;
    return static_cast<int32> (product);
}

// The frame of a filmstrip image, chosen as the one the theme draws; a plain image stands for its only frame.
IImage* frameOf (IImage* image, int32 index)
{
    if (Tyx::UnknownPtr<Tyx::IImageFrames> frames {image})
        frames->setCurrentFrame (index);
    IImage* frame = image->getFrame (index);
    // A null frame falls back to the whole image, so a plain image serves as face and lit bar
    // alike.
    return frame ? frame : image;
}

} // namespace

DeviceMeter::DeviceMeter (int32 count, const Rect& size)
: UserControl (size),
  channelCount (count > 2 ? 2 : count < 1 ? 1 : count)
{
    scale.init (MeterScale::kFullRange, 0);
    scale.setMode (MeterScale::kSecondCustom);
}

DeviceMeter::~DeviceMeter ()
{
    Tyx::AutoPtr<Tyx::Message> message (new Tyx::Message (Tyx::kDestroyed));
    signal (*message);
}

float DeviceMeter::getShown (int32 channel) const
{
    return channel == 0 || channel == 1 ? channels[channel].shown : 0.f;
}

float DeviceMeter::getHold (int32 channel) const
{
    return channel == 0 || channel == 1 ? channels[channel].hold : 0.f;
}

int32 DeviceMeter::getBarPixel (int32 channel) const
{
    return channel == 0 || channel == 1 ? channels[channel].barPixel : 0;
}

int32 DeviceMeter::getHoldPixel (int32 channel) const
{
    return channel == 0 || channel == 1 ? channels[channel].holdPixel : 0;
}

void DeviceMeter::setGainSource (Tyx::IParameter* parameter, float factor)
{
    gainSource = parameter;
    gainFactor = factor;
}

void DeviceMeter::setReverse (int32 mode)
{
    reverse = mode;
    // A factor of 1 means no reduction, so reverse bars start empty; hold counters and drawn
    // pixels are not reset.
    const float start = reverse ? 1.f : 0.f;
    for (Channel& channel : channels)
        channel.input = channel.shown = channel.hold = start;
}

float DeviceMeter::scaleLevel (float x) const
{
    float y = x;
    // E.g. level 0.6, parameter 0.75 and factor 4/3 give 0.6, clamped to 0..1 before the dB
    // conversion.
    if (gainSource && isMeterPostFader ())
        y = MeterScale::clampUnit (x * (static_cast<float> (gainSource->getValue ().asDouble ()) * gainFactor));
    const float db = scale.toDb (y);
    // With a low of -60 dB and a span of 60, -30 dB lands at 0.5.
    return MeterScale::clampUnit ((db - scale.getLow ()) / scale.getSpan ());
}

void DeviceMeter::updateLevels ()
{
    const float fall = kFallPerTick[getMeterDecayIndex ()];
    for (int32 i = 0; i < channelCount; i++)
    {
        Channel& c = channels[i];
        if (reverse)
        {
            // Reverse: the raw factor shows unsmoothed; the hold keeps the lowest factor, the
            // deepest reduction.
            c.shown = c.input;
            if (c.hold > c.input)
            {
                c.hold = c.input;
                // Counting down through 0 to -1 holds it 31 ticks without a new low; then it rises
                // 0.02 a tick until it passes the input and is reset to it.
                c.holdCounter = kReductionHoldTicks;
            }
            else if (c.holdCounter >= 0)
                c.holdCounter--;
            else
                c.hold += kHoldFall;
        }
        else
        {
            // Decay, e.g. shown 0.5, Normal step 0.015 and new place 0.3 give 0.485.
            const float v = scaleLevel (c.input);
            const float fallen = c.shown - fall;
            c.shown = v > fallen ? v : fallen;
            if (c.shown > c.hold)
            {
                // The hold takes the new place v, not the shown level, and stays 21 ticks before
                // falling 0.02 a tick.
                c.hold = v;
                c.holdCounter = kPeakHoldTicks;
            }
            else if (c.holdCounter >= 0)
                c.holdCounter--;
            else
                c.hold -= kHoldFall;
        }
    }
}

int32 DeviceMeter::toBarPixel (float level) const
{
    const Rect size = getSize ();
    if (vertical)
    {
        const int32 h = size.getHeight ();
        // Counted from the top: height 100 and level 0.25 give 75; horizontally the pixel is the
        // bar's right edge, or a reverse bar's left one.
        return h - truncated (static_cast<float> (h) * level);
    }
    return truncated (static_cast<float> (size.getWidth ()) * level);
}

void DeviceMeter::setLevels (float first, float second)
{
    if (!(first >= 0.f && second >= 0.f) || std::isinf (first) || std::isinf (second))
        return;
    channels[0].input = first;
    channels[1].input = second;
    updateLevels ();

    bool changed = false;
    for (int32 i = 0; i < channelCount; i++)
    {
        Channel& c = channels[i];
        const int32 bar = toBarPixel (c.shown);
        const int32 hold = toBarPixel (c.hold);
        if (bar != c.barPixel)
        {
            c.barPixel = bar;
            changed = true;
        }
        if (hold != c.holdPixel)
        {
            c.holdPixel = hold;
            changed = true;
        }
    }
    if (changed)
        invalidate ();
}

void DeviceMeter::onAttached (Tyx::int64 value)
{
    UserControl::onAttached (value);
    background = getThemeImage ("background");
    reverseBack = getThemeImage ("reverseback");
    if (!background)
        return;
    const int32 width = background->getWidth ();
    const int32 height = background->getHeight ();
    const Rect size = getSize ();
    setSize (Rect (size.left, size.top, size.left + width, size.top + height));
    // Taller than wide is vertical, a square image horizontal; without a background, the size and
    // the vertical default stay.
    vertical = width < height;
}

void DeviceMeter::draw (Tyx::ViewEvent& event)
{
    Tyx::IGraphics* port = event.graphics;
    // Reverse takes its lit bar from "reverseback", but the face drawn under it is still
    // "background".
    IImage* barImage = reverse ? reverseBack : background;
    if (!port || !barImage)
        return;
    if (background)
    {
        const Tyx::Point origin (0, 0);
        port->drawImage (frameOf (background, 0), &origin, nullptr);
    }
    IImage* lit = frameOf (barImage, 1);
    const bool showHold = isMeterPeakHold ();
    const Rect size = getSize ();
    const int32 w = size.getWidth ();
    const int32 h = size.getHeight ();
    for (int32 i = 0; i < channelCount; i++)
    {
        Channel& c = channels[i];
        const int32 bar = toBarPixel (c.shown);
        const int32 hold = toBarPixel (c.hold);
        Rect barRect;
        Rect holdRect;
        if (vertical)
        {
            const int32 column = w / channelCount;
            const int32 x = i * column;
            // A reverse bar runs from the top edge to its pixel: factor 0.5 on height 100 lights
            // the top 50 rows.
            barRect = reverse ? Rect (x, 0, x + column, bar) : Rect (x, bar, x + column, h);
            holdRect = Rect (x, hold, x + column, hold + 1);
        }
        else
        {
            const int32 row = h / channelCount;
            const int32 y = i * row;
            barRect = reverse ? Rect (bar, y, w, y + row) : Rect (0, y, bar, y + row);
            holdRect = Rect (hold, y, hold + 1, y + row);
        }
        // Same source and destination rectangle: the lit frame shows through in place.
        port->drawImageRect (lit, barRect, barRect, nullptr);
        c.barPixel = bar;
        if (showHold)
        {
            port->drawImageRect (lit, holdRect, holdRect, nullptr);
            c.holdPixel = hold;
        }
    }
}

} // namespace Devices

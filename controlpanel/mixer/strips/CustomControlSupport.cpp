/*
 * Small drawing, sizing, switching and observation helpers shared by the strip controls. Most
 * return quietly on a null image, port or parameter; switchControlParameterOn has no such check,
 * so callers must pass it a parameter.
 */
#include "controlpanel/mixer/strips/CustomControlSupport.h"

#include "app/controls/UserControl.h"
#include "core/messages/SignalSink.h"
#include "tyx/gui/IImageFrames.h"

namespace Devices {

using Tyx::IImage;
using Tyx::int32;

IImage* controlFrameOf (IImage* image, int32 index)
{
    if (!image)
        return nullptr;
    // An image that supports IImageFrames also gets its current frame set to the index; images
    // without that interface skip this step.
    if (Tyx::UnknownPtr<Tyx::IImageFrames> frames {image})
        frames->setCurrentFrame (index);
    IImage* frame = image->getFrame (index);
    // When getFrame gives null, the whole image is used, so a plain image stands in for any index.
    return frame ? frame : image;
}

void drawControlFrame (Tyx::IGraphics* port, IImage* image, int32 index, int32 x, int32 y)
{
    if (!port || !image)
        return;
    const Tyx::Point origin (x, y);
    port->drawImage (controlFrameOf (image, index), &origin, nullptr);
}

void sizeControlToImage (Tyx::UserControl& control, IImage* image)
{
    if (!image)
        return;
    const Tyx::Rect size = control.getSize ();
    // The top-left corner stays: a control at (10, 20) with a 30 by 40 image becomes the rectangle
    // 10, 20 to 40, 60.
    control.setSize (Tyx::Rect (size.left, size.top, size.left + image->getWidth (), size.top + image->getHeight ()));
}

void switchControlParameterOn (Tyx::IParameter* parameter)
{
    // Marks the switch as set by a link button; nothing reads the bit back, but stored documents may carry it.
    parameter->setState (0x10000000, true);
    parameter->setValue (Tyx::Variant (Tyx::int64 (1)), true);
}

void observeControlParameters (std::initializer_list<Tyx::IParameter*> parameters, Tyx::IObserver* observer, bool start)
{
    for (Tyx::IParameter* parameter : parameters)
    {
        // Null parameters are skipped, so a strip may pass parameters it lacks.
        if (!parameter)
            continue;
        if (start)
            Tyx::addObserverTo (parameter, observer);
        else
            Tyx::removeObserverFrom (parameter, observer);
    }
}

} // namespace Devices

#pragma once

#include "tyx/app/params/IParameter.h"
#include "tyx/gui/IGraphics.h"
#include "tyx/gui/IImage.h"

#include <initializer_list>

namespace Tyx {
class UserControl;
class IObserver;
}

namespace Devices {

/// A parameter's value as the custom controls compare it: an integer or floating-point value as a 32-bit
/// float, anything else (and no parameter) 0.
inline float controlValueOf (Tyx::IParameter* parameter)
{
    if (!parameter)
        return 0.f;
    const Tyx::Variant value = parameter->getValue ();
    return value.isInt () || value.isFloat () ? static_cast<float> (value.asDouble ()) : 0.f;
}

/// Frame `index` of a filmstrip image (a plain image stands for its only frame); null without an image.
Tyx::IImage* controlFrameOf (Tyx::IImage* image, Tyx::int32 index);

/// Draws frame `index` of the image at (x, y); nothing without a port or an image.
void drawControlFrame (Tyx::IGraphics* port, Tyx::IImage* image, Tyx::int32 index, Tyx::int32 x = 0, Tyx::int32 y = 0);

/// Gives the control the image's width and height, keeping its top-left corner; nothing without an image.
void sizeControlToImage (Tyx::UserControl& control, Tyx::IImage* image);

/// Sets a switch on the way the link and mono/stereo buttons do: state bit 0x10000000, then 1 with
/// notification.
void switchControlParameterOn (Tyx::IParameter* parameter);

/// Starts or stops the observer's observation of each parameter that is there (null ones are skipped).
void observeControlParameters (std::initializer_list<Tyx::IParameter*> parameters, Tyx::IObserver* observer, bool start);

} // namespace Devices

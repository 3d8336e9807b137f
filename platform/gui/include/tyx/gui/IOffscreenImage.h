#pragma once

#include "tyx/app/gui/Color.h"
#include "tyx/base/IUnknown.h"

namespace Tyx {

class IGraphics;

/// An image a control draws into once and then copies from (a meter's backdrop). Made by class
/// (kOffscreenImageClass) or by the graphics service (a bitmap); it answers IImage too, named "offscreen", and
/// IBitmapPixels. The stand-in's port records the calls.
class IOffscreenImage : public IUnknown
{
public:
    virtual void setSize (int32 width, int32 height) = 0;  ///< a fresh, empty image of that size (negatives are 0)
    virtual IGraphics* getGraphics () = 0;                 ///< the port that draws into it (borrowed)

    static constexpr UIDBytes iid = uidFromText ("{8d1f7a40-5c2e-4b19-9e3a-6f02c4d8b731}");
};

/// The pixels of a bitmap (an offscreen image): RGBA, transparent black until drawn. A port made for the bitmap
/// (IGraphicsHelper::createBitmapGraphics, IOffscreenImage::getGraphics) writes the brush colour of fillRect
/// into them (copied, not blended, clipped to the image) and records every call.
class IBitmapPixels : public IUnknown
{
public:
    virtual bool getPixel (int32 x, int32 y, Color& color) = 0;         ///< false outside the image
    virtual bool setPixel (int32 x, int32 y, const Color& color) = 0;   ///< false outside the image

    static constexpr UIDBytes iid = uidFromText ("{6b3e0a95-f128-4d7c-8e46-d0a29c5b17f3}");
};

} // namespace Tyx

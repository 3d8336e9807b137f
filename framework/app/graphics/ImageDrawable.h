#pragma once

#include "tyx/app/gui/IDrawable.h"
#include "tyx/base/Unknown.h"
#include "tyx/gui/Graphics.h"
#include "tyx/gui/IImage.h"

namespace Tyx {

/// Paints an image at the top-left corner of its target; the image mode carries the opacity.
class ImageDrawable : public Unknown, public IImageDrawable
{
public:
    ImageDrawable (IImage* image, int32 mode = 0, float opacity = 1.0f);   ///< retains the image

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IDrawable
    void draw (const DrawArgs& args) override;
    float getOpacity () override { return 1.0f; }      ///< the image mode fades, not the GUI module

    // IImageDrawable
    IImage* getImage () override { return image; }

    const ImageMode& getImageMode () const { return imageMode; }   ///< mode and opacity handed to the port

private:
    AutoPtr<IImage> image;
    ImageMode imageMode;
};

} // namespace Tyx

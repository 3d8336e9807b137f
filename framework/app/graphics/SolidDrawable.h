#pragma once

#include "tyx/app/gui/IDrawable.h"
#include "tyx/base/Unknown.h"
#include "tyx/gui/Graphics.h"

namespace Tyx {

/// Fills its target with one colour (the part inside the clip), at an opacity the GUI module applies.
class SolidDrawable : public Unknown, public IDrawable
{
public:
    SolidDrawable (const SolidBrush& brush, float opacity = 1.0f);     ///< takes only the brush's colour

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IDrawable
    void draw (const DrawArgs& args) override;
    float getOpacity () override { return opacity; }

    /// The opacity becomes the colour's alpha over 255 and the colour opaque: the port then fills opaque and
    /// the GUI module fades the whole drawing.
    void takeOpacityFromColor ();
    void setOpacity (float value) { opacity = value; }         ///< 0..1
    const SolidBrush& getBrush () const { return brush; }      ///< the fill

private:
    SolidBrush brush;
    float opacity;
};

} // namespace Tyx

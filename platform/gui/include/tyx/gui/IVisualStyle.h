#pragma once

#include "tyx/gui/Graphics.h"
#include "tyx/base/IUnknown.h"

namespace Tyx {

class IImage;

/// A named set of colours, fonts, metrics and images of the theme ("Button", "Scale" ...).
class IVisualStyle : public IUnknown
{
public:
    virtual void getName (String& name) = 0;
    virtual Color getColor (const char* name, const Color& defaultColor) = 0;         ///< the default when unnamed
    virtual FontDescription getFont (const char* name, const FontDescription& defaultFont) = 0;
    virtual float getMetric (const char* name, float defaultValue) = 0;
    virtual IImage* getImage (const char* name) = 0;                                    ///< borrowed; null when unnamed

    static constexpr UIDBytes iid = uidFromText ("{5ad91bd0-95e6-47a2-a11e-fa05c621bd27}");
};

} // namespace Tyx

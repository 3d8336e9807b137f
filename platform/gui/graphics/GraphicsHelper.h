#pragma once

#include "tyx/gui/IGraphicsHelper.h"
#include "tyx/base/Unknown.h"

namespace Tyx::Gui {

/// Colour names, the default font and the headless text metric.
class GraphicsHelper : public Unknown, public IGraphicsHelper
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IGraphicsHelper
    bool colorFromName (const char* name, Color& color) override;
    void colorToName (const Color& color, uchar* buffer, int32 size) override;
    void getDefaultFont (FontDescription& font) override;
    void getTextExtent (Rect& extent, const String& text, const FontDescription& font) override;
    void shortenText (String& text, int32 width, const FontDescription& font) override;
    int32 getLineHeight (const FontDescription& font) override;
};

} // namespace Tyx::Gui

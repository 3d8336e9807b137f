#pragma once

#include "theme/ThemeData.h"
#include "tyx/gui/IVisualStyle.h"

namespace Tyx::Gui {

/// A visual style of a theme: named colours, fonts, metrics and images, each answered with a default.
class VisualStyle : public Unknown, public IVisualStyle
{
public:
    /// The style's values; its images are looked up among the theme's (borrowed: the theme outlives its styles'
    /// users, who reach styles through it).
    VisualStyle (const String& name, const StyleData& data, const std::map<std::string, AutoPtr<ThemeImage>>& images);

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IVisualStyle
    void getName (String& text) override { text = name; }
    Color getColor (const char* key, const Color& defaultColor) override;
    FontDescription getFont (const char* key, const FontDescription& defaultFont) override;
    float getMetric (const char* key, float defaultValue) override;
    IImage* getImage (const char* key) override;

private:
    String name;
    StyleData data;
    std::map<std::string, AutoPtr<ThemeImage>> images;     ///< the style's images by the style's names
};

} // namespace Tyx::Gui

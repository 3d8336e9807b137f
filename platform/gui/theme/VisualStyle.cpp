/*
 * Answers a theme style's named values, falling back to the caller's default for any missing key.
 * The constructor copies the style data and resolves the style's image names to the theme's image
 * objects once, so getImage is a single map lookup.
 */
#include "theme/VisualStyle.h"

namespace Tyx::Gui {

namespace {

template <class T>
T lookup (const std::map<std::string, T>& values, const char* key, const T& defaultValue)
{
    // A null key is looked up as the empty string, so it finds only an entry with an empty name.
    auto found = values.find (key ? key : "");
    return found != values.end () ? found->second : defaultValue;
}

} // namespace

VisualStyle::VisualStyle (const String& name, const StyleData& data, const std::map<std::string, AutoPtr<ThemeImage>>& themeImages)
: name (name), data (data)
{
    // Image names with no matching theme image are left out, so getImage answers null for them.
    for (const auto& [key, image] : data.images)
    {
        auto found = themeImages.find (image);
        if (found != themeImages.end ())
            images[key] = found->second;
    }
}

tresult VisualStyle::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IVisualStyle> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

Color VisualStyle::getColor (const char* key, const Color& defaultColor)
{
    return lookup (data.colors, key, defaultColor);
}

FontDescription VisualStyle::getFont (const char* key, const FontDescription& defaultFont)
{
    return lookup (data.fonts, key, defaultFont);
}

float VisualStyle::getMetric (const char* key, float defaultValue)
{
    return lookup (data.metrics, key, defaultValue);
}

IImage* VisualStyle::getImage (const char* key)
{
    auto found = images.find (key ? key : "");
    return found != images.end () ? found->second.get () : nullptr;
}

} // namespace Tyx::Gui

#include "graphics/TextMetric.h"

#include <algorithm>
#include <cmath>

namespace Tyx::Gui::TextMetric {

namespace {

int32 toPixels (double value)
{
    // A size from a theme may be anything; the result stays a sane pixel count.
    return static_cast<int32> (std::clamp (std::round (value), 0.0, 1.0e9));
}

double sizeOf (const FontDescription& font)
{
    return std::isfinite (font.size) && font.size > 0.0f ? font.size : 0.0;
}

} // namespace

Rect extent (const String& text, const FontDescription& font)
{
    return Rect (0, 0, toPixels (text.length () * sizeOf (font) * 0.6), lineHeight (font));
}

int32 lineHeight (const FontDescription& font)
{
    return toPixels (sizeOf (font) * 1.25);
}

} // namespace Tyx::Gui::TextMetric

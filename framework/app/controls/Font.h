#pragma once

#include "tyx/app/gui/Rect.h"
#include "tyx/gui/Graphics.h"

namespace Tyx {

/// A text font: face, size, style bits and smoothing, as the GUI module's graphics helper measures and the port
/// draws it. Made without arguments it is the default font.
class Font
{
public:
    Font ();                                                ///< a copy of the default font
    explicit Font (const FontDescription& description);     ///< that font

    const FontDescription& getDescription () const { return description; }  ///< as the GUI module takes it
    const String& getFace () const { return description.face; }            ///< the family name
    float getSize () const { return description.size; }                    ///< in points
    int32 getStyle () const { return description.style; }                 ///< FontDescription::Style bits
    void setStyle (int32 style) { description.style = style; }
    bool isBold () const { return (description.style & FontDescription::kBold) != 0; }
    void setBold (bool state);                                              ///< style bit 0

    bool operator== (const Font& other) const { return description == other.description; }  ///< all fields equal

    /// The graphics helper's default font, asked for once and kept for the process.
    static const Font& getDefaultFont ();
    /// The width in pixels of the text in the font (right minus left of its extent).
    static int32 getStringWidth (const String& text, const Font& font);
    /// The rectangle the text covers in the font, from (0, 0).
    static Rect measureString (const String& text, const Font& font);
    /// The text cut to fit the width, ending in "..." when something was cut.
    static String shortenString (const String& text, int32 width, const Font& font);

private:
    FontDescription description;
};

} // namespace Tyx

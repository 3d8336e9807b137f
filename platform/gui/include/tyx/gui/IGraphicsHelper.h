#pragma once

#include "tyx/gui/Graphics.h"
#include "tyx/app/gui/Rect.h"
#include "tyx/base/IUnknown.h"

namespace Tyx {

/// Colours by name, fonts and text measuring.
///
/// Colour names: "#RRGGBB" (opaque), "#RRGGBBAA" (hexadecimal digits of either case) or a name of the fixed
/// table, ignoring letter case: black, white, red, green, blue, yellow, cyan, magenta, gray (grey), darkgray
/// (darkgrey), lightgray (lightgrey), orange and transparent.
///
/// Text metric of the headless module: every UTF-16 unit of a text is 0.6 times the font size wide and a line
/// is 1.25 times the font size high; the extent of a text is (0, 0, round (units * size * 0.6), round (size *
/// 1.25)), rounding halves away from zero.
class IGraphicsHelper : public IUnknown
{
public:
    /// Reads a colour name; false, and the colour unchanged, for a text it does not know.
    virtual bool colorFromName (const char* name, Color& color) = 0;
    /// Writes the colour's name ("#RRGGBB" when opaque, else "#RRGGBBAA") zero-terminated into the buffer.
    virtual void colorToName (const Color& color, uchar* buffer, int32 size) = 0;
    /// The font of plain text.
    virtual void getDefaultFont (FontDescription& font) = 0;
    /// The rectangle the text covers, from (0, 0).
    virtual void getTextExtent (Rect& extent, const String& text, const FontDescription& font) = 0;
    /// Cuts the text so it fits the width, ending it with "..." when something was cut.
    virtual void shortenText (String& text, int32 width, const FontDescription& font) = 0;
    /// The height of one line of text in the font.
    virtual int32 getLineHeight (const FontDescription& font) = 0;

    static constexpr UIDBytes iid = uidFromText ("{7baa5f09-8d09-41cb-a3c4-9bca0b5a2c63}");
};

} // namespace Tyx

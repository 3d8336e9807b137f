/*
 * Wraps a FontDescription and hands measuring and shortening to the GUI module's graphics helper.
 * When there is no helper, each call returns what it started with: a default description, a
 * default Rect or the unshortened text.
 */
#include "app/controls/Font.h"

#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IGraphicsHelper.h"

namespace Tyx {

namespace {

FontDescription fetchDefaultFont ()
{
    FontDescription font;
    if (IGraphicsHelper* helper = GetGraphicsHelper ())
        helper->getDefaultFont (font);
    return font;
}

} // namespace

// Copies the cached default, so the helper is asked only once, however many fonts are made without
// arguments.
Font::Font () : description (getDefaultFont ().description) {}

Font::Font (const FontDescription& description) : description (description) {}

void Font::setBold (bool state)
{
    // Only the kBold bit changes; the other style bits stay as they are.
    if (state)
        description.style |= FontDescription::kBold;
    else
        description.style &= ~FontDescription::kBold;
}

const Font& Font::getDefaultFont ()
{
    // Never freed: static destructors of other files may still measure text.
    static const Font* defaultFont = new Font (fetchDefaultFont ());
    return *defaultFont;
}

int32 Font::getStringWidth (const String& text, const Font& font)
{
    // Without a graphics helper this is the width of a default Rect.
    return measureString (text, font).getWidth ();
}

Rect Font::measureString (const String& text, const Font& font)
{
    Rect extent;
    if (IGraphicsHelper* helper = GetGraphicsHelper ())
        helper->getTextExtent (extent, text, font.description);
    return extent;
}

String Font::shortenString (const String& text, int32 width, const Font& font)
{
    String shortened = text;
    if (IGraphicsHelper* helper = GetGraphicsHelper ())
        helper->shortenText (shortened, width, font.description);
    return shortened;
}

} // namespace Tyx

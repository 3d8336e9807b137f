/*
 * Draws check boxes and button frames with plain frame and fill calls on the graphics port, in
 * colours looked up in the theme. The disabled visual state swaps the line colour for the theme's
 * disabled-text colour.
 */
#include "theme/ThemePainter.h"

#include "tyx/gui/IGraphics.h"
#include "tyx/gui/ITheme.h"
#include "tyx/gui/IThemePainter.h"
#include "tyx/gui/ThemeIds.h"

namespace Tyx::Gui::ThemePainter {

namespace {

// Used for frames and marks but never for faces: a disabled control keeps its face colour and
// greys only its lines.
Color lineColor (ITheme& theme, int32 visualState, int32 normalColor)
{
    return theme.getColor (visualState == IThemePainter::kDisabled ? kColorDisabledText : normalColor);
}

} // namespace

void drawCheckBox (ITheme& theme, IGraphics& graphics, const Rect& rect, int32 state, int32 visualState)
{
    const Color color = lineColor (theme, visualState, kColorText);
    if (state & IThemePainter::kBoxFrame)
        graphics.frameRect (rect, Pen {0, color, 1.f});
    if (state & IThemePainter::kChecked)
    {
        // An inset of 3 on each side, e.g. a box of 0,0,12,12 gives a mark of 3,3,9,9. A box 6
        // pixels or less across leaves an empty inset, so the whole box is filled.
        const Rect mark (rect.left + 3, rect.top + 3, rect.right - 3, rect.bottom - 3);
        graphics.fillRect (mark.isEmpty () ? rect : mark, SolidBrush {0, color});
    }
}

void drawButtonFrame (ITheme& theme, IGraphics& graphics, const Rect& rect, int32 visualState)
{
    // Any visual state other than pressed, disabled included, keeps the background face.
    const int32 face = visualState == IThemePainter::kPressed ? kColorHighlight : kColorBackground;
    graphics.fillRect (rect, SolidBrush {0, theme.getColor (face)});
    graphics.frameRect (rect, Pen {0, lineColor (theme, visualState, kColorFrame), 1.f});
}

} // namespace Tyx::Gui::ThemePainter

#pragma once

#include "tyx/app/gui/Rect.h"

namespace Tyx {
class IGraphics;
class ITheme;
} // namespace Tyx

namespace Tyx::Gui {

/// How the headless theme paints standard control parts: with the port's frames and fills, in the theme's
/// colours ("text" and "frame", "disabledtext" for the disabled state), so that a recording port shows them.
namespace ThemePainter {

/// The box's frame (state bit 2), and the mark as a fill 3 pixels inside it (state bit 1).
void drawCheckBox (ITheme& theme, IGraphics& graphics, const Rect& rect, int32 state, int32 visualState);
/// The button's face ("highlight" when pressed, else "background") and its frame.
void drawButtonFrame (ITheme& theme, IGraphics& graphics, const Rect& rect, int32 visualState);

} // namespace ThemePainter

} // namespace Tyx::Gui

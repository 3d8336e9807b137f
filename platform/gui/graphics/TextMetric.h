#pragma once

#include "tyx/gui/Graphics.h"
#include "tyx/app/gui/Rect.h"

namespace Tyx::Gui::TextMetric {

/// The extent of a text in the headless metric: (0, 0, round (units * size * 0.6), round (size * 1.25)).
Rect extent (const String& text, const FontDescription& font);
/// The height of a line: round (size * 1.25).
int32 lineHeight (const FontDescription& font);

} // namespace Tyx::Gui::TextMetric

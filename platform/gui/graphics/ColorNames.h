#pragma once

#include "tyx/app/gui/Color.h"
#include "tyx/strings/String.h"

namespace Tyx::Gui::ColorNames {

/// Reads "#RRGGBB", "#RRGGBBAA" or a name of the fixed table (IGraphicsHelper); false, and the colour
/// unchanged, for anything else.
bool parse (const char* name, Color& color);
/// "#RRGGBB" for an opaque colour, else "#RRGGBBAA", upper-case digits.
String format (const Color& color);

} // namespace Tyx::Gui::ColorNames

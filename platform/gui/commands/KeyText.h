#pragma once

#include "tyx/strings/String.h"

namespace Tyx {
struct KeyEvent;
}

namespace Tyx::Gui::KeyText {

/// The text of a key: modifiers in the order "Ctrl+", "Alt+", "Meta+", "Shift+", then the key's name ("Tab",
/// "F5", "PageUp" ...) or its character, letters in upper case. False, and an empty text, without a key.
bool format (String& text, const KeyEvent& key);
/// Reads such a text, modifier and key names ignoring letter case; false, and the key unchanged, when it
/// names no key or an unknown modifier.
bool parse (KeyEvent& key, const String& text);

} // namespace Tyx::Gui::KeyText

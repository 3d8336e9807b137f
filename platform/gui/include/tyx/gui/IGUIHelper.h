#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class String;
struct KeyEvent;

/// Small conversions for user-facing texts.
class IGUIHelper : public IUnknown
{
public:
    /// The text of a key with its modifiers, e.g. "Ctrl+Shift+S", "Alt+F4", "Tab" (the format of command files);
    /// false, and an empty text, for an event without key or character.
    virtual bool keyToText (String& text, const KeyEvent& key, int32 flags) = 0;
    /// Reads such a text back; false, and the key unchanged, for a text that names no key.
    virtual bool textToKey (KeyEvent& key, const String& text) = 0;

    static constexpr UIDBytes iid = uidFromText ("{0f003ccd-1c42-4dad-b346-023950bcdd9e}");
};

} // namespace Tyx

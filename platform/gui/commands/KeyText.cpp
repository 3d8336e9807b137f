/*
 * Converts between a KeyEvent and text such as "Ctrl+Shift+F5". Two tables map modifier bits and
 * named virtual keys to their texts. F1 to F12 are derived from their distance to kVKeyF1. format
 * writes the modifiers in table order, then a key name or an upper-cased character. parse strips
 * modifier prefixes in any order, then matches the remainder against key names, function keys or a
 * single character.
 */
#include "commands/KeyText.h"

#include "tyx/gui/Events.h"

#include <iterator>

namespace Tyx::Gui::KeyText {

namespace {

struct Name
{
    int32 value;
    const char* text;
};

// The order of this table is the order in which format writes the modifiers.
constexpr Name kModifiers[] = {
    {kCommand, "Ctrl"},
    {kOption, "Alt"},
    {kControl, "Meta"},
    {kShift, "Shift"},
};

constexpr Name kKeys[] = {
    {kVKeyTab, "Tab"},       {kVKeyReturn, "Return"}, {kVKeyEscape, "Escape"},   {kVKeyBackspace, "Backspace"},
    {kVKeyDelete, "Delete"}, {kVKeyLeft, "Left"},     {kVKeyRight, "Right"},     {kVKeyUp, "Up"},
    {kVKeyDown, "Down"},     {kVKeyHome, "Home"},     {kVKeyEnd, "End"},         {kVKeyPageUp, "PageUp"},
    {kVKeyPageDown, "PageDown"}, {kVKeySpace, "Space"},
};

bool keyName (String& text, int32 virtualKey)
{
    for (const auto& key : kKeys)
        if (key.value == virtualKey)
        {
            text.append (key.text);
            return true;
        }
    if (virtualKey >= kVKeyF1 && virtualKey <= kVKeyF12)
    {
        // Function keys are treated as consecutive values; for example, kVKeyF1 + 4 gives "F5".
        text.append ("F").appendIntValue (virtualKey - kVKeyF1 + 1);
        return true;
    }
    return false;
}

int32 upperLetter (int32 character)
{
    // Only ASCII a to z are raised; other characters pass through unchanged.
    return character >= 'a' && character <= 'z' ? character - 'a' + 'A' : character;
}

bool startsWith (const String& text, int32 at, const char* prefix)
{
    const String wanted (prefix);
    // When fewer characters remain than the prefix has, the shorter substring cannot compare
    // equal.
    return text.subString (at, wanted.length ()).compare (wanted, false) == 0;
}

} // namespace

bool format (String& text, const KeyEvent& key)
{
    // Cleared first, so every false return leaves the text empty.
    text.clear ();
    String result;
    for (const auto& modifier : kModifiers)
        if (key.modifiers & modifier.value)
            result.append (modifier.text).append ("+");
    // A virtual key wins over the character when both are set.
    if (key.virtualKey != kVKeyNone)
    {
        if (!keyName (result, key.virtualKey))
            return false;
    }
    else if (key.character > 0 && key.character <= 0xffff)
    {
        // Only characters that fit one UTF-16 unit are written. For example, 'q' with kCommand
        // gives "Ctrl+Q".
        const uchar unit = static_cast<uchar> (upperLetter (key.character));
        result.appendChars (&unit, 1);
    }
    else
        return false;
    text = result;
    return true;
}

bool parse (KeyEvent& key, const String& text)
{
    int32 modifiers = 0;
    int32 at = 0;
    // The loop repeats, so modifiers may come in any order. Example: "ctrl+shift+a" consumes Ctrl
    // (at becomes 5), then Shift (at becomes 11), and leaves "a".
    for (;;)
    {
        bool found = false;
        for (const auto& modifier : kModifiers)
        {
            const int32 length = String (modifier.text).length ();
            // "Ctrl++" binds the plus key: a modifier needs something after its "+".
            if (startsWith (text, at, modifier.text) && text.at (at + length) == '+' && at + length + 1 < text.length ())
            {
                modifiers |= modifier.value;
                at += length + 1;
                found = true;
                break;
            }
        }
        if (!found)
            break;
    }

    // For "Ctrl++", Ctrl is consumed because a character follows its '+', and the rest "+" is read
    // as the plus character.
    const String rest = text.subString (at);
    if (rest.isEmpty ())
        return false;
    int32 virtualKey = kVKeyNone;
    int32 character = 0;
    // There is no break: a later match would overwrite an earlier one.
    for (const auto& name : kKeys)
        if (rest.compare (String (name.text), false) == 0)
            virtualKey = name.value;
    for (int32 f = 1; f <= 12 && virtualKey == kVKeyNone; f++)
    {
        String name ("F");
        name.appendIntValue (f);
        if (rest.compare (name, false) == 0)
            virtualKey = kVKeyF1 + f - 1;
    }
    if (virtualKey == kVKeyNone)
    {
        // Anything else must be a single visible character. A space or control character is
        // rejected; "Space" names that key.
        if (rest.length () != 1 || rest.at (0) <= ' ')
            return false;
        character = upperLetter (rest.at (0));
    }

    // The result is built apart from key, so key is only assigned on success.
    KeyEvent result;
    result.eventType = kKeyDown;
    result.virtualKey = virtualKey;
    result.character = character;
    result.modifiers = modifiers;
    key = result;
    return true;
}

} // namespace Tyx::Gui::KeyText

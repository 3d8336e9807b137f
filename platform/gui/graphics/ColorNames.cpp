/*
 * Parses colours written as hex or as one of a fixed set of names, and formats colours back to
 * hex. For hex, hexByte reads each channel as two digits. Names are matched ignoring ASCII case
 * against the table, and the first match wins.
 */
#include "graphics/ColorNames.h"

#include <cstring>
#include <strings.h>

namespace Tyx::Gui::ColorNames {

namespace {

struct NamedColor
{
    const char* name;
    Color color;
};

constexpr NamedColor kTable[] = {
    {"black", Color (0, 0, 0)},          {"white", Color (255, 255, 255)},   {"red", Color (255, 0, 0)},
    {"green", Color (0, 255, 0)},        {"blue", Color (0, 0, 255)},        {"yellow", Color (255, 255, 0)},
    {"cyan", Color (0, 255, 255)},       {"magenta", Color (255, 0, 255)},   {"gray", Color (128, 128, 128)},
    {"grey", Color (128, 128, 128)},     {"darkgray", Color (64, 64, 64)},   {"darkgrey", Color (64, 64, 64)},
    {"lightgray", Color (192, 192, 192)}, {"lightgrey", Color (192, 192, 192)}, {"orange", Color (255, 165, 0)},
    {"transparent", Color (0, 0, 0, 0)},
};

int hexDigit (char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool hexByte (const char* text, uint8& value)
{
    const int high = hexDigit (text[0]);
    // The second digit is only read when the first is valid.
    const int low = high < 0 ? -1 : hexDigit (text[1]);
    if (low < 0)
        return false;
    // Example: "7f" gives 7 << 4 | 15 = 127.
    value = static_cast<uint8> (high << 4 | low);
    return true;
}

} // namespace

bool parse (const char* name, Color& color)
{
    if (!name)
        return false;
    if (name[0] == '#')
    {
        const size_t length = std::strlen (name + 1);
        // The length excludes the '#'. With six digits, alpha is left as a default-constructed
        // Color has it.
        if (length != 6 && length != 8)
            return false;
        Color result;
        if (!hexByte (name + 1, result.red) || !hexByte (name + 3, result.green) || !hexByte (name + 5, result.blue))
            return false;
        if (length == 8 && !hexByte (name + 7, result.alpha))
            return false;
        // The colour is only written once every digit has been read, so a bad digit leaves it
        // unchanged.
        color = result;
        return true;
    }
    for (const auto& entry : kTable)
        if (strcasecmp (entry.name, name) == 0)
        {
            color = entry.color;
            return true;
        }
    return false;
}

String format (const Color& color)
{
    String text ("#");
    text.appendHexValue (static_cast<int64> (color.red), 2);
    text.appendHexValue (static_cast<int64> (color.green), 2);
    text.appendHexValue (static_cast<int64> (color.blue), 2);
    // Alpha is omitted at 255. For example, red 255, green 128, blue 0 opaque gives "#" followed
    // by FF, 80 and 00.
    if (color.alpha != 255)
        text.appendHexValue (static_cast<int64> (color.alpha), 2);
    return text;
}

} // namespace Tyx::Gui::ColorNames

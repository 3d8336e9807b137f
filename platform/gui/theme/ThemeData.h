#pragma once

#include "theme/ThemeImage.h"
#include "tyx/gui/Graphics.h"
#include "tyx/gui/ThemeIds.h"
#include "tyx/app/gui/Rect.h"

#include <map>
#include <string>
#include <vector>

namespace Tyx::Gui {

/// A control of a form.
struct FormControlData
{
    String controlClass;    ///< "fader", "button" ...
    String name;            ///< the parameter's name; empty for an unbound control
    String title;
    Rect size;
    bool isView = false;    ///< a <View>: the form's controller makes it by name (IViewFactory)
    String style;           ///< a <View>'s own visual style: its property "style" names it
    String form;            ///< a <View> made by the theme from this form (same controller), not by the controller
};

/// A form: a container of controls.
struct FormData
{
    String name;
    String title;
    Rect size;
    std::vector<FormControlData> controls;
};

/// A cursor: an image of the theme and its hot spot.
struct CursorData
{
    std::string image;      ///< empty: none
    Point hotSpot;
};

/// A visual style's named values.
struct StyleData
{
    std::map<std::string, Color> colors;
    std::map<std::string, FontDescription> fonts;
    std::map<std::string, float> metrics;
    std::map<std::string, std::string> images;      ///< name in the style -> name of a theme image
};

/// Everything a theme description holds, keyed by UTF-8 names.
struct ThemeData
{
    String name;
    std::map<std::string, AutoPtr<ThemeImage>> images;
    std::map<std::string, CursorData> cursors;
    std::map<std::string, FontDescription> fonts;
    std::map<std::string, int32> metrics;           ///< by name, the numbered ones included
    std::map<std::string, Color> colors;            ///< by name, the numbered ones included
    std::map<std::string, StyleData> styles;
    std::map<std::string, FormData> forms;
};

/// The names and defaults of the numbered metrics and colours.
struct NumberedMetric
{
    const char* name;
    int32 value;
};

/// Numbered metrics in ThemeMetric order.
inline constexpr NumberedMetric kNumberedMetrics[kThemeMetricCount] = {
    {"border", 1}, {"margin", 4}, {"spacing", 2}, {"scrollbar", 12}, {"buttonheight", 20}, {"textheight", 14},
};

/// The names and defaults of the numbered colours.
struct NumberedColor
{
    const char* name;
    Color value;
};

/// Numbered colours in ThemeColor order.
inline constexpr NumberedColor kNumberedColors[kThemeColorCount] = {
    {"background", Color (0x2B, 0x2B, 0x2B)}, {"text", Color (0xE6, 0xE6, 0xE6)},
    {"selection", Color (0x3A, 0x6E, 0xA5)},  {"selectedtext", Color (0xFF, 0xFF, 0xFF)},
    {"frame", Color (0x1A, 0x1A, 0x1A)},      {"highlight", Color (0x5A, 0x8F, 0xD0)},
    {"disabledtext", Color (0x80, 0x80, 0x80)}, {"focus", Color (0xF0, 0xB0, 0x30)},
};

} // namespace Tyx::Gui

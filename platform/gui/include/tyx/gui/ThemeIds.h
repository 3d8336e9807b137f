#pragma once

#include "tyx/base/Types.h"

namespace Tyx {

/// Theme metrics by number (ITheme::getMetric); the theme description names them "border", "margin" ...
enum ThemeMetric : int32
{
    kMetricBorder = 0,          ///< "border": width of view frames (default 1)
    kMetricMargin = 1,          ///< "margin": space inside a container (default 4)
    kMetricSpacing = 2,         ///< "spacing": space between neighbouring controls (default 2)
    kMetricScrollbar = 3,       ///< "scrollbar": width of a scroll bar (default 12)
    kMetricButtonHeight = 4,    ///< "buttonheight": height of a push button (default 20)
    kMetricTextHeight = 5,      ///< "textheight": height of a line of text (default 14)
    kThemeMetricCount = 6
};

/// Theme colours by number (ITheme::getColor); the theme description names them "background", "text" ...
enum ThemeColor : int32
{
    kColorBackground = 0,       ///< "background" (default #2B2B2B)
    kColorText = 1,             ///< "text" (default #E6E6E6)
    kColorSelection = 2,        ///< "selection" (default #3A6EA5)
    kColorSelectedText = 3,     ///< "selectedtext" (default #FFFFFF)
    kColorFrame = 4,            ///< "frame" (default #1A1A1A)
    kColorHighlight = 5,        ///< "highlight" (default #5A8FD0)
    kColorDisabledText = 6,     ///< "disabledtext" (default #808080)
    kColorFocus = 7,            ///< "focus" (default #F0B030)
    kThemeColorCount = 8
};

} // namespace Tyx

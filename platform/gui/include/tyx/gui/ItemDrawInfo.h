#pragma once

// The records an item view hands to its model (IItemModel) for drawing a cell and for a click in a cell.

#include "tyx/app/gui/Rect.h"
#include "tyx/gui/Graphics.h"

namespace Tyx {

class IGraphics;
class IView;

/// The look of a cell: its font and the brush of its text.
struct ItemStyle
{
    FontDescription font; ///< the cell font
    SolidBrush textBrush; ///< style 0: a plain colour, which the text takes
};

/// A cell to draw: the item view, its port, the cell and its style.
struct ItemDrawInfo
{
    IView* view = nullptr;         ///< the item view (borrowed); its theme is attribute 4
    IGraphics* graphics = nullptr; ///< the port (borrowed)
    Rect rect;                     ///< the cell
    ItemStyle style;               ///< font and text brush
};

/// A click in a cell.
struct ItemClickInfo
{
    /// Kinds of clicks.
    enum Kind : int32
    {
        kKeyClick = 1,  ///< the item's key (space) was pressed
        kMouseClick = 2 ///< a mouse click
    };

    int32 kind = kMouseClick; ///< Kind
    int32 keys = 0;           ///< KeyState bits held
    Point where;              ///< in the cell's coordinates (mouse clicks)
};

} // namespace Tyx

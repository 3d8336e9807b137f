/*
 * Masks a grid so that only the hovered cell, the cells above it in its column and those left of
 * it in its row stay open. Mouse move and enter map the point to a cell with updateHoverCell,
 * which redraws only on a change; leave clears the cell to -1, and draw then paints nothing,
 * leaving the whole grid open.
 */
#include "controlpanel/app/shared/GridHoverControl.h"

#include "tyx/gui/Events.h"
#include "tyx/gui/Graphics.h"
#include "tyx/gui/IGraphics.h"

#include <algorithm>

namespace Devices {

using Tyx::int32;
using Tyx::Rect;

TYX_DEFINE_CLASS_HIDDEN (GridHoverControl, Tyx::UserControl);

GridHoverControl::GridHoverControl (const Rect& size) : UserControl (size) {}

void GridHoverControl::onAttached (Tyx::int64 value)
{
    UserControl::onAttached (value);
    fill = getThemeColor ("backcolor", Tyx::Color (0x86, 0x86, 0x86));
    // A count below one would divide by zero or walk off the grid; one cell is the sound reading.
    rowCount = std::max<int32> (1, getThemeMetric ("rowcount", 1));
    columnCount = std::max<int32> (1, getThemeMetric ("colcount", 1));
}

void GridHoverControl::updateHoverCell (const Tyx::Point& where)
{
    const Rect size = getSize ();
    const int32 w = size.getWidth ();
    const int32 h = size.getHeight ();
    if (w <= 0 || h <= 0)
        return;
    // Truncation picks the cell: 90 pixels high with 3 rows, y 45 gives 45 / 90 × 3 = 1.5, row 1.
    const int32 newRow = static_cast<int32> (static_cast<double> (where.y) / h * rowCount);
    const int32 newColumn = static_cast<int32> (static_cast<double> (where.x) / w * columnCount);
    if (newRow == row && newColumn == column)
        return;
    row = newRow;
    column = newColumn;
    invalidate ();
}

bool GridHoverControl::onMouseMove (Tyx::MouseEvent& event)
{
    updateHoverCell (event.where);
    return UserControl::onMouseMove (event);
}

bool GridHoverControl::onMouseEnter (Tyx::MouseEvent& event)
{
    updateHoverCell (event.where);
    return UserControl::onMouseEnter (event);
}

bool GridHoverControl::onMouseLeave (Tyx::MouseEvent& event)
{
    row = column = -1;
    invalidate ();
    return UserControl::onMouseLeave (event);
}

void GridHoverControl::draw (Tyx::ViewEvent& event)
{
    Tyx::IGraphics* port = event.graphics;
    if (!port || row < 0 || column < 0)
        return;
    const Rect size = getSize ();
    const int32 w = size.getWidth ();
    const int32 h = size.getHeight ();
    // Cell sizes round down; the fills reaching w and h cover any leftover strip at the right and
    // bottom.
    const int32 cw = w / columnCount;
    const int32 ch = h / rowCount;
    Tyx::SolidBrush brush;
    brush.color = fill;
    // Three fills: the block above the row and left of the column, everything right of the column,
    // and everything below the row up to the column's right edge.
    port->fillRect (Rect (0, 0, column * cw, row * ch), brush);
    port->fillRect (Rect ((column + 1) * cw, 0, w, h), brush);
    port->fillRect (Rect (0, (row + 1) * ch, (column + 1) * cw, h), brush);
}

} // namespace Devices

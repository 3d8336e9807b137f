#pragma once

#include "app/controls/UserControl.h"
#include "tyx/app/gui/Color.h"

namespace Devices {

/// A mask over a grid that leaves open only a cross-hair leading to the cell under the mouse: the column
/// from the top and the row from the left edge.
class GridHoverControl : public Tyx::UserControl
{
    TYX_DECLARE_CLASS (GridHoverControl, Tyx::UserControl)

public:
    explicit GridHoverControl (const Tyx::Rect& size = Tyx::Rect ());

    // AbstractUserControl
    void onAttached (Tyx::int64 value) override;   ///< "backcolor", "rowcount", "colcount"
    void draw (Tyx::ViewEvent& event) override;
    bool onMouseMove (Tyx::MouseEvent& event) override;
    bool onMouseEnter (Tyx::MouseEvent& event) override;
    bool onMouseLeave (Tyx::MouseEvent& event) override;

    /// Stores the cell under the point and redraws when it changed; a grid without area hovers nothing.
    void updateHoverCell (const Tyx::Point& where);
    Tyx::int32 getHoveredRow () const { return row; }          ///< -1: none
    Tyx::int32 getHoveredColumn () const { return column; }    ///< -1: none
    Tyx::int32 getRowCount () const { return rowCount; }
    Tyx::int32 getColumnCount () const { return columnCount; }

private:
    Tyx::Color fill {0, 0, 0, 255};
    Tyx::int32 rowCount = 1;
    Tyx::int32 columnCount = 1;
    Tyx::int32 row = -1;
    Tyx::int32 column = -1;
};

} // namespace Devices

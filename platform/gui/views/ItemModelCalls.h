#pragma once

#include "tyx/app/gui/Rect.h"
#include "tyx/base/Types.h"
#include "tyx/gui/IItemView.h"

#include <vector>

namespace Tyx {
class IDragHandler;
class IGraphics;
class IUnknown;
class Variant;
struct ItemClickInfo;
} // namespace Tyx

namespace Tyx::Gui {

class ColumnHeaderList;
class View;

// What the list and the tree view do alike with their item model: they differ in how they find an item's row,
// not in what they tell the model or how they lay out and draw its cells.

/// Tells a model that observes a message with up to `count` arguments.
void tellItemModel (IUnknown* model, const char* id, const Variant* arguments = nullptr, int32 count = 0);

/// Tells the model "viewAttached" or "viewRemoved" for those view events; other events say nothing.
void tellItemModelViewEvent (IUnknown* model, int32 code);

/// Tells the model "sortColumnChanged" with the column's ID and 1 when it sorts descending.
void tellItemModelSortColumn (IUnknown* model, const char* columnID, bool descending);

/// The model's answer to a click in an item's cell; false without an item model.
bool clickItemModelDetail (IUnknown* model, const ItemIndex& item, int32 column, const ItemClickInfo& click);

/// Lets the model draw an item's cell, with the default font and the view's theme's text colour (black
/// without a theme); false without an item model.
bool drawItemModelDetail (View& view, IUnknown* model, const ItemIndex& item, int32 column, const Rect& cell,
                          IGraphics& graphics);

/// A row's rectangle narrowed to a column (the whole row for column -1 or without columns).
Rect getColumnCell (Rect row, ColumnHeaderList& columns, int32 column);

/// The recorded item at `index`; false outside the record.
bool getRecordedItem (const std::vector<ItemIndex>& recorded, int32 index, ItemIndex& item);

/// The item drag handler for an item view: only for mode 2 and a verifier that checks items, else null.
IDragHandler* newItemDragHandler (View& view, IItemView& itemView, int32 mode, IUnknown* verifier);

} // namespace Tyx::Gui

#pragma once

#include "tyx/base/Types.h"

namespace Tyx {
class IItemView;
class IUnknown;
struct GUIEvent;
} // namespace Tyx

namespace Tyx::Gui {

/// Hands a drag over an item view to the view's item model: on entering, the model's `canInsertData` for the
/// item under the pointer (row -1 over empty space) with the drag session as the data; a model that takes the
/// drag installs its handler in the session, and that handler runs the rest of the drag. A drop that no handler
/// took reaches the model's `insertData`. True when the model took the event.
bool routeItemDrag (IItemView& view, IUnknown* model, GUIEvent& event);

} // namespace Tyx::Gui

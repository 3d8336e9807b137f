/*
 * Gives drag events over an item view to the view's item model, when the model has an item
 * interface. Enter asks canInsertData, drop asks insertData, and any other drag step or non-drag
 * event is refused.
 */
#include "views/ItemDrops.h"

#include "tyx/app/models/IItemModel.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/gui/IItemView.h"

namespace Tyx::Gui {

bool routeItemDrag (IItemView& view, IUnknown* model, GUIEvent& event)
{
    UnknownPtr<IItemModel> itemModel (model);
    if (!itemModel || event.eventClass != kDragEvent)
        return false;
    auto& drag = static_cast<DragEvent&> (event);
    // A drag without a session has no data to offer the model, so it is refused here.
    if (!drag.session)
        return false;
    ItemIndex item;
    if (!view.findItem (item, drag.where))
        item = ItemIndex {0, -1};       // no row: what a model answers for empty space
    switch (drag.eventType)
    {
    case kDragEnter: return itemModel->canInsertData (item, drag.session);
    case kDrop: return itemModel->insertData (item, drag.session);
    default: return false;
    }
}

} // namespace Tyx::Gui

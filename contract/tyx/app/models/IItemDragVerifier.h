#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

struct ItemIndex;

/// Decides where a drag over an item view may drop: the item view's own drag handler (IItemView::
/// createDragHandler with mode 2) asks it on every step of the drag and shows the item it answers as the target.
class IItemDragVerifier : public IUnknown
{
public:
    /// Where the pointer is, as the item view reports it in verifyTarget's position value.
    enum Position : int32
    {
        kOnItem = 0,        ///< over the item
        kInView = 4         ///< over no item: the view as a whole (the item is an object item without object)
    };

    /// Called with the item under the pointer (an ItemIndex of the view) and its Position; the verifier may
    /// replace both. True when a drop there is possible; the view then shows the (replaced) item as target.
    virtual bool verifyTarget (ItemIndex& item, int32* position) = 0;

    static constexpr UIDBytes iid = uidFromText ("{f3a81c27-5d94-4e6b-b0c2-81e7d4a39f56}");
};

} // namespace Tyx

#pragma once

#include "tyx/app/gui/IDragHandler.h"
#include "tyx/app/models/IItemDragVerifier.h"
#include "tyx/gui/IItemView.h"
#include "views/View.h"

namespace Tyx::Gui {

/// An item view's own drag handler (mode 2): on every step of a drag over the view it asks the verifier about
/// the item under the pointer (kOnItem), or about the view as a whole (an object item without object, kInView),
/// and shows the item it answers as the target (the view redraws that item).
class ItemDragHandler : public Unknown, public IDragHandler, public IItemDragRecorder
{
public:
    /// The view is retained; the verifier is borrowed (it holds this handler, and outlives it).
    ItemDragHandler (View& view, IItemView& itemView, IItemDragVerifier& verifier);

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IDragHandler
    bool dragEnter (const DragEvent& event) override { return verify (event); }
    bool dragOver (const DragEvent& event) override { return verify (event); }
    bool dragLeave (const DragEvent& event) override;
    bool drop (const DragEvent& event) override;
    bool afterDrop (const DragEvent& event) override;
    bool hasVisualFeedback () override { return false; }
    bool isNullHandler () override { return false; }
    bool isTargetActive () override { return true; }

    // IItemDragRecorder
    bool getTarget (ItemIndex& item, int32& position) override;
    int32 countVerifications () override { return verifications; }

private:
    AutoPtr<View> view;
    IItemView& itemView;            ///< the view's own interface
    IItemDragVerifier& verifier;
    bool hasTarget = false;
    ItemIndex target;
    int32 targetPosition = 0;
    int32 verifications = 0;

    bool verify (const DragEvent& event);
    void setTarget (bool shown, const ItemIndex& item, int32 position);
};

} // namespace Tyx::Gui

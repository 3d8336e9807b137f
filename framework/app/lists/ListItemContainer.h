#pragma once

#include "app/controls/UserControl.h"

namespace Tyx {

class ItemList;
class ListItem;
class ListItemView;

/// Holds the item views of an ItemList as its child views, keeps them in list order and stacks them without
/// gaps (vertically with style bit 0x2 of the first word, else horizontally); re-stacks when the list's order
/// changes; installs the insertion drag handler for drags of its own items.
class ListItemContainer : public UserControl
{
    TYX_DECLARE_CLASS (ListItemContainer, UserControl)

public:
    /// Bit of the first style word: the views are stacked top to bottom.
    static constexpr int32 kVertical = 0x2;

    /// Retains the list; the layout waits until the control is attached.
    explicit ListItemContainer (ItemList* list = nullptr, const Rect& size = Rect (),
                                StyleFlags style = StyleFlags {kVertical, 0});
    ~ListItemContainer () override;

    void onAttached (int64 value) override;     ///< lays out from now on and follows the list's order
    void onRemoved (int64 value) override;      ///< stops following the list
    void onChildSized (int64 value, const Rect& size) override;    ///< lays out
    void onSize (const Rect& size) override;    ///< the children follow, without a layout meanwhile
    IDragHandler* createDragHandler (const DragEvent& event) override;     ///< the insertion handler for own drags

    // IObserver
    void notify (ISubject* subject, IMessage& message) override;    ///< "orderChanged" of the list lays out

    /// Puts the item views in list order and stacks them; nothing while suspended.
    virtual void layout ();

    /// Holds (true) or releases the layout; releasing lays out at once.
    void suspendLayout (bool state);
    bool isLayoutSuspended () const { return layoutSuspended; }
    bool isVertical () const { return (getStyle ().common & kVertical) != 0; }
    ItemList* getItemList () const { return itemList; }

    ListItemView* findItemView (ListItem* item) const;     ///< the child item view showing the item, or null
    ListItemView* getItemViewAt (int32 index) const;       ///< the item view the child view hosts, or null
    /// The item view a view hosts, or null.
    static ListItemView* itemViewOf (IView* view);

protected:
    ItemList* itemList = nullptr;   ///< one reference held
    bool layoutSuspended = true;
    bool observing = false;
};

} // namespace Tyx

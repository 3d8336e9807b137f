#pragma once

#include "app/controls/UserControl.h"
#include "tyx/app/gui/IEditControlHost.h"
#include "tyx/app/gui/ILayoutStateProvider.h"

namespace Tyx {

class ItemList;
class ListItem;
class ListItemComponent;

/// Shows one item of an ItemList; its controller is the item's component, whose form fills the view. Clicks
/// change the selection (plain, range and toggle), a press that turns into a drag drags the selected items,
/// nested views keep their layout states under the component's identity, and tab moves inline editing on to
/// the neighbouring item's view.
class ListItemView : public UserControl, public ILayoutStateProvider, public IEditControlHost
{
    TYX_DECLARE_CLASS (ListItemView, UserControl)

public:
    /// Bit of the second style word: a click that a child view took selects the item too.
    static constexpr int32 kSelectOnChildClick = 0x1;

    /// Retains the controller.
    explicit ListItemView (ListItemComponent* controller = nullptr, const Rect& size = Rect (),
                           StyleFlags style = StyleFlags ());
    ~ListItemView () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;   ///< the layout and edit parts, else the control's
    uint32 retain () override { return UserControl::retain (); }
    uint32 release () override { return UserControl::release (); }

    // IUserControl
    IUnknown* getController () override;            ///< the component, borrowed; or null

    bool onMouseDown (MouseEvent& event) override;
    bool handleEventClass7 (GUIEvent& event) override;     ///< the context event
    virtual bool onContextEvent (GUIEvent& event);          ///< the control's handling
    /// Changes the selection by the click's keys: range (0x8), toggle (0x10) or the item alone.
    virtual void selectOnClick (const MouseEvent& event);
    /// Drags the list's selected items (the item alone first when it was not selected).
    virtual void startDrag (const MouseEvent& event);
    virtual void onDoubleClick (const MouseEvent& event);   ///< nothing here

    // ILayoutStateProvider
    /// The provider above this view asked for the id extended by the item's UID; null without one.
    IUnknown* getLayoutState (const CString& id, bool create) override;

    // IEditControlHost
    bool onEditKey (const KeyEvent& event, IView* editControl) override;  ///< false here
    void onEditEnded (IView* editControl) override;                        ///< nothing here

    /// Tab (shift: backwards) starts editing the same field of the neighbouring item's view; false when there is
    /// none. For subclasses that take the edit keys.
    bool handleEditTabKey (const KeyEvent& event, IView* editControl);

    ListItemComponent* getItemComponent () const { return controller; }   ///< borrowed; or null
    ItemList* getItemList () const;                 ///< the controller's list, or null
    ListItem* getListItem () const;                 ///< the controller's item, or null
    bool isDragEnabled () const { return dragEnabled; }
    void setDragEnabled (bool state) { dragEnabled = state; }

protected:
    ListItemComponent* controller = nullptr;    ///< one reference held
    bool dragEnabled = true;
};

} // namespace Tyx

/*
 * Implements the item view, which holds one reference to its component and reaches the item and
 * its list only through it, so without a controller every lookup answers null. A press goes to the
 * control first; otherwise onMouseDown changes the selection through selectOnClick and, when the
 * list allows reordering and the press turns into a drag, startDrag puts the selected items into a
 * drag operation run from the view. Context events tag the menu request with the item, layout
 * states are asked of the provider above under ids extended by the item's UID, and tab during
 * inline editing looks for the same field in the neighbouring sibling view.
 */
#include "app/lists/ListItemView.h"

#include "app/controls/CreateInstance.h"
#include "app/lists/ItemList.h"
#include "app/lists/ListItem.h"
#include "app/lists/ListItemComponent.h"
#include "core/containers/UnknownList.h"
#include "tyx/gui/Events.h"
#include "tyx/gui/IContextMenuRequest.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IDragSession.h"
#include "tyx/gui/IFormControl.h"
#include "tyx/gui/IGUI.h"
#include "tyx/gui/IView.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/system/ISignalHandler.h"
#include "tyx/system/SystemModule.h"

namespace Tyx {

// Hidden: item views are made by their containers' owners.
Tyx::Object* ListItemView::createNewObject (Tyx::MetaClass&)
{
    // A view made this way has no controller, so clicks select nothing and no drag starts.
    return new ListItemView (nullptr, Rect (), StyleFlags ());
}
Tyx::MetaClass ListItemView::metaClass (&UserControl::metaClass, "ListItemView", &ListItemView::createNewObject,
                                        nullptr, true);

namespace {

/// The form's control class of a view; empty for a view that is no form control.
String controlClassOf (IView* view)
{
    String name;
    if (UnknownPtr<IFormControl> control = view)
        control->getControlClass (name);
    return name;
}

/// The first view below `root` (itself included), depth first, with the name and control class.
IView* findSameView (IView* root, const String& name, const String& controlClass)
{
    if (!root)
        return nullptr;
    ViewBox box (root);
    // A view with the name but another control class does not match; the search goes on into its
    // children, in child order, and the first match wins.
    if (box.hasName (name) && controlClassOf (root) == controlClass)
        return root;
    IViewChildren& children = root->getChildren ();
    for (int32 i = 0; i < children.count (); i++)
        if (IView* found = findSameView (children.getAt (i), name, controlClass))
            return found;
    return nullptr;
}

} // namespace

ListItemView::ListItemView (ListItemComponent* controller, const Rect& size, StyleFlags style)
    : UserControl (size, style), controller (controller)
{
    // Released in the destructor.
    if (controller)
        controller->retain ();
}

ListItemView::~ListItemView ()
{
    if (controller)
        controller->release ();
}

tresult ListItemView::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<ILayoutStateProvider> (this, iid, object) || answerInterface<IEditControlHost> (this, iid, object))
        return kResultOk;
    return UserControl::queryInterface (iid, object);
}

IUnknown* ListItemView::getController ()
{
    return controller ? controller->asUnknown () : nullptr;
}

ItemList* ListItemView::getItemList () const
{
    return controller ? controller->getItemList () : nullptr;
}

ListItem* ListItemView::getListItem () const
{
    return controller ? controller->getListItem () : nullptr;
}

bool ListItemView::onMouseDown (MouseEvent& event)
{
    // Held for the call: a selection change may make the owner drop this view.
    const auto keep = retained (this);
    // A press that the control or a child took starts no drag; it selects only with
    // kSelectOnChildClick, and it is consumed either way.
    if (UserControl::onMouseDown (event))
    {
        if (getStyle ().custom & kSelectOnChildClick)
            selectOnClick (event);
        return true;
    }
    ListItem* item = getListItem ();
    // Only the primary button can drag or double-click; other buttons only select an item that is
    // not yet selected, so a selection that already holds it stays as it is.
    if (event.keys & kPrimaryButton)
    {
        bool clickSelected = false;
        // The item is selected at most once per press: clickSelected stops the later call, which
        // with shift or command would undo the change.
        if (item && !item->isSelected ())
        {
            selectOnClick (event);
            // The selection shows before a drag begins.
            if (ISignalHandler* handler = GetSignalHandler ())
                handler->flush ();
            if (IGUI* gui = GetGUI ())
                gui->updateScreen ();
            clickSelected = true;
        }
        ItemList* list = getItemList ();
        // A drag needs kDragReorder among the list's drag options; it ends the press, so no
        // double-click is seen.
        if (list && (list->getDragOptions () & ItemList::kDragReorder) && detectDrag (event))
        {
            startDrag (event);
            return true;
        }
        // A press on an already selected item selects only once no drag began, so a multiple
        // selection survives a press that drags it.
        if (!clickSelected)
            selectOnClick (event);
        if (detectDoubleClick (event))
            onDoubleClick (event);
    }
    else if (item && !item->isSelected ())
        selectOnClick (event);
    // The press is always consumed.
    return true;
}

bool ListItemView::handleEventClass7 (GUIEvent& event)
{
    // onContextEvent calls UserControl's handling directly; calling this override again would
    // recurse.
    return onContextEvent (event);
}

bool ListItemView::onContextEvent (GUIEvent& event)
{
    // The menu's handlers act on the item the pointer is over; a view without an item clears any earlier one.
    if (ContextEvent* context = ContextEvent::from (event))
        if (context->request)
        {
            ListItem* item = getListItem ();
            context->request->setItem (item ? item->asUnknown () : nullptr);
        }
    return UserControl::handleEventClass7 (event);
}

void ListItemView::selectOnClick (const MouseEvent& event)
{
    ListItem* item = getListItem ();
    AutoPtr<ItemList> list;
    list.share (getItemList ());
    if (!item || !list || !list->canSelect (item))
        return;
    AutoPtr<ListItem> keep;
    keep.share (item);
    // Command toggles the item, except that the selected item of a single selection stays
    // selected. Shift with no selection, or on a selected item, toggles that item alone; otherwise
    // it selects the range to the nearest selected item, looking backwards first. Example: only
    // item 1 selected, shift on 4 selects 1 to 4; only item 5 selected, shift on 2 selects 2 to 5.
    if (event.keys & kShift)
    {
        if (list->countSelected () == 0 || item->isSelected ())
        {
            list->select (item, !item->isSelected (), false);
            return;
        }
        const int32 index = list->indexOf (item->asUnknown ());
        const int32 count = list->countItems ();
        int32 from = -1;
        int32 to = -1;
        for (int32 j = index; j >= 0 && from < 0; j--)
            if (ListItem* other = list->at (j); other && other->isSelected ())
                from = j, to = index;
        for (int32 j = index; from < 0 && j < count; j++)
            if (ListItem* other = list->at (j); other && other->isSelected ())
                from = index, to = j;
        // Range items that the list refuses are skipped; the clicked item is selected last through
        // select.
        for (int32 j = from; from >= 0 && j <= to; j++)
            if (list->canSelectAt (j))
                list->at (j)->setSelected (true);
        list->select (item, true, false);
    }
    else if (event.keys & kCommand)
        list->select (item, !(list->countSelected () >= 2 && item->isSelected ()), false);
    else
        list->select (item, true, true);
}

void ListItemView::startDrag (const MouseEvent&)
{
    ListItem* item = getListItem ();
    AutoPtr<ItemList> list;
    list.share (getItemList ());
    if (!dragEnabled || !item || !list)
        return;
    AutoPtr<IDragOperation> operation = createInstance<IDragOperation> (kDragOperationClass);
    if (!operation)
        return;
    AutoPtr<ListItem> keep;
    keep.share (item);
    // An unselected item becomes the only selection first, so the drag carries it.
    if (!item->isSelected () && list->canSelect (item))
        list->select (item, true, true);
    // The container makes the insertion handler for drags whose source is its own view.
    operation->setSource (view ? view->getParent () : nullptr);
    // The pressed item is named apart from the items, which follow in list order.
    operation->setAttribute ("focusItem", Variant (item->asUnknown ()));
    for (int32 i = 0; i < list->countItems (); i++)
        if (ListItem* selected = list->at (i); selected->isSelected ())
            operation->addItem (selected->asUnknown ());
    // Nothing runs when no item is selected, for example when the list refuses to select the
    // pressed one.
    if (operation->countItems () > 0)
        operation->run (view);
}

void ListItemView::onDoubleClick (const MouseEvent&) {}

IUnknown* ListItemView::getLayoutState (const CString& id, bool create)
{
    ListItem* item = getListItem ();
    if (!item || !view)
        return nullptr;
    // The search starts at the parent, so this view, itself a provider, is not asked again.
    auto* provider = findInterfaceUpwards<ILayoutStateProvider> (view->getParent ());
    if (!provider)
        return nullptr;
    // Example: id "cols" with UID "x1" asks for "cols" followed by "x1"; without a UID the plain
    // id is asked, so such items share one state.
    MutableCString extended (id);
    MutableCString uid;
    if (item->getUIDString (uid))
        extended.append (uid.str ());
    return provider->getLayoutState (extended, create);
}

bool ListItemView::onEditKey (const KeyEvent&, IView*)
{
    return false;
}

void ListItemView::onEditEnded (IView*) {}

bool ListItemView::handleEditTabKey (const KeyEvent& event, IView* editControl)
{
    if (event.virtualKey != kVKeyTab || !editControl || !view)
        return false;
    IView* container = view->getParent ();
    if (!container)
        return false;
    const int32 direction = (event.modifiers & kShift) ? -1 : 1;
    IViewChildren& children = container->getChildren ();
    int32 position = -1;
    // The position of this view among its parent's children.
    for (int32 i = 0; i < children.count () && position < 0; i++)
        if (children.getAt (i) == view)
            position = i;
    if (position < 0)
        return false;
    ViewBox edited (editControl);
    // Only the adjacent sibling in the tab's direction is searched, depth first, for a view with
    // the edited control's name and control class.
    IView* target = findSameView (children.getAt (position + direction), edited.getName (), controlClassOf (editControl));
    if (!target)
        return false;
    // The GUI module starts inline editing in a view when its "editing" property is set.
    ViewBox (target).setProperty ("editing", Variant (int32 (1)));
    // True tells the caller the tab was consumed.
    return true;
}

} // namespace Tyx

/*
 * Implements the module's view tree, in which each view keeps its attributes, a rectangle in its
 * parent's coordinates, a retaining list of children and a non-retaining parent link, plus
 * counters that record invalidations, redraws and focus instead of drawing anything. Attributes go
 * through typed switches, and free-form properties through a string-keyed map. setSize moves
 * attached children and reports the change up through the parent's hooks. Events travel down
 * through dispatchEvent, while requestContextMenu builds the path to the innermost view under a
 * point and walks it back up through handleOwnEvent. Most walks over children run on a copy and
 * check each child's parent link, because handlers may add or remove views while the walk is under
 * way.
 */
#include "views/View.h"

#include "views/ContextMenuRequest.h"

#include "tyx/gui/Events.h"
#include "tyx/gui/GuiModule.h"
#include "tyx/gui/IWindow.h"
#include "views/WindowManager.h"

#include <algorithm>

namespace Tyx::Gui {

namespace {

/// Walks a snapshot of a view's children, so the view may change while it runs.
class ViewIterator : public Unknown, public IViewIterator
{
public:
    // Copying the vector retains every child, so the views stay alive for the iterator even if the
    // view drops them later.
    explicit ViewIterator (const std::vector<AutoPtr<View>>& children) : views (children) {}

    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IViewIterator> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    bool done () override { return position >= views.size (); }
    // Returns a borrowed pointer and moves on; once done it keeps returning null without
    // advancing.
    IView* next () override { return done () ? nullptr : views[position++].get (); }

private:
    std::vector<AutoPtr<View>> views;
    size_t position = 0;
};

// Only an integer variant is accepted, and any nonzero value counts as true; any other kind leaves
// the target unchanged and makes setAttribute report failure.
bool readBool (const Variant& value, bool& target)
{
    if (!value.isInt ())
        return false;
    target = value.getInt () != 0;
    return true;
}

// An empty variant is accepted along with a string; any other kind leaves the target unchanged.
bool readString (const Variant& value, String& target)
{
    if (!value.isString () && !value.isEmpty ())
        return false;
    target = String (value.getString ());
    return true;
}

// An empty variant is accepted along with an object; share retains whatever object the variant
// holds.
bool readObject (const Variant& value, AutoPtr<IUnknown>& target)
{
    if (!value.isObject () && !value.isEmpty ())
        return false;
    target.share (value.getObject ());
    return true;
}

} // namespace

View::View () = default;

// The children can outlive this view if someone else holds them, so their back links are cleared
// before the vector releases them.
View::~View ()
{
    for (auto& child : children)
        child->parent = nullptr;
}

View* View::cast (IUnknown* view)
{
    return dynamic_cast<View*> (view);
}

tresult View::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IView> (this, iid, object) || answerInterface<IViewChildren> (this, iid, object))
        return kResultOk;
    // A window is never the content of another one.
    if (!asWindow () && answerInterface<IWindowSource> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

// Null for a window itself, when there is no window manager, or when the manager refuses, which
// openViewWindow does for a view that already has a parent.
IWindow* View::makeWindow ()
{
    if (asWindow ())
        return nullptr;
    auto* manager = static_cast<WindowManager*> (GetWindowManager ());
    Window* window = manager ? manager->openViewWindow (this) : nullptr;
    return window ? static_cast<IWindow*> (window) : nullptr;
}

// Booleans are reported as int32 0 or 1, the same form that readBool accepts on the way in.
bool View::getAttribute (Variant& value, int32 attribute)
{
    switch (attribute)
    {
    case kAttrName: value = Variant (name, true); return true;
    case kAttrTitle: value = Variant (title, true); return true;
    case kAttrTooltip: value = Variant (tooltip, true); return true;
    case kAttrStyle: value = Variant (style); return true;
    case kAttrTheme: value = Variant (theme.get (), true); return true;
    case kAttrController: value = Variant (controller.get (), true); return true;
    case kAttrSizeMode: value = Variant (sizeMode); return true;
    case kAttrVisible: value = Variant (static_cast<int32> (visible)); return true;
    case kAttrZoom: value = Variant (zoom); return true;
    case kAttrState: value = Variant (state); return true;
    case kAttrEnabled: value = Variant (static_cast<int32> (enabled)); return true;
    case kAttrTransparent: value = Variant (static_cast<int32> (transparent)); return true;
    default: return false;     // 5 and 8 are written only
    }
}

// A variant of the wrong kind returns false and leaves the stored value as it was.
bool View::setAttribute (int32 attribute, const Variant& value)
{
    switch (attribute)
    {
    case kAttrName: return readString (value, name);
    case kAttrTitle: return readString (value, title);
    case kAttrTooltip: return readString (value, tooltip);
    case kAttrStyle:
        if (!value.isInt ())
            return false;
        style = value.getInt ();
        return true;
    case kAttrTheme: return readObject (value, theme);
    case kAttrData: return readObject (value, data);
    case kAttrController: return readObject (value, controller);
    case kAttrSizeMode:
        if (!value.isInt ())
            return false;
        sizeMode = static_cast<int32> (value.getInt ());
        return true;
    case kAttrFocusable: return readBool (value, focusable);
    case kAttrVisible: return readBool (value, visible);
    case kAttrZoom:
    {
        if (!value.isInt ())
            return false;
        const int32 newZoom = static_cast<int32> (value.getInt ());
        // Setting the same zoom again changes nothing, so it invalidates nothing.
        if (newZoom != zoom)
        {
            zoom = newZoom;
            // The whole view is invalidated in its own coordinates, with the origin at 0,0.
            invalidate (Rect (0, 0, size.getWidth (), size.getHeight ()));
        }
        return true;
    }
    case kAttrEnabled: return readBool (value, enabled);
    case kAttrTransparent: return readBool (value, transparent);
    default: return false;     // 11 is read only
    }
}

// Example: the parent grows from 100 to 140 wide, so dx is 40. A child at 10..30 attached right
// only moves to 50..70, one attached left and right stretches to 10..70, and one attached to
// neither side stays at 10..30.
void View::setSize (const Rect& newSize, int32 flags)
{
    const Rect old = size;
    size = newSize;
    if (old.getWidth () != size.getWidth () || old.getHeight () != size.getHeight ())
    {
        // Children keep the edges their size mode attaches: an edge attached on both sides stretches.
        const int32 dx = size.getWidth () - old.getWidth ();
        const int32 dy = size.getHeight () - old.getHeight ();
        // Saving and restoring the flag lets nested resizes unwind correctly. While it is set,
        // children that this loop resizes skip sendChildSized to this view.
        const bool wasResizing = resizingChildren;
        resizingChildren = true;
        // The loop runs on a copy because a child's setSize can reach a control that changes this
        // list.
        for (auto& child : std::vector<AutoPtr<View>> (children))
        {
            Rect r = child->size;
            const int32 mode = child->sizeMode;
            if (mode & kAttachRight)
            {
                if (!(mode & kAttachLeft))
                    r.left += dx;
                r.right += dx;
            }
            if (mode & kAttachBottom)
            {
                if (!(mode & kAttachTop))
                    r.top += dy;
                r.bottom += dy;
            }
            if (!(r == child->size))
                child->setSize (r, flags);
        }
        resizingChildren = wasResizing;
    }
    // kViewSized goes out on any change, a pure move included, while the parent hears
    // sendChildSized only when the width or height changed.
    if (!(old == size))
        sendViewEvent (kViewSized, 0, size);
    // Keep the parent alive: a parent's control may take this view out while it lays its children out.
    if (parent && !parent->resizingChildren &&
        (old.getWidth () != size.getWidth () || old.getHeight () != size.getHeight ()))
    {
        AutoPtr<View> keepParent;
        keepParent.share (parent);
        keepParent->sendChildSized (this, size);
    }
    if (flags & kSizeRedraw)
        redraw ();
}

// Returns the nearest window among this view and its ancestors, which is this view itself when it
// is a window.
IWindow* View::getWindow ()
{
    for (View* view = this; view; view = view->parent)
        if (IWindow* window = view->asWindow ())
            return window;
    return nullptr;
}

void View::invalidate (const Rect& rect)
{
    // Every call counts, even one whose rectangle adds nothing to the union.
    invalidations++;
    // The first rectangle replaces the empty one, so the union does not grow to include an empty
    // rectangle at the origin.
    if (invalidRect.isEmpty ())
        invalidRect = rect;
    else
        invalidRect.join (rect);
}

void View::redraw ()
{
    redraws++;
    // A redraw clears the pending area, so redrawInvalid skips this view until something
    // invalidates it again.
    invalidRect = Rect ();
}

void View::takeFocus ()
{
    // Focus is cleared across the whole tree of the topmost ancestor, not only in this view's
    // subtree.
    View* root = this;
    while (root->parent)
        root = root->parent;
    root->clearFocus ();
    focused = true;
    focusCount++;
}

// Depth-first with the view before its children, and children in list order; the first focused
// view found wins.
View* View::findFocusedView ()
{
    if (focused)
        return this;
    for (const AutoPtr<View>& child : children)
        if (View* found = child->findFocusedView ())
            return found;
    return nullptr;
}

void View::clearFocus ()
{
    focused = false;
    for (const AutoPtr<View>& child : children)
        child->clearFocus ();
}

void View::redrawInvalid ()
{
    if (!invalidRect.isEmpty ())
        redraw ();
    // A redraw may take any child out, another one included: a child no longer here is not drawn again.
    for (auto& child : std::vector<AutoPtr<View>> (children))
        if (child->parent == this)
            child->redrawInvalid ();
}

bool View::getProperty (Variant& value, const char* propertyName)
{
    // A null name and an empty name use the same key, both here and in setProperty.
    auto found = properties.find (propertyName ? propertyName : "");
    if (found == properties.end ())
        return false;
    value = found->second;
    return true;
}

bool View::setProperty (const char* propertyName, const Variant& value)
{
    // The stored copy takes its own reference. Setting always succeeds and replaces any earlier
    // value under that name.
    Variant stored = value;
    stored.share ();
    properties[propertyName ? propertyName : ""] = stored;
    return true;
}

bool View::detectDrag (const MouseEvent& event)
{
    return event.motion >= kDragThreshold;
}

bool View::detectDoubleClick (const MouseEvent& event)
{
    return event.clickCount >= 2;
}

bool View::handleEvent (GUIEvent& event)
{
    return dispatchEvent (event);
}

// The descent picks, at each level, the first child in the list whose rectangle holds the point
// and converts the point into that child's coordinates. It stops at a view with no child under the
// point.
bool View::requestContextMenu (const Point& where, IUnknown** item)
{
    // The innermost view under the pointer hears first, then each view up to this one until one takes it.
    std::vector<std::pair<AutoPtr<View>, Point>> path;
    AutoPtr<View> view;
    view.share (this);
    Point local = where;
    while (view)
    {
        path.emplace_back (view, local);
        AutoPtr<View> under;
        for (auto& child : view->children)
        {
            const Rect& r = child->size;
            if (local.x >= r.left && local.x < r.right && local.y >= r.top && local.y < r.bottom)
            {
                under = child;
                local = Point (local.x - r.left, local.y - r.top);
                break;
            }
        }
        view = under;
    }

    auto request = makeAuto<ContextMenuRequest> ();
    ContextEvent event;
    event.request = request;
    bool taken = false;
    View* below = nullptr;
    // Walks from the innermost view up to this one, stopping at the first view whose
    // handleOwnEvent returns true.
    for (auto step = path.rbegin (); step != path.rend () && !taken; ++step)
    {
        // A handler that took a view out of the chain ends the way up: views it left hear nothing more.
        if (below && below->parent != step->first.get ())
            break;
        event.where = step->second;
        taken = step->first->handleOwnEvent (event);
        below = step->first;
    }
    // The caller receives a retained item, or null when nothing put one in the request.
    if (item)
    {
        *item = request->getItem ();
        if (*item)
            (*item)->retain ();
    }
    return taken;
}

bool View::handleOwnEvent (GUIEvent&)
{
    return false;
}

void View::sendViewEvent (int32, int64, const Rect&) {}

void View::sendChildSized (View*, const Rect&) {}

// Counts the view itself as its own ancestor, so add also rejects a view added to itself.
bool View::isAncestorOf (const View* view) const
{
    for (; view; view = view->parent)
        if (view == this)
            return true;
    return false;
}

bool View::add (IView* view)
{
    View* child = cast (view);
    // Rejects a view of another module, a view that already has a parent, and any view that would
    // become its own descendant, since any of these would corrupt the tree or make a cycle.
    if (!child || child->parent || child->isAncestorOf (this))
        return false;
    // New children go to the end of the list, which is the back in dispatchPositional's
    // front-to-back order.
    children.push_back (AutoPtr<View> ().share (child));
    child->parent = this;
    // The child hears that it is attached before the parent hears that its children changed.
    child->sendViewEvent (kViewAttached, reinterpret_cast<int64> (static_cast<IView*> (this)), child->size);
    sendViewEvent (kViewChildrenChanged, 0, size);
    return true;
}

void View::detach (View* child)
{
    // Held until the events are out: the list's reference may be the last one.
    AutoPtr<View> keep;
    keep.share (child);
    auto found = std::find_if (children.begin (), children.end (), [child] (const AutoPtr<View>& v) { return v.get () == child; });
    if (found == children.end ())
        return;
    // Erasing drops the list's reference, and keep holds the child until the kViewRemoved event
    // has gone out.
    children.erase (found);
    child->parent = nullptr;
    child->sendViewEvent (kViewRemoved, reinterpret_cast<int64> (static_cast<IView*> (this)), child->size);
}

bool View::remove (IView* view)
{
    View* child = cast (view);
    if (!child || child->parent != this)
        return false;
    detach (child);
    sendViewEvent (kViewChildrenChanged, 0, size);
    return true;
}

// Removing many children sends only one kViewChildrenChanged, and an empty list sends none.
void View::removeAll ()
{
    if (children.empty ())
        return;
    while (!children.empty ())
        detach (children.back ().get ());
    sendViewEvent (kViewChildrenChanged, 0, size);
}

bool View::moveInFront (IView* view, IView* before)
{
    View* child = cast (view);
    View* other = cast (before);
    if (!child || !other || child->parent != this || other->parent != this)
        return false;
    if (child == other)
        return true;
    // Holds the child while it is out of the list, whose reference may be the only one.
    AutoPtr<View> moved;
    moved.share (child);
    std::erase_if (children, [child] (const AutoPtr<View>& v) { return v.get () == child; });
    auto position = std::find_if (children.begin (), children.end (), [other] (const AutoPtr<View>& v) { return v.get () == other; });
    // Inserting directly before the other child puts it one step nearer the front.
    children.insert (position, moved);
    sendViewEvent (kViewChildrenChanged, 0, size);
    return true;
}

IView* View::getAt (int32 index)
{
    if (index < 0 || index >= count ())
        return nullptr;
    return children[static_cast<size_t> (index)].get ();
}

IViewIterator* View::newIterator ()
{
    return new ViewIterator (children);
}

// where refers into the event itself, so rewriting it changes what the child sees. Example: a
// point at (50,30) over a child at left 40, top 20 reaches the child as (10,10), and restoring it
// gives the next sibling parent coordinates again.
bool View::dispatchPositional (GUIEvent& event, Point& where)
{
    // A pointer event goes to the child under the pointer, frontmost (first) first, in its coordinates.
    for (auto& child : std::vector<AutoPtr<View>> (children))
    {
        // A handler may take any child out: one no longer here gets no event.
        if (child->parent != this)
            continue;
        const Rect& r = child->size;
        if (where.x < r.left || where.x >= r.right || where.y < r.top || where.y >= r.bottom)
            continue;
        const Point saved = where;
        where = Point (where.x - r.left, where.y - r.top);
        const bool taken = child->handleEvent (event);
        where = saved;
        if (taken)
            return true;
    }
    return false;
}

bool View::dispatchEvent (GUIEvent& event)
{
    // A context menu is about what lies under the pointer; plain class-7 heads go to every child.
    if (ContextEvent* context = ContextEvent::from (event))
        return dispatchPositional (event, context->where);
    switch (event.eventClass)
    {
    case kMouseEvent:
    case kMouseWheelEvent:
        return dispatchPositional (event, static_cast<MouseEvent&> (event).where);
    case kDragEvent:
        return dispatchPositional (event, static_cast<DragEvent&> (event).where);
    case kViewEvent:
        if (event.eventType == kViewDraw)
        {
            // Every child draws; the answer says whether any did.
            bool drawn = false;
            for (auto& child : std::vector<AutoPtr<View>> (children))
                if (child->parent == this)
                    drawn = child->handleEvent (event) || drawn;
            return drawn;
        }
        [[fallthrough]];
    default:
        // Other events stop at the first child that takes them.
        for (auto& child : std::vector<AutoPtr<View>> (children))
            if (child->parent == this && child->handleEvent (event))
                return true;
        return false;
    }
}

} // namespace Tyx::Gui

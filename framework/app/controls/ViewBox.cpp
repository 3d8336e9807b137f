/*
 * Gives program code a thin handle on an IView. The constructors either make a view by class or
 * look up an existing one, and setupView then applies the current theme, the bounds, the style and
 * the title. Most accessors go through four helpers that read or write one numbered attribute in a
 * Variant, and a missing view or a failed read comes back as an empty string, 0 or null.
 * Interfaces found by query come back borrowed through answerBorrowed, and findInterfaceUpwards
 * uses the same rule while it walks from a view through its parents.
 */
#include "app/controls/ViewBox.h"

#include "app/components/CurrentTheme.h"
#include "app/controls/CreateInstance.h"
#include "tyx/base/Variant.h"
#include "tyx/gui/IContainerView.h"
#include "tyx/gui/IItemView.h"
#include "tyx/gui/ITheme.h"
#include "tyx/gui/IUserControlHost.h"
#include "tyx/gui/IView.h"
#include "tyx/gui/ViewClasses.h"
#include "tyx/app/gui/IUserControl.h"

#include <algorithm>

namespace Tyx {

namespace {

// Returns an empty string both when there is no view and when the view does not answer the
// attribute, so callers cannot tell an unset attribute from an empty one.
String readString (IView* view, int32 attribute)
{
    Variant value;
    if (!view || !view->getAttribute (value, attribute))
        return String ();
    return String (value.getString ());
}

// Failure also gives 0, and the boolean getters below read that as false.
int64 readInt (IView* view, int32 attribute)
{
    Variant value;
    if (!view || !view->getAttribute (value, attribute))
        return 0;
    return value.getInt ();
}

IUnknown* readObject (IView* view, int32 attribute)
{
    Variant value;
    if (!view || !view->getAttribute (value, attribute))
        return nullptr;
    // The view keeps the object; the value's own reference ends with it.
    return value.getObject ();
}

void write (IView* view, int32 attribute, const Variant& value)
{
    if (view)
        view->setAttribute (attribute, value);
}

/// The interface of an object without a reference of the caller's own; the object keeps it alive.
IUnknown* answerBorrowed (IUnknown* object, UIDRef iid)
{
    void* found = nullptr;
    // A null object, a refused query or a null answer all give null.
    if (!object || object->queryInterface (iid, &found) != kResultOk || !found)
        return nullptr;
    IUnknown* answer = static_cast<IUnknown*> (found);
    answer->release ();
    return answer;
}

} // namespace

ViewBox::ViewBox (const Rect& bounds, IUnknown* object, const String& title)
{
    // The container reference lasts only for this constructor; the reference that outlives it is
    // the one taken on the IView interface below.
    AutoPtr<IContainerView> container = createInstance<IContainerView> (kContainerViewClass);
    if (!container)
        return;
    UnknownPtr<IView> created (container.get ());
    if (!created)
        return;
    view = created.get ();
    view->retain ();    // the caller's reference
    setupView (bounds, StyleFlags (), title);
    // The object is handed over last, after the theme, size and title are already set.
    container->setObject (object);
}

ViewBox::ViewBox (UIDRef classID, const Rect& bounds, StyleFlags style, const String& title, int64 extra)
{
    AutoPtr<IView> created = createInstance<IView> (classID);
    if (!created)
        return;
    // detach passes createInstance's reference on to the caller instead of releasing it when the
    // constructor ends.
    view = created.detach ();
    setupView (bounds, style, title);
    // Only classes that answer IViewExtra take the extra value; for any other class it is ignored.
    if (extra != 0)
        if (UnknownPtr<IViewExtra> extraPart = view)
            extraPart->setExtra (extra);
}

// Nothing is retained here, so this view is borrowed from the object, unlike the views of the two
// creating constructors.
ViewBox::ViewBox (IUnknown* object) : view (static_cast<IView*> (answerBorrowed (object, IView::iid))) {}

void ViewBox::setupView (const Rect& bounds, const StyleFlags& style, const String& title)
{
    if (!view)
        return;
    if (ITheme* theme = getCurrentTheme ())
        write (view, kAttrTheme, Variant (static_cast<IUnknown*> (theme)));
    const bool hasWidth = bounds.getWidth () > 0;
    const bool hasHeight = bounds.getHeight () > 0;
    // When both sides are positive, the whole rectangle is replaced, position included. When only
    // one side is positive, only that side of the current size changes and the position is kept:
    // bounds (0,0,200,0) on a view at (10,10,60,40) give (10,10,210,40). When neither side is
    // positive, the size is left alone.
    if (hasWidth && hasHeight)
        view->setSize (bounds, kSizeRedraw);
    else if (hasWidth || hasHeight)
    {
        Rect size = view->getSize ();
        if (hasWidth)
            size.right = size.left + bounds.getWidth ();
        else
            size.bottom = size.top + bounds.getHeight ();
        view->setSize (size, kSizeRedraw);
    }
    // An empty style or title is skipped rather than written, so what the view already holds
    // stays.
    if (!style.isEmpty ())
        setStyle (style);
    if (!title.isEmpty ())
        setTitle (title);
}

void ViewBox::setController (IUnknown* controller)
{
    // Only container views take a controller; on any other view this does nothing.
    if (UnknownPtr<IContainerView> container = view)
        container->setController (controller);
}

IUnknown* ViewBox::getController () const
{
    return readObject (view, kAttrController);
}

void ViewBox::setName (const String& name)
{
    write (view, kAttrName, Variant (name));
}

String ViewBox::getName () const
{
    return readString (view, kAttrName);
}

void ViewBox::setTitle (const String& title)
{
    write (view, kAttrTitle, Variant (title));
}

String ViewBox::getTitle () const
{
    return readString (view, kAttrTitle);
}

void ViewBox::setTooltip (const String& tooltip)
{
    write (view, kAttrTooltip, Variant (tooltip));
}

String ViewBox::getTooltip () const
{
    return readString (view, kAttrTooltip);
}

void ViewBox::setStyle (const StyleFlags& style)
{
    write (view, kAttrStyle, Variant (style.toInt64 ()));
}

StyleFlags ViewBox::getStyle () const
{
    // A missing view reads as 0, so the result is the style made from 0.
    return StyleFlags::fromInt64 (readInt (view, kAttrStyle));
}

ITheme* ViewBox::getTheme () const
{
    // The theme attribute may hold any object; only an object that answers ITheme comes back, and
    // it comes back borrowed.
    return static_cast<ITheme*> (answerBorrowed (readObject (view, kAttrTheme), ITheme::iid));
}

void ViewBox::setTheme (IUnknown* theme)
{
    write (view, kAttrTheme, Variant (theme));
}

void ViewBox::setData (IUnknown* data)
{
    write (view, kAttrData, Variant (data));
}

int32 ViewBox::getSizeMode () const
{
    return static_cast<int32> (readInt (view, kAttrSizeMode));
}

void ViewBox::setSizeMode (int32 mode)
{
    write (view, kAttrSizeMode, Variant (mode));
}

void ViewBox::setFocusable (bool state)
{
    // Booleans are written as int32 0 or 1, the same form the is getters compare against 0.
    write (view, kAttrFocusable, Variant (static_cast<int32> (state)));
}

bool ViewBox::isVisible () const
{
    return readInt (view, kAttrVisible) != 0;
}

void ViewBox::setVisible (bool state)
{
    write (view, kAttrVisible, Variant (static_cast<int32> (state)));
}

int32 ViewBox::getZoom () const
{
    return static_cast<int32> (readInt (view, kAttrZoom));
}

void ViewBox::setZoom (int32 zoom)
{
    write (view, kAttrZoom, Variant (zoom));
}

int32 ViewBox::getState () const
{
    return static_cast<int32> (readInt (view, kAttrState));
}

bool ViewBox::isEnabled () const
{
    return readInt (view, kAttrEnabled) != 0;
}

void ViewBox::setEnabled (bool state)
{
    write (view, kAttrEnabled, Variant (static_cast<int32> (state)));
}

bool ViewBox::isTransparent () const
{
    return readInt (view, kAttrTransparent) != 0;
}

void ViewBox::setTransparent (bool state)
{
    write (view, kAttrTransparent, Variant (static_cast<int32> (state)));
}

IWindow* ViewBox::getWindow () const
{
    return view ? view->getWindow () : nullptr;
}

Rect ViewBox::getSize () const
{
    return view ? view->getSize () : Rect ();
}

void ViewBox::setSize (const Rect& size, bool redraw)
{
    if (view)
        view->setSize (size, redraw ? kSizeRedraw : 0);
}

Rect ViewBox::getClientRect () const
{
    // A size of (10,20,110,70) gives (0,0,100,50): the same extent, at the view's own origin.
    const Rect size = getSize ();
    return Rect (0, 0, size.getWidth (), size.getHeight ());
}

void ViewBox::moveTo (const Point& position)
{
    if (!view)
        return;
    Rect size = view->getSize ();
    // The current rectangle moves to the position with its width and height kept, and is then
    // redrawn.
    view->setSize (size.moveTo (position), kSizeRedraw);
}

void ViewBox::invalidate () const
{
    invalidate (getClientRect ());
}

void ViewBox::invalidate (const Rect& rect) const
{
    if (view)
        view->invalidate (rect);
}

void ViewBox::redraw () const
{
    if (view)
        view->redraw ();
}

bool ViewBox::getProperty (Variant& value, const char* name) const
{
    // Without a view, both property calls return false and touch nothing.
    return view && view->getProperty (value, name);
}

bool ViewBox::setProperty (const char* name, const Variant& value)
{
    return view && view->setProperty (name, value);
}

IItemView* ViewBox::getItemView () const
{
    return static_cast<IItemView*> (answerBorrowed (view, IItemView::iid));
}

IView* ViewBox::getChildAt (int32 index) const
{
    if (!view || index < 0)
        return nullptr;
    // The children are walked from the start on every call, so reaching index n takes n+1 steps;
    // an index past the end gives null.
    AutoPtr<IViewIterator> iterator = adopt (view->getChildren ().newIterator ());
    for (int32 i = 0; iterator && !iterator->done (); i++)
    {
        IView* child = iterator->next ();
        if (i == index)
            return child;
    }
    return nullptr;
}

bool ViewBox::addView (IView* child)
{
    // Returns false for a missing view or child; otherwise it returns whatever the child list's
    // add answers.
    return view && child && view->getChildren ().add (child);
}

void ViewBox::sizeToContents (bool horizontal, bool vertical)
{
    if (!view || (!horizontal && !vertical))
        return;
    int32 width = 0;
    int32 height = 0;
    IViewChildren& children = view->getChildren ();
    // Only the right and bottom edges count, with 0 as the floor, so the size reaches from the
    // view's origin to the farthest child edge. Children at negative positions do not shrink it.
    // Children ending at right 80 and 120 give a width of 120.
    for (int32 i = 0; i < children.count (); i++)
        if (IView* child = children.getAt (i))
        {
            const Rect r = child->getSize ();
            width = std::max (width, r.right);
            height = std::max (height, r.bottom);
        }
    Rect size = view->getSize ();
    // Each direction is applied only when asked, and the position is kept.
    if (horizontal)
        size.right = size.left + width;
    if (vertical)
        size.bottom = size.top + height;
    view->setSize (size, kSizeRedraw);
}

IUnknown* findInterfaceUpwards (UIDRef iid, IView* view)
{
    for (IView* current = view; current; current = current->getParent ())
    {
        if (IUnknown* answer = answerBorrowed (current, iid))
            return answer;
        // A view that hosts no user control goes straight on to its parent.
        UnknownPtr<IUserControlHost> host = current;
        if (!host)
            continue;
        if (IUnknown* answer = answerBorrowed (host->getUserControl (), iid))
            return answer;
    }
    return nullptr;
}

} // namespace Tyx

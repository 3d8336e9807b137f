#pragma once

#include "tyx/app/gui/Rect.h"
#include "tyx/base/IUnknown.h"

namespace Tyx {

class IView;
class IWindow;
class Variant;
struct GUIEvent;
struct MouseEvent;

/// Walks the children of a view, front to back in the order they were added.
class IViewIterator : public IUnknown
{
public:
    virtual bool done () = 0;           ///< no element left
    virtual IView* next () = 0;         ///< the current element (borrowed), then moves on; null at the end

    static constexpr UIDBytes iid = uidFromText ("{3308a50a-326d-43cd-8bf2-7ff013d425f5}");
};

/// The child views of a view; the view holds a reference to each.
class IViewChildren : public IUnknown
{
public:
    /// Appends a view that has no parent yet; false for null, for a view with a parent, or for an ancestor.
    virtual bool add (IView* view) = 0;
    /// Takes the child out (its parent is cleared); false when it is not a child.
    virtual bool remove (IView* view) = 0;
    virtual void removeAll () = 0;                          ///< every child, from the last to the first
    /// Moves a child in front of another child (before it in the order); false when either is not a child.
    virtual bool moveInFront (IView* view, IView* before) = 0;
    virtual int32 count () = 0;
    virtual IView* getAt (int32 index) = 0;                 ///< borrowed; null outside 0..count-1
    virtual IViewIterator* newIterator () = 0;              ///< a new iterator (count 1) over a snapshot of the children
    /// Hands the event to each child in order until one takes it; true when one did.
    virtual bool dispatchEvent (GUIEvent& event) = 0;

    static constexpr UIDBytes iid = uidFromText ("{c5bebd9d-479c-4aad-877e-72b6ada139a5}");
};

/// A view of the headless GUI: an in-memory object that keeps what was asked of it (attributes, size,
/// children, invalidations and redraws) so tests can inspect it.
class IView : public IUnknown
{
public:
    /// Reads an attribute (ViewAttribute) into value; false for an unknown or write-only attribute.
    virtual bool getAttribute (Variant& value, int32 attribute) = 0;
    /// Writes an attribute; false for an unknown or read-only attribute or a value of the wrong type.
    virtual bool setAttribute (int32 attribute, const Variant& value) = 0;
    virtual Rect getSize () = 0;                                    ///< in the parent's coordinates
    virtual void setSize (const Rect& size, int32 flags) = 0;      ///< SizeFlags; children follow their size modes
    virtual IView* getParent () = 0;                                ///< borrowed; null at the top
    virtual IWindow* getWindow () = 0;                              ///< the window the view is in (borrowed), or null
    virtual IViewChildren& getChildren () = 0;
    virtual void invalidate (const Rect& rect) = 0;                 ///< marks the rectangle for the next redraw
    virtual void redraw () = 0;                                     ///< draws the view now
    /// Reads a property by name; false when the view has none of that name.
    virtual bool getProperty (Variant& value, const char* name) = 0;
    /// Writes a property by name; the view keeps any name.
    virtual bool setProperty (const char* name, const Variant& value) = 0;
    /// Whether the mouse-down starts a drag: the pointer moved kDragThreshold pixels or more with the button held.
    virtual bool detectDrag (const MouseEvent& event) = 0;
    /// Whether the mouse-down is the second click of a double click.
    virtual bool detectDoubleClick (const MouseEvent& event) = 0;
    /// The view's handling of an event: a user-control host hands it to its control, other views to their
    /// children; true when it was taken.
    virtual bool handleEvent (GUIEvent& event) = 0;

    /// The user asks for a context menu at a point of the view: a ContextEvent goes to the view, and the item
    /// its handler named comes back in item (a new reference, or null). True when a handler took the event.
    virtual bool requestContextMenu (const Point& where, IUnknown** item) = 0;

    // The headless record
    virtual int32 countInvalidations () = 0;                        ///< invalidate calls since the view was made
    virtual Rect getInvalidRect () = 0;                             ///< the union of what was invalidated since the last redraw
    virtual int32 countRedraws () = 0;                              ///< redraws since the view was made

    /// The view takes the keyboard focus of its view tree from whichever view of the tree held it.
    virtual void takeFocus () = 0;
    virtual bool hasFocus () = 0;                                   ///< the view holds its tree's focus now
    virtual int32 countFocus () = 0;                                ///< takeFocus calls since the view was made

    static constexpr UIDBytes iid = uidFromText ("{F5B09F71-6F3F-4F03-A54A-B249B82962D6}");
};

} // namespace Tyx

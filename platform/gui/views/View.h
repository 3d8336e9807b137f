#pragma once

#include "tyx/gui/IView.h"
#include "tyx/gui/IWindowEvents.h"
#include "tyx/gui/ViewAttributes.h"
#include "tyx/base/Unknown.h"
#include "tyx/base/Variant.h"
#include "tyx/strings/String.h"

#include <map>
#include <string>
#include <vector>

namespace Tyx::Gui {

/// The module's view: attributes, size, children and the headless record of invalidations and redraws.
/// Every view class of the module derives from it; the children of a view are always the module's views.
class View : public Unknown, public IView, public IViewChildren, public IWindowSource
{
public:
    View ();
    ~View () override;

    /// The module's view behind an interface, or null for a view of someone else.
    static View* cast (IUnknown* view);

    /// Redraws this view and its descendants that have something invalid.
    void redrawInvalid ();
    /// The view of this subtree that holds the focus, or null.
    View* findFocusedView ();
    /// The nearest of this view and its ancestors that answers I (borrowed), or null.
    template <class I>
    I* findEnclosing ()
    {
        for (View* view = this; view; view = view->parent)
            if (UnknownPtr<I> answer (static_cast<IView*> (view)); answer)
                return answer.get ();
        return nullptr;
    }

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IView
    bool getAttribute (Variant& value, int32 attribute) override;
    bool setAttribute (int32 attribute, const Variant& value) override;
    Rect getSize () override { return size; }
    void setSize (const Rect& newSize, int32 flags) override;
    IView* getParent () override { return parent; }
    IWindow* getWindow () override;
    IViewChildren& getChildren () override { return *this; }
    void invalidate (const Rect& rect) override;
    void redraw () override;
    bool getProperty (Variant& value, const char* name) override;
    bool setProperty (const char* name, const Variant& value) override;
    bool detectDrag (const MouseEvent& event) override;
    bool detectDoubleClick (const MouseEvent& event) override;
    bool handleEvent (GUIEvent& event) override;
    bool requestContextMenu (const Point& where, IUnknown** item) override;
    int32 countInvalidations () override { return invalidations; }
    Rect getInvalidRect () override { return invalidRect; }
    int32 countRedraws () override { return redraws; }
    void takeFocus () override;
    bool hasFocus () override { return focused; }
    int32 countFocus () override { return focusCount; }

    // IViewChildren
    bool add (IView* view) override;
    bool remove (IView* view) override;
    void removeAll () override;
    bool moveInFront (IView* view, IView* before) override;
    int32 count () override { return static_cast<int32> (children.size ()); }
    IView* getAt (int32 index) override;
    IViewIterator* newIterator () override;
    bool dispatchEvent (GUIEvent& event) override;

    // IWindowSource
    IWindow* makeWindow () override;

protected:
    /// The window this view is, or null; windows override it.
    virtual IWindow* asWindow () { return nullptr; }
    /// Tells a hosted control about an event of its own view (attached, removed, sized, children changed).
    virtual void sendViewEvent (int32 code, int64 value, const Rect& rect);
    /// Tells a hosted control that a child view changed its width or height (view code 8; the second word
    /// of the payload is the child view).
    virtual void sendChildSized (View* child, const Rect& childSize);
    /// The view's own handling of an event that travels up from a child (a context event): none by default.
    virtual bool handleOwnEvent (GUIEvent& event);

    AutoPtr<IUnknown> controller;       ///< attribute 6; the container view's controller

private:
    String name;
    String title;
    String tooltip;
    int64 style = 0;
    AutoPtr<IUnknown> theme;
    AutoPtr<IUnknown> data;
    int32 sizeMode = 0;
    bool focusable = false;
    bool visible = true;
    int32 zoom = 0;
    int32 state = 0;
    bool enabled = true;
    bool transparent = false;

    Rect size;
    View* parent = nullptr;                     ///< not retained: a parent outlives its children's link to it
    bool resizingChildren = false;              ///< its own resize moves the children: it hears of its size instead
    std::vector<AutoPtr<View>> children;
    std::map<std::string, Variant> properties;  ///< each value holds its own reference

    int32 invalidations = 0;
    int32 redraws = 0;
    Rect invalidRect;
    int32 focusCount = 0;
    bool focused = false;

    void clearFocus ();                         ///< of the view and every view below it

    bool isAncestorOf (const View* view) const;
    bool dispatchPositional (GUIEvent& event, Point& where);
    void detach (View* child);
};

} // namespace Tyx::Gui

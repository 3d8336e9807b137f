#pragma once

#include "tyx/app/gui/Rect.h"
#include "tyx/base/IUnknown.h"
#include "tyx/gui/ViewAttributes.h"
#include "tyx/strings/String.h"

namespace Tyx {

class IItemView;
class ITheme;
class IView;
class IWindow;
class Variant;

/// The program's handle on one view of the GUI module: made through the plug-in manager, attributes by number,
/// size and redraw. Copied by value; it does not manage the view's references.
class ViewBox
{
public:
    /// The standard container view showing the object; no view when the class cannot be made. The view's
    /// first reference is the caller's.
    ViewBox (const Rect& bounds, IUnknown* object, const String& title = String ());
    /// A view of the class (the caller's reference); a non-zero extra goes to the class's extra value.
    ViewBox (UIDRef classID, const Rect& bounds, StyleFlags style = StyleFlags (), const String& title = String (),
             int64 extra = 0);
    /// The view of an existing object, or none.
    explicit ViewBox (IUnknown* object);
    ViewBox () = default;                                       ///< no view

    IView* getView () const { return view; }                   ///< borrowed; null when none
    operator IView* () const { return view; }                  ///< getView

    void setController (IUnknown* controller);                  ///< what the standard container reports
    IUnknown* getController () const;                           ///< attribute 6, borrowed; or null

    void setName (const String& name);                          ///< attribute 0
    String getName () const;
    /// The view's name equals the given one (letter case significant).
    bool hasName (const String& name) const { return getName () == name; }
    void setTitle (const String& title);                        ///< attribute 1
    String getTitle () const;
    void setTooltip (const String& tooltip);                    ///< attribute 2
    String getTooltip () const;
    void setStyle (const StyleFlags& style);                    ///< attribute 3
    StyleFlags getStyle () const;
    ITheme* getTheme () const;                                  ///< attribute 4's theme, borrowed; or null
    void setTheme (IUnknown* theme);                            ///< attribute 4
    void setData (IUnknown* data);                              ///< attribute 5
    int32 getSizeMode () const;                                 ///< attribute 7, SizeMode bits
    void setSizeMode (int32 mode);
    void setFocusable (bool state);                             ///< attribute 8
    bool isVisible () const;                                    ///< attribute 9
    void setVisible (bool state);
    int32 getZoom () const;                                     ///< attribute 10
    void setZoom (int32 zoom);                                  ///< a new value redraws the whole view
    int32 getState () const;                                    ///< attribute 11
    bool isEnabled () const;                                    ///< attribute 12
    void setEnabled (bool state);
    bool isTransparent () const;                                ///< attribute 13
    void setTransparent (bool state);

    IWindow* getWindow () const;                                ///< borrowed; null outside a window
    Rect getSize () const;                                      ///< in the parent's coordinates
    void setSize (const Rect& size, bool redraw = true);
    Rect getClientRect () const;                                ///< (0, 0, width, height)
    void moveTo (const Point& position);                        ///< keeps the size
    void invalidate () const;                                   ///< the whole client rectangle
    void invalidate (const Rect& rect) const;
    void redraw () const;                                       ///< the whole client rectangle, now
    bool getProperty (Variant& value, const char* name) const;  ///< false without a view or the property
    bool setProperty (const char* name, const Variant& value);  ///< false without a view
    IItemView* getItemView () const;                            ///< borrowed; null for a view without items
    IView* getChildAt (int32 index) const;                      ///< borrowed; null outside
    bool addView (IView* child);                                ///< appends a child view (retained by the view)
    /// Grows or shrinks the view so its children just fit, in either direction or both.
    void sizeToContents (bool horizontal = true, bool vertical = true);

protected:
    /// Theme, size, style and title as every new view gets them: a size with one side 0 keeps the current
    /// other side.
    void setupView (const Rect& bounds, const StyleFlags& style, const String& title);

    IView* view = nullptr;      ///< not retained: the box is a handle
};

/// The first answer to the interface from the view or its parents, each asked itself and then through the
/// control it hosts; borrowed (no reference of the caller's own); null at the top.
IUnknown* findInterfaceUpwards (UIDRef iid, IView* view);

/// The interface I found upwards from the view, borrowed; or null.
template <class I>
I* findInterfaceUpwards (IView* view)
{
    return static_cast<I*> (findInterfaceUpwards (I::iid, view));
}

} // namespace Tyx

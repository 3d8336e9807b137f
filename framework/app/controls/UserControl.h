#pragma once

#include "app/controls/AbstractMouseHandler.h"
#include "app/controls/AbstractUserControl.h"
#include "app/controls/Font.h"
#include "core/objects/Object.h"

namespace Tyx {

class ICursor;
class IHelpInfo;
class IImage;
class IVisualStyle;

/// The base of every control the program draws itself: a framework object joined to a host view of the GUI
/// module, which sends it the view's drawing, mouse, key and drag events. The view holds the control; the one
/// who makes the control owns the view's first reference (getView) and ends both by releasing it.
class UserControl : public Object, public AbstractUserControl
{
    TYX_DECLARE_CLASS (UserControl, Object)

public:
    class MouseHandler;
    class DragHandler;

    explicit UserControl (const Rect& size = Rect (), StyleFlags style = StyleFlags (), const String& title = String ());

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;   ///< IUserControl, else the object's answer
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    /// The view's theme, else the application's; borrowed, or null.
    ITheme* getTheme () const;
    IVisualStyle* getVisualStyle (const char* name) const;                     ///< borrowed; or null
    IImage* getThemeImage (const char* name) const;                            ///< borrowed; or null
    Color getThemeColor (const char* name, const Color& defaultColor) const;
    int32 getThemeMetric (const char* name, int32 defaultValue) const;
    Font getThemeFont (const char* name, const Font& defaultFont = Font ()) const;
    ICursor* getThemeCursor (const char* name) const;                          ///< borrowed; or null

    bool detectDoubleClick (const MouseEvent& event) const;     ///< the press is the second of a double click
    bool detectDrag (const MouseEvent& event) const;            ///< the press turned into a drag
    void resize (const Rect& size) { setSize (size); }          ///< a new size rectangle, redrawn
};

/// The base of the handlers a control hands the GUI module to track a mouse gesture; at the press it shows
/// the key help its describeKeys gives while help mode is on.
class UserControl::MouseHandler : public Object, public AbstractMouseHandler
{
    TYX_DECLARE_CLASS (MouseHandler, Object)

public:
    explicit MouseHandler (UserControl* control = nullptr, int32 flags = 0);   ///< the control is not retained

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;   ///< IMouseHandler, else the object's answer
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    // IMouseHandler
    void begin (const MouseEvent& event) override;                  ///< then the key help

    /// Adds one line per modifier key (modifier bits, text) and answers true; none by default.
    virtual bool describeKeys (IHelpInfo& info);

    UserControl* getControl () const { return control; }           ///< the control it tracks for
    void setFlags (int32 newFlags) { flags = newFlags; }            ///< reported to the GUI module

protected:
    UserControl* control;
};

} // namespace Tyx

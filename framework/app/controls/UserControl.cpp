/*
 * Joins the framework's object model to AbstractUserControl: the constructor attaches the host
 * view, and queryInterface answers IUserControl through the AbstractUserControl base. The theme
 * helpers look names up in the view's theme or, when it has none, in the current theme, and fall
 * back to the caller's default. MouseHandler adds the same object plumbing to mouse handlers and
 * shows key help when a gesture begins.
 */
#include "app/controls/UserControl.h"

#include "app/components/CurrentTheme.h"
#include "app/controls/KeyHelp.h"
#include "tyx/gui/ITheme.h"
#include "tyx/gui/IView.h"
#include "tyx/gui/IVisualStyle.h"
#include "tyx/strings/CString.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tyx {

// Hidden: controls and their handlers are made by their owners, never by name.
TYX_DEFINE_CLASS_HIDDEN (UserControl, Object);
// Reached only through the metaClass defined below; a handler made here has no control and flags
// 0.
Tyx::Object* UserControl::MouseHandler::createNewObject (Tyx::MetaClass&)
{
    return new MouseHandler;
}
Tyx::MetaClass UserControl::MouseHandler::metaClass (&Object::metaClass, "UserControl::MouseHandler",
                                                     &UserControl::MouseHandler::createNewObject, nullptr, true);

UserControl::UserControl (const Rect& size, StyleFlags style, const String& title)
{
    // Called in the body, once Object is built, because attachView hands this object to the host
    // and calls release on it.
    attachView (size, style, title);
}

tresult UserControl::queryInterface (UIDRef iid, void** object)
{
    // The static_cast picks the AbstractUserControl path to IUserControl; every other interface is
    // left to Object.
    if (answerInterface<IUserControl> (static_cast<AbstractUserControl*> (this), iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

ITheme* UserControl::getTheme () const
{
    if (ITheme* theme = ViewBox::getTheme ())
        return theme;
    // When ViewBox has no theme, the current theme is used, and that can still be null.
    return getCurrentTheme ();
}

IVisualStyle* UserControl::getVisualStyle (const char* name) const
{
    ITheme* theme = getTheme ();
    return theme ? theme->getVisualStyle (name) : nullptr;
}

IImage* UserControl::getThemeImage (const char* name) const
{
    ITheme* theme = getTheme ();
    return theme ? theme->getImage (name) : nullptr;
}

Color UserControl::getThemeColor (const char* name, const Color& defaultColor) const
{
    ITheme* theme = getTheme ();
    return theme ? theme->getColorByName (name, defaultColor) : defaultColor;
}

int32 UserControl::getThemeMetric (const char* name, int32 defaultValue) const
{
    // A view placed by a form may name a visual style of its own; what it holds comes before the theme's.
    Variant styleName;
    String styleText;
    // The style path is taken only for a non-empty "style" property; a style that is named but not
    // found falls through to the theme.
    if (view && view->getProperty (styleName, "style") && styleName.toString (styleText) && !styleText.isEmpty ())
        if (IVisualStyle* style = getVisualStyle (MutableCString (styleText, Encoding::kUTF8).str ()))
        {
            // NaN as the default tells an absent metric apart from every real value, 0 included.
            const float value = style->getMetric (name, std::numeric_limits<float>::quiet_NaN ());
            if (!std::isnan (value))
                return int32 (std::clamp (value, -2147483648.f, 2147483520.f));
        }
    ITheme* theme = getTheme ();
    return theme ? theme->getMetricByName (name, defaultValue) : defaultValue;
}

Font UserControl::getThemeFont (const char* name, const Font& defaultFont) const
{
    ITheme* theme = getTheme ();
    // The theme returns a description, by default the given font's, and it is wrapped in a new
    // Font.
    return theme ? Font (theme->getFont (name, defaultFont.getDescription ())) : defaultFont;
}

ICursor* UserControl::getThemeCursor (const char* name) const
{
    ITheme* theme = getTheme ();
    return theme ? theme->getCursor (name) : nullptr;
}

bool UserControl::detectDoubleClick (const MouseEvent& event) const
{
    // Without a view there is neither a double click nor a drag.
    return view && view->detectDoubleClick (event);
}

bool UserControl::detectDrag (const MouseEvent& event) const
{
    return view && view->detectDrag (event);
}

UserControl::MouseHandler::MouseHandler (UserControl* control, int32 flags)
    : AbstractMouseHandler (flags), control (control)
{
}

tresult UserControl::MouseHandler::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IMouseHandler> (static_cast<AbstractMouseHandler*> (this), iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

void UserControl::MouseHandler::begin (const MouseEvent& event)
{
    AbstractMouseHandler::begin (event);
    // The lambda captures this, so the derived handler's describeKeys runs; showKeyHelp calls it
    // only while help mode is on.
    showKeyHelp ([this] (IHelpInfo& info) { return describeKeys (info); });
}

bool UserControl::MouseHandler::describeKeys (IHelpInfo&)
{
    // Describing nothing makes showKeyHelp show nothing.
    return false;
}

} // namespace Tyx

/*
 * Makes a component's main view from a named theme form, with this component as controller, and
 * tries a second name when the first gives no view. The form name starts as the component's name,
 * and setFormNames replaces both names together.
 */
#include "controlpanel/app/components/FormBasedComponent.h"

#include "tyx/gui/ITheme.h"

namespace Veltaron {

TYX_DEFINE_CLASS_HIDDEN (FormBasedComponent, CachedParamComponent);

FormBasedComponent::FormBasedComponent (const Tyx::String& name, const Tyx::String& title, Tyx::int32 cacheSize)
: CachedParamComponent (name, title, cacheSize),
  formName (name)
{
}

void FormBasedComponent::setFormNames (const Tyx::CString& newFormName, const Tyx::CString& newAlternateFormName)
{
    formName = newFormName;
    alternateFormName = newAlternateFormName;
}

Tyx::IView* FormBasedComponent::createFormView ()
{
    Tyx::ITheme* theme = getTheme ();
    // Without a theme there is no view, and the caller gets null.
    if (!theme)
        return nullptr;
    auto* controller = static_cast<Tyx::IController*> (this);
    Tyx::IView* view = theme->createView (formName.str (), controller, 0);
    // The alternate form is tried only when the first gave nothing and the alternate has a name.
    if (!view && !alternateFormName.isEmpty ())
        view = theme->createView (alternateFormName.str (), controller, 0);
    return view;
}

} // namespace Veltaron

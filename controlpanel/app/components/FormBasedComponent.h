#pragma once

#include "controlpanel/app/components/CachedParamComponent.h"

#include "tyx/strings/CString.h"

namespace Veltaron {

/// A component whose main view is made from a form of the theme: its form name (the component's name at
/// first), else its alternate form name.
class FormBasedComponent : public CachedParamComponent
{
    TYX_DECLARE_CLASS (FormBasedComponent, CachedParamComponent)

public:
    explicit FormBasedComponent (const Tyx::String& name = Tyx::String (), const Tyx::String& title = Tyx::String (),
                                 Tyx::int32 cacheSize = 0);

    void setFormNames (const Tyx::CString& formName, const Tyx::CString& alternateFormName);
    const Tyx::MutableCString& getFormName () const { return formName; }               ///< the first form tried
    const Tyx::MutableCString& getAlternateFormName () const { return alternateFormName; }  ///< the second

    /// A new view from the form, else from the alternate form, with this component as controller; or null.
    virtual Tyx::IView* createFormView ();

protected:
    Tyx::MutableCString formName;
    Tyx::MutableCString alternateFormName;
};

} // namespace Veltaron

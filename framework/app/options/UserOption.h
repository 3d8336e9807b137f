#pragma once

#include "app/components/Component.h"
#include "core/containers/ObjectArray.h"
#include "tyx/app/options/IUserOption.h"

namespace Tyx {

/// A setting shown on an option page: it holds a parameter and knows whether its value was changed since it was
/// last applied.
class UserOptionElement : public Object
{
public:
    virtual void revert () = 0;              ///< the parameter back to the applied value
    virtual bool isModified () = 0;          ///< the parameter differs from the applied value
    virtual bool apply () = 0;               ///< the parameter's value becomes the applied one
    virtual IParameter* getParameter () = 0; ///< borrowed; null when it holds none
};

/// One page of the options dialog: a component shown by a theme form, with elements that are applied, reverted
/// and asked whether they were modified.
class UserOption : public Component, public IUserOption
{
    TYX_DECLARE_CLASS (UserOption, Component)

public:
    explicit UserOption (const String& name = String (), const String& title = String ());
    ~UserOption () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Component::retain (); }
    uint32 release () override { return Component::release (); }

    // IUserOption
    const String& getName () override { return Component::getName (); }
    const String& getTitle () override { return title; } ///< without falling back to the name
    IImage* getIcon () override;                         ///< "OptionIcon:" + name from the theme
    bool isModified () override;
    bool apply () override;
    void revert () override;
    void onClose () override {}

    // IObserver
    void notify (ISubject* subject, IMessage& message) override; ///< a parameter's "changed" is the page's

    // IViewFactory
    IView* createView (const CString& name, const Variant& data, const Rect& bounds) override; ///< "Options"

    /// Appends the element (taking over the caller's reference); its parameter joins the page's parameters as a
    /// shared entry and is observed.
    void addElement (UserOptionElement* element);
    void setFormName (const CString& name) { formName = name; } ///< the theme form that shows the page
    const CString& getFormName () const { return formName; }
    void setModified (bool state) { modified = state; } ///< a change the elements do not show

protected:
    MutableCString formName;
    bool modified = false;
    ObjectArray elements {10};
    std::vector<ISubject*> observed; ///< the element parameters this page listens to; not retained
};

} // namespace Tyx

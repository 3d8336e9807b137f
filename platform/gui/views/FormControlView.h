#pragma once

#include "views/View.h"
#include "tyx/gui/IFormControl.h"

namespace Tyx::Gui {

/// A control of a form: its control class and the parameter its name was bound to.
class FormControlView : public View, public IFormControl
{
public:
    /// Binds the control; the parameter is borrowed from the form's controller, which owns it.
    void bind (const String& controlClass, const String& parameterName, IParameter* parameter);

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return View::retain (); }
    uint32 release () override { return View::release (); }

    // IFormControl
    void getControlClass (String& name) override { name = controlClass; }
    void getParameterName (String& name) override { name = parameterName; }
    IParameter* getParameter () override { return parameter; }

private:
    String controlClass;
    String parameterName;
    IParameter* parameter = nullptr;
};

} // namespace Tyx::Gui

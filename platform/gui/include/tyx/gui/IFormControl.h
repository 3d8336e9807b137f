#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IParameter;
class String;

/// A control view a form made (class kFormControlViewClass): its control class and the parameter its name
/// was bound to.
class IFormControl : public IUnknown
{
public:
    virtual void getControlClass (String& name) = 0;    ///< the form's class of the control ("fader", "button" ...)
    virtual void getParameterName (String& name) = 0;   ///< the name the form gave; empty for an unbound control
    /// The parameter the controller found under that name (borrowed: the controller owns it), or null.
    virtual IParameter* getParameter () = 0;

    static constexpr UIDBytes iid = uidFromText ("{4417a01a-7ea1-4a9d-a6de-fd411babbbca}");
};

} // namespace Tyx

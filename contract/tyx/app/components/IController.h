#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class CString;
class IParameter;

/// The parameters of a component as views see them: the GUI module binds each control of a form to the
/// parameter its controller finds under the control's name.
class IController : public IUnknown
{
public:
    virtual int32 countParameters () = 0;                           ///< the plain parameters
    virtual IParameter* getParameterAt (int32 index) = 0;           ///< borrowed; null outside the list
    virtual IParameter* findParameter (const CString& name) = 0;    ///< borrowed; null when there is none
    virtual IUnknown* getObject (const CString& name) = 0;          ///< a named sub-object (borrowed) or null

    static constexpr UIDBytes iid = uidFromText ("{46EE5C3A-6A49-4EBC-A074-4FC4C592EED9}");
};

} // namespace Tyx

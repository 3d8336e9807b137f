#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IParameter;

/// The controller of parameters (the component that owns them): told of changes and of edit gestures.
class IParamObserver : public IUnknown
{
public:
    /// The parameter's value changed (or is about to, with state bit 0x2), on the thread that set it (the GUI
    /// thread). The answer says whether the controller acted on it: kResultTrue when it did, kResultFalse when it
    /// let the change pass (the component base does); no caller decides anything on it.
    virtual tresult paramChanged (IParameter* parameter) = 0;
    /// A control begins (true) or ends (false) an edit gesture on the parameter.
    virtual void paramEdit (IParameter* parameter, bool begin) = 0;

    static constexpr UIDBytes iid = uidFromText ("{31971683-812b-4ece-91ec-79fbbd1ceaf0}");
};

} // namespace Tyx

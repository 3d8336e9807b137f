#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class CString;

/// A parameter that runs a command (category and name) when it is switched on, then falls back to off.
class ICommandParameter : public IUnknown
{
public:
    virtual const CString& getCategory () = 0;
    virtual const CString& getCommandName () = 0;
    virtual void setCommand (const CString& category, const CString& name) = 0;
    virtual bool updateEnabled () = 0;         ///< enabled as the command would be handled; answers that

    static constexpr UIDBytes iid = uidFromText ("{a99cc915-729d-4ed8-a8a2-549a6d309a13}");
};

} // namespace Tyx

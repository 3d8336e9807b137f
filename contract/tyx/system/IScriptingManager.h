#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class String;

/// The script hosts of the system module. The program only asks it to clean up when an accepted quit proceeds.
class IScriptingManager : public IUnknown
{
public:
    /// Lets the script hosts give back what scripts of the context (empty: every context) still hold; mode 1
    /// is the program's end.
    virtual void cleanup (const String& context, int32 mode) = 0;
    /// The clean-up calls so far (for inspection).
    virtual int32 countCleanups () = 0;

    static constexpr UIDBytes iid = uidFromText ("{5d9b2e71-0c4a-4f38-b6e2-8a1f3c7d94e0}");
};

} // namespace Tyx

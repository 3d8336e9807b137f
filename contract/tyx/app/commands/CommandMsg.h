#pragma once

#include "tyx/strings/CString.h"

namespace Tyx {

class IUnknown;

/// The command record that the command table hands to command handlers.
struct CommandMsg
{
    /// Bits of flags.
    enum Flags : int32
    {
        kCheckOnly = 1 << 0     ///< only answer whether the command would be handled; perform nothing
    };

    CString category;               ///< "File", "Edit", "Application" ...
    CString name;                   ///< the command within its category ("Quit")
    IUnknown* invoker = nullptr;    ///< what sent it (a menu item, a button); not retained
    int32 flags = 0;                ///< kCheckOnly

    bool isCheckOnly () const { return (flags & kCheckOnly) != 0; }     ///< the sender only asks
};

} // namespace Tyx

#pragma once

#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"

namespace Tyx {

/// What the command table keeps of a command.
struct CommandDescription
{
    /// Bits of flags the command table reads; the others are kept as they come.
    enum Flags : int32
    {
        kNoRegistry = 1 << 2        ///< the program answers the command but never registers it
    };

    MutableCString category;    ///< "File"
    MutableCString name;        ///< "Quit"
    String categoryTitle;       ///< translated
    String nameTitle;           ///< translated
    int32 flags = 0;
};

} // namespace Tyx

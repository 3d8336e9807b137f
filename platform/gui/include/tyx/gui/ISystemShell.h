#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IUrl;
class String;

/// Opens documents and reveals files with the system's programs. Headless: the URL is logged and recorded;
/// no program is started.
class ISystemShell : public IUnknown
{
public:
    /// Flags of openUrl.
    enum OpenFlags : int32
    {
        kReveal = 1 << 0            ///< show the file in its folder instead of opening it
    };

    virtual bool openUrl (const IUrl& url, int32 flags) = 0;   ///< true: taken

    // The headless record
    virtual int32 countOpened () = 0;
    virtual bool getOpened (int32 index, String& url, int32& flags) = 0;   ///< false outside 0..count-1

    static constexpr UIDBytes iid = uidFromText ("{d3b1bf7a-d0ff-4caa-b2a0-b1e296460c44}");
};

} // namespace Tyx

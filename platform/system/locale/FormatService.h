#pragma once

#include "tyx/system/IFormatService.h"

namespace Tyx {

/// The locale's display texts. The texts are English whatever the language; the process locale is never read,
/// so "1.5 KB" stays "1.5 KB" under a locale whose decimal mark is ",".
class FormatService : public Unknown, public IFormatService
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IFormatService
    tresult formatDate (String& text, const DateTime& value, int32 flags) override;
    tresult formatTime (String& text, const DateTime& value, int32 flags) override;
    tresult formatRelativeTime (String& text, const DateTime& value, int32 flags) override;
    tresult formatDuration (String& text, double seconds, int32 flags) override;
    tresult formatByteSize (String& text, double bytes, int32 flags) override;
};

} // namespace Tyx

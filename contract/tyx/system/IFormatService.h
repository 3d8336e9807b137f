#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/strings/String.h"
#include "tyx/system/DateTime.h"

namespace Tyx {

/// Display texts of dates, times, durations and byte sizes. Every operation replaces the text. Numbers are
/// written with ASCII digits and "." whatever the process locale is. A value that has no text (a duration or
/// size that is not a finite number, or one beyond 64-bit range) gives the empty text and kInvalidArgument.
class IFormatService : public IUnknown
{
public:
    /// Flags of formatDate.
    enum DateFlags : int32
    {
        kLongDate = 1       ///< the month by name: "7 March 2009" instead of "2009-03-07"
    };

    /// The value's date: "2009-03-07", or with kLongDate "7 March 2009" (numbers only for a month outside 1..12).
    virtual tresult formatDate (String& text, const DateTime& value, int32 flags) = 0;
    /// The value's time of day from its hour, minute and second: "08:05:09". No flags yet (0).
    virtual tresult formatTime (String& text, const DateTime& value, int32 flags) = 0;
    /// The value (local time) against the local clock: "just now", "5 minutes ago", "yesterday", "in 2 hours",
    /// "3 days ago", or its date beyond a week. No flags yet (0).
    virtual tresult formatRelativeTime (String& text, const DateTime& value, int32 flags) = 0;
    /// A duration in seconds, rounded to whole seconds: "0:05", "12:34", "1:02:03", "-0:30". No flags yet (0).
    virtual tresult formatDuration (String& text, double seconds, int32 flags) = 0;
    /// A byte count in decimal units: "1 byte", "999 bytes", "1.0 KB", "1.5 MB", up to "EB". No flags yet (0).
    virtual tresult formatByteSize (String& text, double bytes, int32 flags) = 0;

    static constexpr UIDBytes iid = uidFromText ("{fe037d1a-9e73-4a98-985c-9a9122bf0ca0}");
};

} // namespace Tyx

#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/strings/String.h"

namespace Tyx {

/// Log levels, least important first.
enum LogLevel : int32
{
    kLogDebug = 0,
    kLogInfo = 1,
    kLogWarning = 2,
    kLogError = 3
};

/// The program's diagnostic log: one line per entry on the standard error stream, prefixed with the level.
class ILogger : public IUnknown
{
public:
    /// Writes one entry; line ends inside the text are kept, one is added at the end.
    virtual tresult log (int32 level, const String& text) = 0;
    /// The same for a UTF-8 text (null is empty).
    virtual tresult logCString (int32 level, const char* text) = 0;
    /// Entries below this level are dropped (kLogInfo at start, or TYX_LOG_LEVEL 0..3 from the environment).
    virtual void setLevel (int32 level) = 0;
    virtual int32 getLevel () = 0;

    static constexpr UIDBytes iid = uidFromText ("{c1d84e26-9a70-4f5b-8e31-6b2f0d97a4e8}");
};

} // namespace Tyx

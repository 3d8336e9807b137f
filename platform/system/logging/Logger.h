#pragma once

#include "tyx/system/ILogger.h"

#include <atomic>
#include <mutex>

namespace Tyx {

/// The log on the standard error stream: whole lines, written under one lock so threads do not interleave.
class Logger : public Unknown, public ILogger
{
public:
    Logger ();

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // ILogger
    tresult log (int32 level, const String& text) override;
    tresult logCString (int32 level, const char* text) override;
    void setLevel (int32 newLevel) override { level.store (newLevel); }
    int32 getLevel () override { return level.load (); }

private:
    std::atomic<int32> level {kLogInfo};
    std::mutex lock;
};

} // namespace Tyx

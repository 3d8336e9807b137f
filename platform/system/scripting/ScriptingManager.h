#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/system/IScriptingManager.h"

#include <atomic>

namespace Tyx {

/// No script host runs in this module: the clean-up has nothing to give back and is only counted.
class ScriptingManager : public Unknown, public IScriptingManager
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IScriptingManager
    void cleanup (const String& context, int32 mode) override;
    int32 countCleanups () override { return cleanups.load (); }

private:
    std::atomic<int32> cleanups {0};
};

} // namespace Tyx

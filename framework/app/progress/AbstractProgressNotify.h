#pragma once

#include "tyx/system/IProgressNotify.h"

namespace Tyx {

/// IProgressNotify with do-nothing answers, so a receiver overrides only what it needs; no sub-progress, never
/// canceled.
class AbstractProgressNotify : public IProgressNotify
{
public:
    // IProgressNotify
    void setTitle (const String&) override {}
    void setCancelEnabled (bool) override {}
    void beginProgress () override {}
    void endProgress () override {}
    IProgressNotify* createSubProgress () override { return nullptr; }
    void setProgressText (const String&) override {}
    void updateProgress (const ProgressState&) override {}
    bool isCanceled () override { return false; }
};

} // namespace Tyx

#pragma once

#include "app/progress/AbstractProgressNotify.h"
#include "tyx/base/Unknown.h"

namespace Tyx {

/// Passes a part of the progress notifications on to a target: begin, end, text, state and the cancel question
/// reach it unchanged; title and cancel button stay the target owner's business, and no sub-progress is made.
class ProgressProxy : public Unknown, public AbstractProgressNotify
{
public:
    /// The interface a proxy asks its target for instead of answering it itself.
    static constexpr UIDBytes kTargetInterface = uidFromText ("{ddc015d0-1776-4725-8201-890cd85565cc}");

    /// Takes over the caller's reference to the target (null is allowed: everything is then dropped).
    explicit ProgressProxy (AutoPtr<IProgressNotify> target);

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IProgressNotify
    void beginProgress () override;
    void endProgress () override;
    void setProgressText (const String& text) override;
    void updateProgress (const ProgressState& state) override;
    bool isCanceled () override;

    IProgressNotify* getTarget () const { return target.get (); } ///< borrowed

protected:
    AutoPtr<IProgressNotify> target;
};

} // namespace Tyx

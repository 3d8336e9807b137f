#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/gui/IProgressRecorder.h"
#include "tyx/system/IProgressNotify.h"

namespace Tyx::Gui {

/// The headless progress dialog: while it runs, a progress line on the standard error stream when that is a
/// terminal (rewritten in place with a carriage return), nothing otherwise; what it was told is kept for tests.
/// A sub-progress is a dialog of its own that shares the parent's cancel state.
class ProgressDialog : public Unknown, public IProgressNotify, public IProgressRecorder
{
public:
    ProgressDialog ();
    ~ProgressDialog () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IProgressNotify
    void setTitle (const String& text) override { title = text; }
    void setCancelEnabled (bool state) override { cancelEnabled = state; }
    void beginProgress () override;
    void endProgress () override;
    IProgressNotify* createSubProgress () override;
    void setProgressText (const String& text) override;
    void updateProgress (const ProgressState& state) override;
    bool isCanceled () override;

    // IProgressRecorder
    void getTitle (String& text) override { text = title; }
    void getText (String& text) override { text = progressText; }
    double getValue () override { return value; }
    int32 getFlags () override { return flags; }
    int32 countUpdates () override { return updates; }
    int32 countBegins () override { return begins; }
    int32 countEnds () override { return ends; }
    int32 countSubProgresses () override { return subProgresses; }
    void setCanceled (bool state) override { canceled = state; }

private:
    String title;
    String progressText;
    double value = 0.;
    int32 flags = 0;
    bool cancelEnabled = true;
    bool canceled = false;
    bool onTerminal = false;
    bool lineShown = false;
    int32 updates = 0;
    int32 begins = 0;
    int32 ends = 0;
    int32 subProgresses = 0;
    AutoPtr<ProgressDialog> parent; ///< the dialog this one is a part of, or null

    void showLine ();
};

} // namespace Tyx::Gui

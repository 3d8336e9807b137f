#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/gui/IProgressDialog.h"
#include "tyx/gui/IProgressRecorder.h"
#include "tyx/system/IProgressNotify.h"

#include <vector>

namespace Tyx::Gui {

/// The headless progress dialog: while it runs, a progress line on the standard error stream when that is a
/// terminal (rewritten in place with a carriage return), nothing otherwise; what it was told is kept for tests.
/// A sub-progress is a dialog of its own that shares the parent's cancel state.
class ProgressDialog : public Unknown, public IProgressNotify, public IProgressDialog, public IProgressRecorder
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

    // IProgressDialog
    void setMode (int32 newMode, int32) override { mode = newMode; }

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
    int32 getMode () override { return mode; }
    int32 countTexts () override { return static_cast<int32> (texts.size ()); }
    void getTextAt (int32 index, String& text) override;
    void setCanceledFromQuery (int32 n) override { cancelFromQuery = n > 0 ? queries + n : 0; }
    int32 countCancelQueries () override { return queries; }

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
    int32 mode = 0;
    int32 queries = 0;
    int32 cancelFromQuery = 0;      ///< the query (counted from the start) from which on it answers true; 0 never
    std::vector<String> texts;      ///< every progress text, the sub-progresses' in the outermost dialog
    AutoPtr<ProgressDialog> parent; ///< the dialog this one is a part of, or null

    void showLine ();
};

} // namespace Tyx::Gui

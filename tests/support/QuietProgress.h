#pragma once

// Progress receivers for tests: one that shows nothing and never cancels, a base for those that count or cancel,
// and one that cancels the whole run when a given text is shown.

#include "tyx/base/Unknown.h"
#include "tyx/strings/String.h"
#include "tyx/system/IProgressNotify.h"

namespace Tyx::Testing {

/// A progress that shows nothing, makes no sub-progress and is never canceled.
class QuietProgress : public Unknown, public IProgressNotify
{
public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (object && answerInterface<IProgressNotify> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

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

/// Cancels the run, its own and all its sub-progresses, when one of them shows the text.
class CancelOnText : public QuietProgress
{
public:
    explicit CancelOnText (const char* text, CancelOnText* parent = nullptr) : text (text), parent (parent) {}

    IProgressNotify* createSubProgress () override { return new CancelOnText (text, this); }
    void setProgressText (const String& shown) override
    {
        if (shown == text)
            root ().canceled = true;
    }
    bool isCanceled () override { return root ().canceled; }

private:
    const char* text;
    CancelOnText* parent;       ///< outlives its sub-progresses: the batch ends them first
    bool canceled = false;

    CancelOnText& root () { return parent ? parent->root () : *this; }
};

} // namespace Tyx::Testing

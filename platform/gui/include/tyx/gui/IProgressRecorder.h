#pragma once

#include "tyx/base/IUnknown.h"
#include "tyx/strings/String.h"

namespace Tyx {

/// What the headless progress dialog ("Tyx:ProgressDialog") was told, for inspection; a test may cancel it.
class IProgressRecorder : public IUnknown
{
public:
    virtual void getTitle (String& title) = 0;
    virtual void getText (String& text) = 0;            ///< the last progress text
    virtual double getValue () = 0;                     ///< the last value (unchanged by a state without value)
    virtual int32 countUpdates () = 0;
    virtual int32 countBegins () = 0;
    virtual int32 countEnds () = 0;
    virtual int32 countSubProgresses () = 0;            ///< sub-progresses made so far
    virtual void setCanceled (bool state) = 0;          ///< what isCanceled answers from now on
    virtual int32 getFlags () = 0;                      ///< the flags of the last progress state
    virtual int32 getMode () = 0;                       ///< the mode last set through IProgressDialog (0: none)
    virtual int32 countTexts () = 0;                    ///< progress texts so far, its sub-progresses' included
    virtual void getTextAt (int32 index, String& text) = 0;   ///< one of them in order; empty outside
    /// isCanceled answers true from its n-th query on (1: the next), the sub-progresses' queries counted here.
    virtual void setCanceledFromQuery (int32 n) = 0;
    virtual int32 countCancelQueries () = 0;            ///< isCanceled queries so far

    static constexpr UIDBytes iid = uidFromText ("{8e4d1a76-c3b2-4f09-95a7-2d6b0e8f1c53}");
};

} // namespace Tyx

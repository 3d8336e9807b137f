#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class String;

/// How far a long operation has come.
struct ProgressState
{
    enum Flags : int32
    {
        kNoValue = 1 << 0      ///< the amount of work done is not known; value means nothing
    };

    double value = 0.;          ///< 0..1
    int32 flags = 0;
};

/// Receives the progress of a long operation (a file copy, a scan); the GUI module's progress dialog is one.
/// Operations that take one ask isCanceled between steps and stop when it answers true.
class IProgressNotify : public IUnknown
{
public:
    virtual void setTitle (const String& title) = 0;
    virtual void setCancelEnabled (bool state) = 0;
    virtual void beginProgress () = 0;
    virtual void endProgress () = 0;
    virtual IProgressNotify* createSubProgress () = 0;             ///< a new notifier for a part of the work, or null
    virtual void setProgressText (const String& text) = 0;
    virtual void updateProgress (const ProgressState& state) = 0;
    virtual bool isCanceled () = 0;                                 ///< the user asked to stop

    static constexpr UIDBytes iid = uidFromText ("{9FB64AD1-6465-4A59-AD63-694946D9A704}");
};

} // namespace Tyx

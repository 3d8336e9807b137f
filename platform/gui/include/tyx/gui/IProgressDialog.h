#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

/// The progress dialog's second face ("Tyx:ProgressDialog"): how it shows the work before it begins.
class IProgressDialog : public IUnknown
{
public:
    /// The display mode, given twice by callers (as the caller's own mode and as the dialog's): 1 one bar for
    /// one operation, 2 a batch of several. The dialog keeps the first.
    virtual void setMode (int32 mode, int32 dialogMode) = 0;

    static constexpr UIDBytes iid = uidFromText ("{3c71e0a4-58d2-4b9e-a6f3-07e2c5d94b18}");
};

} // namespace Tyx

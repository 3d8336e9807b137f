#pragma once

#include "tyx/system/IProgressNotify.h"
#include "tyx/base/Unknown.h"

namespace Tyx {

/// Ends the progress of a held notifier, releases it and clears the holder; nothing when none is held.
void finishProgress (AutoPtr<IProgressNotify>& progress);

} // namespace Tyx

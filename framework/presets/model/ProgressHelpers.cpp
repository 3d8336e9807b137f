/*
 * Ends a held progress notifier and drops it, so one notifier serves one run.
 */
#include "presets/model/ProgressHelpers.h"

namespace Tyx {

void finishProgress (AutoPtr<IProgressNotify>& progress)
{
    if (!progress)
        return;
    progress->endProgress ();
    progress = nullptr;
}

} // namespace Tyx

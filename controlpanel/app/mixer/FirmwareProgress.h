#pragma once

#include "tyx/base/Types.h"

namespace Tyx {
class IProgressNotify;
}

namespace Veltaron {

/// The process-wide progress of the one firmware update that can run: the progress dialog and the fraction
/// shown. The plug-in may report from any thread; only the GUI thread (the one that began the update) touches
/// the dialog. Another thread's report is kept under a lock and shown at the progress timer's tick or when the
/// upgrade returns.
class FirmwareProgress
{
public:
    /// Starts an update on the calling (GUI) thread with the dialog (retained until end; null: none).
    static void begin (Tyx::IProgressNotify* dialog);
    /// Forgets the dialog and anything not yet shown.
    static void end ();
    /// The function handed to the plug-in: a text (or null), milliseconds for the calling thread to sleep, and
    /// the fraction (exactly 0 shows 0, 1 or more shows 1, between shows itself, negative or not a number keeps
    /// the shown one; 0 and above 1 set the state value 2).
    static void callback (const char* text, Tyx::int32 sleepMilliseconds, double fraction);
    /// On the GUI thread: shows what another thread reported since the last time.
    static void applyPending ();
    /// The fraction shown.
    static double getFraction ();
    /// The dialog of the running update (GUI thread), or null.
    static Tyx::IProgressNotify* getDialog ();

    /// Sleeps the calling thread on the clock in use (Tyx::Clock::get); nothing for 0 or less.
    static void sleep (Tyx::int32 milliseconds);

    static constexpr Tyx::int32 kFullState = 2;     ///< the state value of a bar that shows its end
};

} // namespace Veltaron

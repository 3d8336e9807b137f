/*
 * Keeps the running firmware update's state in one process-wide record guarded by a mutex. begin
 * records the dialog and the GUI thread, callback clamps and stores each report, and end forgets
 * both. Reports made on the GUI thread show at once. Reports from other threads wait in the
 * pending slot until applyPending runs on the GUI thread. show always runs outside the lock.
 */
#include "controlpanel/app/mixer/FirmwareProgress.h"

#include "core/kernel/GuiThread.h"
#include "core/time/Clock.h"

#include "tyx/base/Unknown.h"
#include "tyx/strings/String.h"
#include "tyx/system/IProgressNotify.h"

#include <cmath>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace Veltaron {

namespace {

// Only the latest report from another thread survives, but a report without text keeps an earlier
// pending text.
struct Pending
{
    std::optional<std::string> text;
    bool update = false;
    Tyx::int32 state = 0;
};

struct State
{
    std::mutex lock;
    Tyx::AutoPtr<Tyx::IProgressNotify> dialog;   ///< touched on the GUI thread only
    std::thread::id guiThread;
    double fraction = 0;                          ///< under the lock
    Pending pending;                              ///< under the lock
};

State& state ()
{
    static State theState;
    return theState;
}

/// Shows a report on the GUI thread.
void show (Tyx::IProgressNotify& dialog, const std::optional<std::string>& text, double fraction, Tyx::int32 flags)
{
    if (text)
        dialog.setProgressText (Tyx::String (text->c_str ()));
    Tyx::ProgressState progress;
    progress.value = fraction;
    progress.flags = flags;
    dialog.updateProgress (progress);
}

} // namespace

void FirmwareProgress::begin (Tyx::IProgressNotify* dialog)
{
    TYX_ASSERT_GUI_THREAD ();
    State& s = state ();
    std::lock_guard<std::mutex> guard (s.lock);
    s.dialog.share (dialog);
    s.guiThread = std::this_thread::get_id ();
    s.fraction = 0;
    s.pending = Pending ();
}

void FirmwareProgress::end ()
{
    State& s = state ();
    Tyx::AutoPtr<Tyx::IProgressNotify> dialog;
    {
        std::lock_guard<std::mutex> guard (s.lock);
        // The reference moves to a local, so the dialog's last release happens after the lock is
        // given up.
        dialog = s.dialog;
        s.dialog = nullptr;
        s.pending = Pending ();
    }
}

double FirmwareProgress::getFraction ()
{
    State& s = state ();
    std::lock_guard<std::mutex> guard (s.lock);
    return s.fraction;
}

Tyx::IProgressNotify* FirmwareProgress::getDialog ()
{
    State& s = state ();
    std::lock_guard<std::mutex> guard (s.lock);
    return s.dialog;
}

void FirmwareProgress::callback (const char* text, Tyx::int32 sleepMilliseconds, double fraction)
{
    State& s = state ();
    Tyx::AutoPtr<Tyx::IProgressNotify> dialog;
    double shown = 0;
    // Flags come from the raw fraction. For example, 0.5 gives 0, 0 or 1.5 give kFullState, and
    // exactly 1.0 gives 0 even though it shows a full bar.
    const Tyx::int32 flags = fraction == 0 || fraction > 1 ? kFullState : 0;
    {
        std::lock_guard<std::mutex> guard (s.lock);
        // Without a dialog the report is dropped and only the sleep remains.
        if (s.dialog)
        {
            // A negative or NaN fraction fails every test and keeps the stored value.
            if (fraction == 0)
                s.fraction = 0;
            else if (fraction >= 1)
                s.fraction = 1;
            else if (fraction > 0)
                s.fraction = fraction;
            shown = s.fraction;
            if (std::this_thread::get_id () == s.guiThread)
                dialog = s.dialog;
            else
            {
                if (text)
                    s.pending.text = std::string (text);
                s.pending.update = true;
                s.pending.state = flags;
            }
        }
    }
    if (dialog)
    {
        // Older pending reports from other threads show first, so they cannot overwrite this newer
        // one.
        applyPending ();
        show (*dialog, text ? std::optional<std::string> (text) : std::nullopt, shown, flags);
    }
    sleep (sleepMilliseconds);
}

void FirmwareProgress::applyPending ()
{
    TYX_ASSERT_GUI_THREAD ();
    State& s = state ();
    Tyx::AutoPtr<Tyx::IProgressNotify> dialog;
    Pending pending;
    double shown = 0;
    {
        std::lock_guard<std::mutex> guard (s.lock);
        if (!s.dialog || std::this_thread::get_id () != s.guiThread || !s.pending.update)
            return;
        dialog = s.dialog;
        pending = s.pending;
        s.pending = Pending ();
        shown = s.fraction;
    }
    // The fraction shown is the current one, not the one from the time of the report.
    show (*dialog, pending.text, shown, pending.state);
}

void FirmwareProgress::sleep (Tyx::int32 milliseconds)
{
    Tyx::Clock::get ().sleepFor (milliseconds);
}

} // namespace Veltaron

// The program's entry point.

#include "controlpanel/app/ProgramEntry.h"
#include "controlpanel/app/SignalWatcher.h"

#include "app/application/ArgumentList.h"

#include <sys/resource.h>

namespace {

/// The program's bundle reference: an address inside the program stands for the program.
char programBundle;

void raiseOpenFileLimit ()
{
    // As many files as the system allows: presets, packages and the data store stay open side by side.
    rlimit limit {};
    if (getrlimit (RLIMIT_NOFILE, &limit) != 0)
        return;
    limit.rlim_cur = RLIM_INFINITY;
    limit.rlim_max = RLIM_INFINITY;
    if (setrlimit (RLIMIT_NOFILE, &limit) != 0)
    {
        // An unprivileged process may not go past the hard limit: take the hard limit instead.
        getrlimit (RLIMIT_NOFILE, &limit);
        limit.rlim_cur = limit.rlim_max;
        setrlimit (RLIMIT_NOFILE, &limit);
    }
}

/// The quit signals are blocked before anything else of the process runs, even before the libraries' and the
/// program's static initialisers (which take a while, far longer in the sanitizer build): a signal that comes
/// early waits for the watcher instead of ending the process unsaved.
void blockQuitSignalsEarly (int, char**, char**)
{
    Veltaron::SignalWatcher::blockSignals ();
}

__attribute__ ((section (".preinit_array"), used)) void (*const preInitialisers[]) (int, char**, char**) = {
    &blockQuitSignalsEarly};

} // namespace

int main (int argc, char* argv[])
{
    // Before any thread starts, so every thread inherits the mask and only the watcher takes the signals (the
    // pre-initialiser did it already; this keeps main right on its own).
    Veltaron::SignalWatcher::blockSignals ();
    Veltaron::SignalWatcher::instance ().start ();
    raiseOpenFileLimit ();

    Veltaron::callModuleEntries (1);
    int result = 0;
    {
        Tyx::ArgumentList arguments (argc, argv);
        result = Veltaron::runApplication (&programBundle, arguments);
    }
    Veltaron::SignalWatcher::instance ().stop ();
    Veltaron::callModuleEntries (2);
    return result;
}

// The program's entry point.

#include "controlpanel/app/ProgramEntry.h"
#include "controlpanel/app/SignalWatcher.h"

#include "app/application/ArgumentList.h"

#include <sys/resource.h>

#include <iterator>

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

} // namespace

int main (int argc, char* argv[])
{
    // Before any thread starts, so every thread inherits the mask and only the watcher takes the signals.
    Veltaron::SignalWatcher::blockSignals ();
    Veltaron::SignalWatcher::instance ().start ();
    raiseOpenFileLimit ();

    for (const char* module : Veltaron::kFrameworkModules)
        Veltaron::callModuleEntry (Veltaron::getBundleIdentifier (module), 1);
    int result = 0;
    {
        Tyx::ArgumentList arguments (argc, argv);
        result = Veltaron::runApplication (&programBundle, arguments);
    }
    Veltaron::SignalWatcher::instance ().stop ();
    for (auto module = std::rbegin (Veltaron::kFrameworkModules); module != std::rend (Veltaron::kFrameworkModules); ++module)
        Veltaron::callModuleEntry (Veltaron::getBundleIdentifier (*module), 2);
    return result;
}

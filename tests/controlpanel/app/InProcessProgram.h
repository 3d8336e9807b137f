#pragma once

#include "controlpanel/app/ProgramEntry.h"
#include "controlpanel/app/SignalWatcher.h"

#include "app/application/ArgumentList.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace Veltaron::Testing {

/// Runs the program in this process as its main does (the caller has blocked the signals and started the
/// watcher); the program's exit code.
inline int runProgramInProcess ()
{
    static char bundle;
    const char* argv[] = {"OXcontrolpanel"};
    Tyx::ArgumentList arguments (1, const_cast<char**> (argv));
    return runApplication (&bundle, arguments);
}

/// Ends the child that ran the program: one line per failure on stderr, "<label>: passed" without any, then
/// `_exit`, so that the kernel's shut-down never runs a second time in the child.
[[noreturn]] inline void leaveInProcessRun (const char* label, const std::vector<std::string>& failures)
{
    SignalWatcher::instance ().stop ();
    std::fflush (stdout);
    for (const std::string& failure : failures)
        std::fprintf (stderr, "%s: %s\n", label, failure.c_str ());
    if (failures.empty ())
        std::fprintf (stderr, "%s: passed\n", label);
    std::fflush (stderr);
    _exit (failures.empty () ? 0 : 1);
}

/// The failures of a run that produced one failure text (empty when none) and an exit code.
inline std::vector<std::string> runFailuresOf (const std::string& failure, int result)
{
    std::vector<std::string> failures;
    if (!failure.empty ())
        failures.push_back (failure);
    if (result != 0)
        failures.push_back ("the program ended with " + std::to_string (result));
    return failures;
}

} // namespace Veltaron::Testing

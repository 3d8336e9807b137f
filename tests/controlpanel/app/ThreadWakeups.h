#pragma once

// How often a thread of this process went to sleep of its own accord: a thread that waits on its events alone
// stays at the count it had, one that polls with a timeout climbs.

#include <filesystem>
#include <fstream>
#include <string>

namespace Veltaron::Testing {

/// The voluntary context switches so far of this process's thread of the name (cut to the 15 characters the
/// system keeps), or -1 when there is none.
inline long threadWakeups (const std::string& name)
{
    for (const auto& task : std::filesystem::directory_iterator ("/proc/self/task"))
    {
        std::ifstream comm (task.path () / "comm");
        std::string found;
        if (!std::getline (comm, found) || found != name.substr (0, 15))
            continue;
        std::ifstream status (task.path () / "status");
        for (std::string line; std::getline (status, line);)
            if (line.rfind ("voluntary_ctxt_switches:", 0) == 0)
                return std::stol (line.substr (line.find (':') + 1));
    }
    return -1;
}

} // namespace Veltaron::Testing

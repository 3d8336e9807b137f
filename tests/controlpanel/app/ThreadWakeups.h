#pragma once

// How often a thread of this process went to sleep of its own accord: a thread that waits on its events alone
// stays at the count it had, one that polls with a timeout climbs. And how much processor time a thread used: one
// that spins while the system refuses it something (it never sleeps, so its wake-ups stay put) shows there.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace Veltaron::Testing {

/// The folder under /proc/self/task of this process's thread of the name (cut to the 15 characters the system
/// keeps), or an empty path when there is none.
inline std::filesystem::path threadTaskFolder (const std::string& name)
{
    for (const auto& task : std::filesystem::directory_iterator ("/proc/self/task"))
    {
        std::ifstream comm (task.path () / "comm");
        std::string found;
        if (std::getline (comm, found) && found == name.substr (0, 15))
            return task.path ();
    }
    return {};
}

/// The voluntary context switches so far of this process's thread of the name, or -1 when there is none.
inline long threadWakeups (const std::string& name)
{
    const std::filesystem::path task = threadTaskFolder (name);
    if (task.empty ())
        return -1;
    std::ifstream status (task / "status");
    for (std::string line; std::getline (status, line);)
        if (line.rfind ("voluntary_ctxt_switches:", 0) == 0)
            return std::stol (line.substr (line.find (':') + 1));
    return -1;
}

/// The processor time of this process's thread of the name, read through a descriptor opened once, at the
/// start: it can still be read while the process can open nothing more.
class ThreadProcessorTime
{
public:
    explicit ThreadProcessorTime (const std::string& name)
    {
        const std::filesystem::path task = threadTaskFolder (name);
        if (!task.empty ())
            descriptor = ::open ((task / "stat").c_str (), O_RDONLY | O_CLOEXEC);
    }
    ~ThreadProcessorTime ()
    {
        if (descriptor >= 0)
            ::close (descriptor);
    }
    ThreadProcessorTime (const ThreadProcessorTime&) = delete;
    ThreadProcessorTime& operator= (const ThreadProcessorTime&) = delete;

    bool isOpen () const { return descriptor >= 0; }

    /// Milliseconds of user and system time so far, to the system's clock tick; -1 when they cannot be read.
    long milliseconds () const
    {
        char text[1024];
        const ssize_t got = descriptor >= 0 ? ::pread (descriptor, text, sizeof (text) - 1, 0) : -1;
        if (got <= 0)
            return -1;
        text[got] = 0;
        // The name in parentheses may hold anything: the fields are counted from its closing parenthesis, the
        // times being the 14th and 15th field of the line.
        const char* rest = std::strrchr (text, ')');
        unsigned long user = 0;
        unsigned long system = 0;
        const char* format = " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu";
        if (!rest || std::sscanf (rest + 1, format, &user, &system) != 2)
            return -1;
        return long ((user + system) * 1000 / static_cast<unsigned long> (::sysconf (_SC_CLK_TCK)));
    }

private:
    int descriptor = -1;
};

} // namespace Veltaron::Testing

#pragma once

// Counting the system calls of a piece of work without strace: the work runs in a forked child that this process
// traces (ptrace), every system call it enters is counted by number, and the file-status calls are told apart by
// the path they look at. Linux only; where the child cannot be traced (another tracer, a forbidding policy) the
// work still runs and the counts say so.

#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace Tyx::Testing {

/// What the traced work did: system calls by number and a few groups that tests ask about.
struct SystemCalls
{
    bool traced = false;                ///< false: the child could not be traced and nothing was counted
    int exitCode = -1;                  ///< the work's answer (its exit status), -1 when it did not end normally
    std::map<long, long> byNumber;      ///< entries by system call number
    long fileStatus = 0;                ///< stat, lstat, fstat, newfstatat, statx
    long zoneStatus = 0;                ///< of those, the ones that look at a time zone's file
    long accessChecks = 0;              ///< access, faccessat, faccessat2

    long count (long number) const
    {
        auto found = byNumber.find (number);
        return found == byNumber.end () ? 0 : found->second;
    }
};

namespace SystemCallCounting {

/// A text of the child's memory, at most 255 bytes.
inline std::string readText (pid_t pid, unsigned long long address)
{
    std::string text;
    for (unsigned long long at = address; text.size () < 255; at += sizeof (long))
    {
        errno = 0;
        const long word = ptrace (PTRACE_PEEKDATA, pid, reinterpret_cast<void*> (at), nullptr);
        if (errno != 0)
            break;
        char bytes[sizeof (long)];
        std::memcpy (bytes, &word, sizeof (long));
        for (char byte : bytes)
        {
            if (byte == 0)
                return text;
            text.push_back (byte);
        }
    }
    return text;
}

/// The path argument of a file-status call, or -1 when the call takes none.
inline int pathArgument (long number)
{
    switch (number)
    {
#ifdef SYS_stat
    case SYS_stat: return 0;
#endif
#ifdef SYS_lstat
    case SYS_lstat: return 0;
#endif
#ifdef SYS_newfstatat
    case SYS_newfstatat: return 1;
#endif
#ifdef SYS_fstatat64
    case SYS_fstatat64: return 1;
#endif
#ifdef SYS_statx
    case SYS_statx: return 1;
#endif
    default: return -1;
    }
}

inline bool isFileStatus (long number)
{
#ifdef SYS_fstat
    if (number == SYS_fstat)
        return true;
#endif
    return pathArgument (number) >= 0;
}

inline bool isAccessCheck (long number)
{
#ifdef SYS_access
    if (number == SYS_access)
        return true;
#endif
#ifdef SYS_faccessat2
    if (number == SYS_faccessat2)
        return true;
#endif
    return number == SYS_faccessat;
}

/// The name of a system call that file work makes, or its number ("#n").
inline std::string nameOf (long number)
{
    static const std::map<long, const char*> names = {
        {SYS_read, "read"}, {SYS_pread64, "pread64"}, {SYS_write, "write"}, {SYS_pwrite64, "pwrite64"},
        {SYS_openat, "openat"}, {SYS_close, "close"}, {SYS_lseek, "lseek"}, {SYS_fcntl, "fcntl"},
        {SYS_faccessat, "faccessat"}, {SYS_getrandom, "getrandom"}, {SYS_brk, "brk"}, {SYS_mmap, "mmap"},
        {SYS_munmap, "munmap"}, {SYS_fdatasync, "fdatasync"}, {SYS_fsync, "fsync"}, {SYS_getdents64, "getdents64"},
        {SYS_statx, "statx"},
#ifdef SYS_newfstatat
        {SYS_newfstatat, "newfstatat"},
#endif
#ifdef SYS_fstat
        {SYS_fstat, "fstat"},
#endif
#ifdef SYS_stat
        {SYS_stat, "stat"}, {SYS_lstat, "lstat"},
#endif
#ifdef SYS_access
        {SYS_access, "access"},
#endif
    };
    auto found = names.find (number);
    return found != names.end () ? found->second : "#" + std::to_string (number);
}

} // namespace SystemCallCounting

/// Runs work in a traced child and counts its system calls; the work's answer becomes the child's exit status.
/// The child holds a copy of this process's memory: what the work changes is seen by this process only on disk.
inline SystemCalls countSystemCalls (const std::function<int ()>& work)
{
    using namespace SystemCallCounting;
    SystemCalls calls;
    const pid_t child = fork ();
    if (child < 0)
        return calls;
    if (child == 0)
    {
        // Not traced (another tracer already, or a policy): the work runs all the same, its answer shifted so that
        // the parent can tell.
        if (ptrace (PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit (100 + work ());
        raise (SIGSTOP);
        _exit (work ());
    }

    int status = 0;
    if (waitpid (child, &status, __WALL) != child)
        return calls;
    if (WIFEXITED (status))
    {
        calls.exitCode = WEXITSTATUS (status) >= 100 ? WEXITSTATUS (status) - 100 : -1;
        return calls;
    }
    ptrace (PTRACE_SETOPTIONS, child, nullptr,
            reinterpret_cast<void*> (PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACECLONE | PTRACE_O_EXITKILL));
    ptrace (PTRACE_SYSCALL, child, nullptr, nullptr);

    // The work's threads are waited for as any child: the test must have no other child of its own meanwhile.
    std::set<pid_t> running {child};
    while (!running.empty ())
    {
        const pid_t pid = waitpid (-1, &status, __WALL);
        if (pid < 0)
            break;
        if (WIFEXITED (status) || WIFSIGNALED (status))
        {
            if (pid == child)
                calls.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
            running.erase (pid);
            continue;
        }
        if (!WIFSTOPPED (status))
            continue;
        running.insert (pid);           // a thread of the work, first seen at its start
        int deliver = 0;
        const int signal = WSTOPSIG (status);
        if (signal == (SIGTRAP | 0x80))
        {
            __ptrace_syscall_info info {};
            if (ptrace (PTRACE_GET_SYSCALL_INFO, pid, reinterpret_cast<void*> (sizeof (info)), &info) > 0
                && info.op == PTRACE_SYSCALL_INFO_ENTRY)
            {
                // Counted only once a call was read: a kernel that refuses to describe calls counts nothing,
                // which must not read as a work that made none.
                calls.traced = true;
                const long number = static_cast<long> (info.entry.nr);
                calls.byNumber[number]++;
                if (isFileStatus (number))
                {
                    calls.fileStatus++;
                    const int argument = pathArgument (number);
                    const std::string path = argument >= 0 ? readText (pid, info.entry.args[argument]) : std::string ();
                    if (path.find ("localtime") != std::string::npos || path.find ("zoneinfo") != std::string::npos)
                        calls.zoneStatus++;
                }
                if (isAccessCheck (number))
                    calls.accessChecks++;
            }
        }
        else if (signal != SIGTRAP && signal != SIGSTOP)
            deliver = signal;           // the work's own signals; the tracing's stops are swallowed
        ptrace (PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*> (static_cast<long> (deliver)));
    }
    return calls;
}

} // namespace Tyx::Testing

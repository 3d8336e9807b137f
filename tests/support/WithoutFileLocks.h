#pragma once

// A file system that keeps no locks, without one: the work runs in a forked child whose flock calls all fail with
// ENOLCK (a seccomp filter, which only that child carries). Linux only.

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <functional>

namespace Tyx::Testing {

/// The child's answer when its system calls could not be filtered.
inline constexpr int kFileLocksNotFiltered = 100;

/// Runs the work in a child whose flock calls fail with ENOLCK; the work's answer (an exit status, so 0 to 99),
/// kFileLocksNotFiltered when the filter could not be set, or -1 when the child could not be made or did not end
/// normally.
inline int withoutFileLocks (const std::function<int ()>& work)
{
    const pid_t pid = ::fork ();
    if (pid < 0)
        return -1;
    if (pid == 0)
    {
        sock_filter filter[] = {
            BPF_STMT (BPF_LD | BPF_W | BPF_ABS, offsetof (seccomp_data, nr)),
            BPF_JUMP (BPF_JMP | BPF_JEQ | BPF_K, __NR_flock, 0, 1),
            BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOLCK),
            BPF_STMT (BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        sock_fprog program {static_cast<unsigned short> (sizeof (filter) / sizeof (filter[0])), filter};
        if (::prctl (PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl (PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
            ::_exit (kFileLocksNotFiltered);
        ::_exit (work ());
    }
    int status = 0;
    while (::waitpid (pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
}

} // namespace Tyx::Testing

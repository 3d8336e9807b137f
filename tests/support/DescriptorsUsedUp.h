#pragma once

// The process out of file descriptors for the scope, as a server with too many clients runs out: the soft limit
// of open descriptors is lowered to the lowest free number (plus the spare ones asked for), so the next socket,
// accept or open of any thread beyond them fails with EMFILE while every descriptor open already goes on working.
// A test makes what it needs beforehand.

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace Tyx::Testing {

class DescriptorsUsedUp
{
public:
    explicit DescriptorsUsedUp (int spare = 0)
    {
        if (::getrlimit (RLIMIT_NOFILE, &saved) != 0)
            return;
        // A new descriptor takes the lowest free number: every number below this one is taken.
        const int lowestFree = ::open ("/dev/null", O_RDONLY | O_CLOEXEC);
        if (lowestFree < 0)
            return;
        ::close (lowestFree);
        rlimit limited = saved;
        limited.rlim_cur = static_cast<rlim_t> (lowestFree + spare);
        set = limited.rlim_cur < saved.rlim_cur && ::setrlimit (RLIMIT_NOFILE, &limited) == 0;
    }
    ~DescriptorsUsedUp () { lift (); }
    DescriptorsUsedUp (const DescriptorsUsedUp&) = delete;
    DescriptorsUsedUp& operator= (const DescriptorsUsedUp&) = delete;

    /// Whether the limit holds: a test that relies on it asserts this first.
    bool isSet () const { return set; }

    /// Gives back the limit of before, ahead of the scope's end.
    void lift ()
    {
        if (set)
            ::setrlimit (RLIMIT_NOFILE, &saved);
        set = false;
    }

private:
    rlimit saved {};
    bool set = false;
};

} // namespace Tyx::Testing

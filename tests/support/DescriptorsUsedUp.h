#pragma once

// The process out of file descriptors for the scope, as a server with too many clients runs out: the soft limit
// of open descriptors is lowered to the lowest free number (plus the spare ones asked for), so the next socket,
// accept or open of any thread beyond them fails with EMFILE while every descriptor open already goes on working.
// A test makes what it needs beforehand.

#include "ResourceLimit.h"

#include <fcntl.h>
#include <unistd.h>

#include <optional>

namespace Tyx::Testing {

class DescriptorsUsedUp
{
public:
    explicit DescriptorsUsedUp (int spare = 0)
    {
        // A new descriptor takes the lowest free number: every number below this one is taken.
        const int lowestFree = ::open ("/dev/null", O_RDONLY | O_CLOEXEC);
        if (lowestFree < 0)
            return;
        ::close (lowestFree);
        limit.emplace (RLIMIT_NOFILE, static_cast<rlim_t> (lowestFree + spare));
    }

    /// Whether the limit holds: a test that relies on it asserts this first.
    bool isSet () const { return limit && limit->isSet (); }

    /// Gives back the limit of before, ahead of the scope's end.
    void lift ()
    {
        if (limit)
            limit->lift ();
    }

private:
    std::optional<ResourceLimit> limit;
};

} // namespace Tyx::Testing

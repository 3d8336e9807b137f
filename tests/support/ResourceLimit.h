#pragma once

// A lower soft limit of one of the process's resources (setrlimit) for the scope, given back at its end or at lift.

#include <sys/resource.h>

namespace Tyx::Testing {

class ResourceLimit
{
public:
    /// Lowers the resource's soft limit to the value; nothing when that would raise it.
    ResourceLimit (int resource, rlim_t soft) : resource (resource)
    {
        if (::getrlimit (resource, &saved) != 0)
            return;
        rlimit lowered = saved;
        lowered.rlim_cur = soft;
        set = soft <= saved.rlim_cur && ::setrlimit (resource, &lowered) == 0;
    }
    ~ResourceLimit () { lift (); }
    ResourceLimit (const ResourceLimit&) = delete;
    ResourceLimit& operator= (const ResourceLimit&) = delete;

    /// Whether the limit holds: a test that relies on it asserts this first.
    bool isSet () const { return set; }

    /// Gives back the limit of before, ahead of the scope's end.
    void lift ()
    {
        if (set)
            ::setrlimit (resource, &saved);
        set = false;
    }

private:
    int resource;
    rlimit saved {};
    bool set = false;
};

} // namespace Tyx::Testing

#pragma once

// A file size limit for the scope: a write beyond it fails with EFBIG the way a full disk fails a write, without
// filling any disk. SIGXFSZ is ignored meanwhile, so the write answers instead of ending the process.

#include "ResourceLimit.h"

#include <csignal>

namespace Tyx::Testing {

class FileSizeLimit
{
public:
    explicit FileSizeLimit (rlim_t bytes) : oldHandler (std::signal (SIGXFSZ, SIG_IGN)), limit (RLIMIT_FSIZE, bytes) {}
    ~FileSizeLimit () { lift (); }
    FileSizeLimit (const FileSizeLimit&) = delete;
    FileSizeLimit& operator= (const FileSizeLimit&) = delete;

    /// Whether the limit holds: a test that relies on it asserts this first.
    bool isSet () const { return limit.isSet (); }

    /// Gives back the limit and the signal's handler of before, ahead of the scope's end.
    void lift ()
    {
        limit.lift ();
        if (oldHandler != SIG_ERR)
            std::signal (SIGXFSZ, oldHandler);
        oldHandler = SIG_ERR;
    }

private:
    void (*oldHandler) (int);
    ResourceLimit limit;
};

} // namespace Tyx::Testing

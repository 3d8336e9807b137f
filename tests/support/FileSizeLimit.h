#pragma once

// A file size limit for the scope: a write beyond it fails with EFBIG the way a full disk fails a write, without
// filling any disk. SIGXFSZ is ignored meanwhile, so the write answers instead of ending the process.

#include <sys/resource.h>

#include <csignal>

namespace Tyx::Testing {

class FileSizeLimit
{
public:
    explicit FileSizeLimit (rlim_t bytes)
    {
        if (::getrlimit (RLIMIT_FSIZE, &saved) != 0)
            return;
        oldHandler = std::signal (SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = bytes;
        set = ::setrlimit (RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit () { lift (); }
    FileSizeLimit (const FileSizeLimit&) = delete;
    FileSizeLimit& operator= (const FileSizeLimit&) = delete;

    /// Whether the limit holds: a test that relies on it asserts this first.
    bool isSet () const { return set; }

    /// Gives back the limit and the signal's handler of before, ahead of the scope's end.
    void lift ()
    {
        if (set)
            ::setrlimit (RLIMIT_FSIZE, &saved);
        if (oldHandler != SIG_ERR)
            std::signal (SIGXFSZ, oldHandler);
        set = false;
        oldHandler = SIG_ERR;
    }

private:
    rlimit saved {};
    void (*oldHandler) (int) = SIG_ERR;
    bool set = false;
};

} // namespace Tyx::Testing

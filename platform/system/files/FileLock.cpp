#include "files/FileLock.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Tyx::Files {

namespace {

bool lockWithin (int descriptor, bool exclusive, int waitMilliseconds)
{
    const int operation = (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    // flock has no timed wait: short polls keep the wait bounded without a signal to interrupt a blocking call.
    const auto deadline = std::chrono::steady_clock::now () + std::chrono::milliseconds (waitMilliseconds);
    for (;;)
    {
        if (::flock (descriptor, operation) == 0)
            return true;
        if (errno == EINTR)
            continue;
        const auto now = std::chrono::steady_clock::now ();
        if (errno != EWOULDBLOCK || now >= deadline)
            return false;
        // The last poll ends at the deadline: a caller that waits in several tries would add each one's excess.
        std::this_thread::sleep_for (std::min<std::chrono::steady_clock::duration> (std::chrono::milliseconds (20), deadline - now));
    }
}

} // namespace

FileLock::FileLock (int descriptor, bool exclusive, int waitMilliseconds)
: descriptor (descriptor), held (descriptor >= 0 && lockWithin (descriptor, exclusive, waitMilliseconds))
{
}

FileLock::~FileLock ()
{
    release ();
}

FileLock::FileLock (FileLock&& other) noexcept
: descriptor (std::exchange (other.descriptor, -1)), held (std::exchange (other.held, false))
{
}

FileLock& FileLock::operator= (FileLock&& other) noexcept
{
    if (this != &other)
    {
        release ();
        descriptor = std::exchange (other.descriptor, -1);
        held = std::exchange (other.held, false);
    }
    return *this;
}

FileLock FileLock::open (const std::string& path, bool exclusive, bool create, int waitMilliseconds)
{
    const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0);
    int descriptor;
    do
        descriptor = ::open (path.c_str (), flags, 0600);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return {};
    // errno stays as the lock's try left it: EWOULDBLOCK for another holder, anything else for a file system that
    // keeps no locks, which is no holder to wait for.
    return FileLock (descriptor, exclusive, waitMilliseconds);
}

void FileLock::release ()
{
    // Closing the descriptor lets go of the lock: an explicit unlock would only add a system call.
    if (descriptor >= 0)
        ::close (descriptor);
    descriptor = -1;
    held = false;
}

bool isLockedElsewhere (const std::string& path)
{
    int descriptor;
    do
        descriptor = ::open (path.c_str (), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        return false;
    // Exclusive, so it meets a holder's lock of either kind; it goes with the descriptor at once.
    const FileLock probe (descriptor, true);
    return !probe.isHeld () && errno == EWOULDBLOCK;
}

} // namespace Tyx::Files

// FileUtilities::lockFile: the module's one file lock (FileLock) handed out through the contract.

#include "files/FileErrors.h"
#include "files/FileLock.h"
#include "files/FileUtilities.h"
#include "files/NativePath.h"

#include "tyx/base/Unknown.h"

#include <cerrno>
#include <utility>

namespace Tyx::Files {

namespace {

/// Holds the lock for as long as whoever took it keeps this object.
class HeldFileLock : public Unknown
{
public:
    explicit HeldFileLock (FileLock&& lock) : lock (std::move (lock)) {}

private:
    FileLock lock;
};

} // namespace

tresult FileUtilities::lockFile (IUnknown*& lock, const IUrl& file, bool exclusive, int32 waitMilliseconds)
{
    lock = nullptr;
    std::string path;
    if (!toNativePath (path, file, Access::kChange))
        return kResultFailed;
    return guarded (kResultFailed, [&] {
        FileLock taken = FileLock::open (path, exclusive, true, waitMilliseconds < 0 ? 0 : waitMilliseconds);
        if (!taken.isHeld ())
        {
            // Opened but not locked: somebody else holds it, or the file system refused the lock. Not opened, or
            // refused: errno says why.
            const int error = errno;
            if (taken.getDescriptor () >= 0 && error == EWOULDBLOCK)
                return succeed (), kResultFalse;
            return failErrno (error), kResultFailed;
        }
        auto* held = new HeldFileLock (std::move (taken));
        if (!held)
            return fail (IFileSystem::kIOError), kResultFailed;
        lock = held;
        return succeed (), kResultOk;
    });
}

} // namespace Tyx::Files

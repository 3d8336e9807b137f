#include "app/application/InstanceLock.h"

#include "core/url/Url.h"
#include "tyx/base/Unknown.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/IFileUtilities.h"
#include "tyx/system/ILogger.h"
#include "tyx/system/ISystem.h"
#include "tyx/system/SystemModule.h"

#include <algorithm>
#include <chrono>

namespace Tyx {

namespace {

/// Each try at the lock of a run that quits waits this long; the held running lock is looked at in between.
constexpr int32 kQuitPollMilliseconds = 50;
/// Only a start's look at it (a moment, shared) can be in the way of a run taking its running lock.
constexpr int32 kRunningLockWaitMilliseconds = 1000;

/// What this run holds; released explicitly, never by a static destructor (the system module has ended by then).
struct HeldLocks
{
    IUnknown* instance = nullptr;
    IUnknown* running = nullptr;
};

HeldLocks& heldLocks ()
{
    static HeldLocks locks;
    return locks;
}

void letGo (IUnknown*& lock)
{
    if (IUnknown* held = lock)
    {
        lock = nullptr;
        held->release ();
    }
}

void logNotLocked (IFileSystem& fileSystem, const Url& file)
{
    String reason;
    fileSystem.getErrorText (reason, fileSystem.getLastError ());
    String path;
    file.getNativePath (path);
    String text ("The user folders could not be locked, so another start on them is not kept out: ");
    text.append (path).append (": ").append (reason);
    if (ILogger* logger = GetLogger ())
        logger->log (kLogWarning, text);
}

/// Whether a run that holds the instance lock is not quitting: it holds its running lock. Looked at with a shared
/// lock, so that starts that look at the same time do not see each other.
bool isRunning (IFileUtilities& utilities, const Url& runningFile)
{
    IUnknown* probe = nullptr;
    const tresult result = utilities.lockFile (probe, runningFile, false, 0);
    if (probe)
        probe->release ();
    return result == kResultFalse;
}

} // namespace

InstanceLock::Result InstanceLock::claim (int32 quitWaitMilliseconds)
{
    HeldLocks& locks = heldLocks ();
    if (locks.instance)
        return kClaimed;
    ISystem* system = GetSystem ();
    IFileSystem* fileSystem = GetFileSystem ();
    IFileUtilities* utilities = GetFileUtilities ();
    Url folder;
    if (!system || !fileSystem || !utilities || !system->getFolder (folder, ISystem::kAppSupportFolder))
        return kClaimed;
    Url instanceFile (folder);
    instanceFile.descend (String (kInstanceFileName), IUrl::kFile);
    Url runningFile (folder);
    runningFile.descend (String (kRunningFileName), IUrl::kFile);

    // The first run on these folders makes them: the lock lives inside.
    if (!fileSystem->exists (folder) && !fileSystem->makeFolder (folder))
    {
        logNotLocked (*fileSystem, instanceFile);
        return kNotLocked;
    }
    // Measured on the clock, not summed from the tries: each try waits a little past its own time, and a hundred of
    // them would add a second to the wait.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now () + std::chrono::milliseconds (std::max<int32> (quitWaitMilliseconds, 0));
    for (int32 wait = 0;;)
    {
        const tresult result = utilities->lockFile (locks.instance, instanceFile, true, wait);
        if (result == kResultOk)
            break;
        if (result != kResultFalse)
        {
            logNotLocked (*fileSystem, instanceFile);
            return kNotLocked;
        }
        // A run that is not quitting stays: no use waiting for it.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (deadline - Clock::now ()).count ();
        if (isRunning (*utilities, runningFile) || left <= 0)
            return kAlreadyRunning;
        wait = static_cast<int32> (std::min<long long> (left, kQuitPollMilliseconds));
    }
    // Without it a later start waits the whole time before it gives up, which is all that is lost.
    if (utilities->lockFile (locks.running, runningFile, true, kRunningLockWaitMilliseconds) == kResultFailed)
        logNotLocked (*fileSystem, runningFile);
    return kClaimed;
}

void InstanceLock::quitting ()
{
    letGo (heldLocks ().running);
}

void InstanceLock::release ()
{
    HeldLocks& locks = heldLocks ();
    letGo (locks.running);
    letGo (locks.instance);
}

} // namespace Tyx

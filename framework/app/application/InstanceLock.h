#pragma once

#include "tyx/base/Types.h"

namespace Tyx {

/// One run of the program per set of user folders. Two runs on the same folders would both read and save the same
/// preferences and settings, hold the same data store and clear each other's temporary files, so a run claims
/// its settings folder (the 'Apps' folder, which holds the data store; the program's other user folders are
/// found from the same environment, so the same settings folder means the same folders) before anything there
/// is read, and keeps it until after the last file there is written.
///
/// Two locks in the settings folder: "Instance.lock", held for the whole run, and "Running.lock", held until a quit
/// is accepted. A start that finds both held gives up at once; one that finds only the first held meets a run
/// that is quitting and waits for its end, a few seconds at most. The locks go with the process, so a killed
/// run holds up nobody. Used on the thread that runs the program's start and end (the GUI thread).
class InstanceLock
{
public:
    enum Result
    {
        kClaimed,           ///< the folders are this run's (or the environment names none)
        kAlreadyRunning,    ///< another run has them
        kNotLocked          ///< no lock could be made there (logged): the run goes on without one
    };

    /// How long a start waits for a run that is quitting.
    static constexpr int32 kQuitWaitMilliseconds = 5000;

    /// Claims the settings folder (made when missing), waiting up to quitWaitMilliseconds for a run that quits.
    static Result claim (int32 quitWaitMilliseconds = kQuitWaitMilliseconds);
    /// This run quits: a start from now on waits for its end instead of giving up at once.
    static void quitting ();
    /// Lets go of the folders, after the last write to them.
    static void release ();

    static constexpr const char* kInstanceFileName = "Instance.lock";
    static constexpr const char* kRunningFileName = "Running.lock";
};

} // namespace Tyx

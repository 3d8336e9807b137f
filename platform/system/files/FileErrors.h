#pragma once

#include "tyx/system/IFileSystem.h"

#include <new>

namespace Tyx::Files {

/// The error of the last file operation on this thread (IFileSystem::ErrorCode).
int32 getLastError ();
void setLastError (int32 code);

/// The ErrorCode that an errno value stands for.
int32 errorFromErrno (int error);

/// Records the code and answers false, so failures read `return fail (kNotFound);`.
inline bool fail (int32 code)
{
    setLastError (code);
    return false;
}

/// Records the code of an errno value and answers false.
inline bool failErrno (int error)
{
    return fail (errorFromErrno (error));
}

/// Records success and answers true.
inline bool succeed ()
{
    setLastError (IFileSystem::kNoError);
    return true;
}

/// Runs an operation that builds standard containers (paths, item tables): running out of memory records
/// kIOError and answers `failed`, so no exception leaves the module through an interface.
template <class Result, class Operation>
Result guarded (Result failed, Operation&& operation)
{
    try
    {
        return operation ();
    }
    catch (const std::bad_alloc&)
    {
        setLastError (IFileSystem::kIOError);
        return failed;
    }
}

} // namespace Tyx::Files

#pragma once

#include "tyx/system/IFileSystem.h"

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

} // namespace Tyx::Files

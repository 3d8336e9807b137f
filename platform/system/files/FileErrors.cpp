/*
 * Keeps the last file error for each thread and maps errno values to IFileSystem error codes,
 * which the file operations record here after each attempt.
 */
#include "files/FileErrors.h"

#include <cerrno>

namespace Tyx::Files {

namespace {
// thread_local, so each thread reads only the result of its own last operation, starting at
// kNoError.
thread_local int32 lastError = IFileSystem::kNoError;
} // namespace

int32 getLastError ()
{
    return lastError;
}

void setLastError (int32 code)
{
    lastError = code;
}

int32 errorFromErrno (int error)
{
    switch (error)
    {
    case 0: return IFileSystem::kNoError;
    case ENOENT: return IFileSystem::kNotFound;
    case EEXIST: return IFileSystem::kAlreadyExists;
    case EACCES:
    case EPERM: return IFileSystem::kAccessDenied;
    case EROFS:
    case ETXTBSY: return IFileSystem::kWriteProtected;
    case EISDIR:
    case ENOTDIR: return IFileSystem::kWrongKind;
    case ENOTEMPTY: return IFileSystem::kNotEmpty;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return IFileSystem::kNoSpace;
    case ENAMETOOLONG:
    case ELOOP:
    // An invalid argument counts as a bad path, as do overlong names and link loops.
    case EINVAL: return IFileSystem::kInvalidUrl;
    // Any errno not listed, such as EIO, becomes kIOError.
    default: return IFileSystem::kIOError;
    }
}

} // namespace Tyx::Files

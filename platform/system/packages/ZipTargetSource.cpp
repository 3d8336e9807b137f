/*
 * Implements the libzip source callbacks that write a whole archive into a Files::ReplacementFile
 * beside the target. libzip calls the static callback with this object as its state, and handle
 * answers each command. Read commands fail and STAT reports the target as missing, so only the
 * write path is ever used: BEGIN_WRITE opens the replacement file, WRITE, SEEK_WRITE and
 * TELL_WRITE work on it, and COMMIT_WRITE replaces the target and sets committed, while
 * ROLLBACK_WRITE discards it. Every failure stores its reason in error, and libzip fetches it with
 * ZIP_SOURCE_ERROR.
 */
#include "packages/ZipTargetSource.h"

#include <cerrno>
#include <limits>
#include <unistd.h>

namespace Tyx::Packages {

// The object itself is the callback's state, so it must outlive the returned source.
zip_source_t* ZipTargetSource::makeSource (zip_error_t* zipError)
{
    return zip_source_function_create (&ZipTargetSource::callback, this, zipError);
}

// A static trampoline, since libzip only takes plain functions; the state pointer is the object
// given in makeSource.
zip_int64_t ZipTargetSource::callback (void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    return static_cast<ZipTargetSource*> (state)->handle (data, length, command);
}

// Stores the reason where ZIP_SOURCE_ERROR reads it back, then returns -1, libzip's failure value
// for every command.
zip_int64_t ZipTargetSource::failWith (int zipCode, int systemCode)
{
    zip_error_set (&error, zipCode, systemCode);
    return -1;
}

zip_int64_t ZipTargetSource::handle (void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    switch (command)
    {
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_WRITABLE;

    case ZIP_SOURCE_STAT:
        // Reported as missing, so that libzip starts a new archive and never reads the old file.
        return failWith (ZIP_ER_READ, ENOENT);

    // None of the read commands are needed: STAT reports the target as missing, so libzip never
    // reads an old archive.
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_READ:
    case ZIP_SOURCE_SEEK:
    case ZIP_SOURCE_TELL:
        return failWith (ZIP_ER_INTERNAL, 0);

    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        return 0;

    case ZIP_SOURCE_ERROR:
        return zip_error_to_data (&error, data, length);

    case ZIP_SOURCE_BEGIN_WRITE:
        // Cleared first, so that a failed later write does not report an earlier success.
        committed = false;
        if (!file.open (target))
            return failWith (ZIP_ER_TMPOPEN, errno);
        return 0;

    case ZIP_SOURCE_WRITE:
        // Keeps the cast to int64 below from wrapping for lengths beyond its range.
        if (length > static_cast<zip_uint64_t> (std::numeric_limits<int64>::max ()))
            return failWith (ZIP_ER_INVAL, 0);
        if (!file.write (data, static_cast<int64> (length)))
            return failWith (ZIP_ER_WRITE, errno);
        // Returns the whole length, since write either takes all the bytes or fails.
        return static_cast<zip_int64_t> (length);

    case ZIP_SOURCE_SEEK_WRITE:
    {
        // The macro checks that length matches the argument structure and sets error when it does
        // not, returning null.
        auto* arguments = ZIP_SOURCE_GET_ARGS (zip_source_args_seek_t, data, length, &error);
        if (!arguments)
            return -1;
        // Any whence other than the three standard ones becomes -1 and is refused; a negative
        // descriptor means no file is open.
        int whence = arguments->whence == SEEK_SET ? SEEK_SET : arguments->whence == SEEK_CUR ? SEEK_CUR : arguments->whence == SEEK_END ? SEEK_END : -1;
        if (whence < 0 || file.getDescriptor () < 0)
            return failWith (ZIP_ER_INVAL, 0);
        if (::lseek (file.getDescriptor (), arguments->offset, whence) < 0)
            return failWith (ZIP_ER_SEEK, errno);
        return 0;
    }

    case ZIP_SOURCE_TELL_WRITE:
    {
        if (file.getDescriptor () < 0)
            return failWith (ZIP_ER_INTERNAL, 0);
        off_t position = ::lseek (file.getDescriptor (), 0, SEEK_CUR);
        if (position < 0)
            return failWith (ZIP_ER_TELL, errno);
        return position;
    }

    // commit reports only success, so EIO stands in as the system code.
    case ZIP_SOURCE_COMMIT_WRITE:
        if (!file.commit ())
            return failWith (ZIP_ER_WRITE, EIO);
        committed = true;
        return 0;

    case ZIP_SOURCE_ROLLBACK_WRITE:
        // Only the temporary file is thrown away; the target is replaced only by commit, so it
        // stays as it was.
        file.discard ();
        return 0;

    case ZIP_SOURCE_REMOVE:
        // Only asked for when an archive without entries is not accepted; a package is never removed here.
        return failWith (ZIP_ER_OPNOTSUPP, 0);

    default:
        return failWith (ZIP_ER_OPNOTSUPP, 0);
    }
}

} // namespace Tyx::Packages

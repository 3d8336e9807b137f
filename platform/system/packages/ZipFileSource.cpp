/*
 * Gives libzip a read-only archive source over one open file descriptor. open checks that the path
 * is a regular file, records its size and modification time, and wraps a heap ZipFileSource in a
 * libzip function source. From then on libzip owns the object and deletes it through the free
 * command, and the destructor closes the descriptor. Reads use pread at the object's own position,
 * which the open command resets and the seek and tell commands move and report. Errors are stored
 * in the object's zip_error_t, where the error command lets libzip fetch them.
 */
#include "packages/ZipFileSource.h"
#include "files/FileErrors.h"

#include "tyx/system/IFileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace Tyx::Packages {

zip_source_t* ZipFileSource::open (const std::string& path, int& systemError)
{
    // Non-blocking only so that a FIFO in a package's place cannot hold the caller up; it is refused below.
    const int descriptor = ::open (path.c_str (), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0)
    {
        // A part of the path that is a file means no package is there, not a package of the wrong kind.
        systemError = errno == ENOTDIR ? IFileSystem::kNotFound : Files::errorFromErrno (errno);
        return nullptr;
    }
    struct stat item {};
    if (::fstat (descriptor, &item) != 0)
        item.st_mode = 0;
    if (!S_ISREG (item.st_mode))
    {
        systemError = item.st_mode != 0 ? IFileSystem::kWrongKind : IFileSystem::kIOError;
        ::close (descriptor);
        return nullptr;
    }
    // The size and modification time are fixed at this point; STAT and READ use only these values,
    // so a file that grows afterwards is read only up to its old size.
    auto* state = new (std::nothrow) ZipFileSource (descriptor, item.st_size, item.st_mtime);
    if (!state)
    {
        ::close (descriptor);
        systemError = IFileSystem::kIOError;
        return nullptr;
    }
    zip_error_t made;
    zip_error_init (&made);
    zip_source_t* source = zip_source_function_create (&ZipFileSource::callback, state, &made);
    zip_error_fini (&made);
    if (!source)
    {
        // Until the source exists the object is still this function's to delete, and deleting it
        // closes the descriptor.
        delete state;
        systemError = IFileSystem::kIOError;
    }
    return source;
}

ZipFileSource::ZipFileSource (int descriptor, off_t size, time_t modified)
: descriptor (descriptor), size (size), modified (modified)
{
    zip_error_init (&error);
}

ZipFileSource::~ZipFileSource ()
{
    ::close (descriptor);
    zip_error_fini (&error);
}

zip_int64_t ZipFileSource::callback (void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* source = static_cast<ZipFileSource*> (state);
    // FREE is handled here rather than in handle because the object itself is deleted, so no
    // member may be touched after it.
    if (command == ZIP_SOURCE_FREE)
    {
        delete source;
        return 0;
    }
    return source->handle (data, length, command);
}

zip_int64_t ZipFileSource::failWith (int zipCode, int systemCode)
{
    zip_error_set (&error, zipCode, systemCode);
    return -1;
}

zip_int64_t ZipFileSource::handle (void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    switch (command)
    {
    case ZIP_SOURCE_SUPPORTS:
        // The list ends with -1 and names no write commands, so libzip can only read through this
        // source.
        return zip_source_make_command_bitmap (ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                               ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL,
                                               ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_ACCEPT_EMPTY, -1);

    case ZIP_SOURCE_ACCEPT_EMPTY:
        // An empty file is no package (libzip would take it for an archive without entries).
        return 0;

    case ZIP_SOURCE_OPEN:
        // Each open starts again at the beginning. CLOSE leaves the descriptor open, so the same
        // source can be opened again.
        position = 0;
        return 0;

    case ZIP_SOURCE_READ:
    {
        // A read at or past the recorded size returns 0, which marks the end of the data.
        if (position >= size)
            return 0;
        const zip_uint64_t left = static_cast<zip_uint64_t> (size - position);
        // For example, with size 100, position 90 and length 4096, left is 10 and wanted is 10.
        // pread may still return fewer bytes, and the position advances only by what was read.
        const size_t wanted = static_cast<size_t> (length < left ? length : left);
        ssize_t count;
        do
            count = ::pread (descriptor, data, wanted, position);
        while (count < 0 && errno == EINTR);
        if (count < 0)
            return failWith (ZIP_ER_READ, errno);
        position += count;
        return count;
    }

    case ZIP_SOURCE_CLOSE:
        return 0;

    case ZIP_SOURCE_STAT:
    {
        auto* stat = ZIP_SOURCE_GET_ARGS (zip_stat_t, data, length, &error);
        if (!stat)
            return -1;
        zip_stat_init (stat);
        stat->size = static_cast<zip_uint64_t> (size);
        stat->mtime = modified;
        stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return 0;
    }

    case ZIP_SOURCE_ERROR:
        // Copies the stored error into libzip's buffer.
        return zip_error_to_data (&error, data, length);

    case ZIP_SOURCE_SEEK:
    {
        // libzip's helper applies the offset and whence from the arguments to the current position
        // and the size, and fails with the error set when the target lies outside the file.
        const zip_int64_t target = zip_source_seek_compute_offset (static_cast<zip_uint64_t> (position),
                                                                   static_cast<zip_uint64_t> (size), data, length, &error);
        if (target < 0)
            return -1;
        position = static_cast<off_t> (target);
        return 0;
    }

    case ZIP_SOURCE_TELL:
        return position;

    default:
        // Any other command is refused with ZIP_ER_OPNOTSUPP.
        return failWith (ZIP_ER_OPNOTSUPP, 0);
    }
}

} // namespace Tyx::Packages

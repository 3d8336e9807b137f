#pragma once

#include <string>
#include <sys/types.h>
#include <zip.h>

namespace Tyx::Packages {

/// The file an opened package reads from, as a libzip source over one file descriptor: the file is opened and
/// looked at (fstat) once, and libzip's reads go to it with pread at the offset the source keeps itself. libzip's
/// own file source looks at the file by name before opening it, reads through stdio (which looks again to size
/// its buffer) and seeks the descriptor for every block; in a scan of thousands of packages those calls were
/// the larger part of opening one.
///
/// Only regular files are read: a folder, a FIFO or a device is refused before libzip sees it, so no read can
/// block. The source owns its descriptor and closes it when libzip frees the source.
class ZipFileSource
{
public:
    /// A source over the file at the native path; null with the file system's error code in systemError (a
    /// kNotFound, kAccessDenied, kWrongKind or kIOError of IFileSystem) when it cannot be opened for reading.
    static zip_source_t* open (const std::string& path, int& systemError);

    ~ZipFileSource ();
    ZipFileSource (const ZipFileSource&) = delete;
    ZipFileSource& operator= (const ZipFileSource&) = delete;

private:
    int descriptor;
    off_t size;
    time_t modified;
    off_t position = 0;
    zip_error_t error;

    ZipFileSource (int descriptor, off_t size, time_t modified);

    static zip_int64_t callback (void* state, void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t handle (void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t failWith (int zipCode, int systemCode);
};

} // namespace Tyx::Packages

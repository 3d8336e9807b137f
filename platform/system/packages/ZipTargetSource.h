#pragma once

#include "files/ReplacementFile.h"

#include <string>
#include <zip.h>

namespace Tyx::Packages {

/// The file a package is written into, as a libzip source: libzip writes the whole archive into a temporary
/// file beside the target (Files::ReplacementFile), and its commit syncs that file, renames it over the target and
/// syncs the folder. libzip's own file source also writes a temporary file and renames it, but syncs neither
/// the file nor the folder and replaces a link instead of the file it points to; this one does both right.
///
/// The source never reads the old file: a package is always written whole, so it reports the target as
/// missing and libzip starts a new archive. libzip 1.7 does not write archives without
/// entries through a source (it asks to remove the file instead), so ZipPackage writes those itself.
class ZipTargetSource
{
public:
    explicit ZipTargetSource (const std::string& targetPath) : target (targetPath) { zip_error_init (&error); }
    ~ZipTargetSource () { zip_error_fini (&error); }
    ZipTargetSource (const ZipTargetSource&) = delete;
    ZipTargetSource& operator= (const ZipTargetSource&) = delete;

    /// A libzip source over this object, which must outlive it; null (with the reason in zipError) on failure.
    zip_source_t* makeSource (zip_error_t* zipError);
    /// The target was replaced by a complete archive.
    bool isCommitted () const { return committed; }

private:
    std::string target;
    Files::ReplacementFile file;
    zip_error_t error;
    bool committed = false;

    static zip_int64_t callback (void* state, void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t handle (void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t failWith (int zipCode, int systemCode);
};

} // namespace Tyx::Packages

#pragma once

#include "core/objects/Object.h"

namespace Tyx {

class ArchiveHandler;
class Attributes;
class FileType;
class IPackageFile;
class IUrl;

/// Reads the attributes of the files of the types it knows into an entry of the file attribute store.
class FileAttributeHandler : public Object
{
    TYX_DECLARE_CLASS (FileAttributeHandler, Object)

public:
    virtual bool canHandle (const FileType& type) = 0;
    [[nodiscard]] virtual bool readAttributes (Attributes& entry, const IUrl& url) = 0;
};

/// Reads attributes out of package files: opens the package and hands an archive handler on its file system
/// to readFromPackage.
class PackageFileAttributeHandler : public FileAttributeHandler
{
    TYX_DECLARE_CLASS (PackageFileAttributeHandler, FileAttributeHandler)

public:
    [[nodiscard]] bool readAttributes (Attributes& entry, const IUrl& url) override;

    /// The package of the file (opened for reading; the caller closes and releases it), or null.
    virtual IPackageFile* openPackage (const IUrl& url);
    [[nodiscard]] virtual bool readFromPackage (Attributes& entry, ArchiveHandler& handler) = 0;
};

} // namespace Tyx

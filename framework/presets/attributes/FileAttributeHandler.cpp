/*
 * Registers the two abstract handler classes; the package handler reads a file's attributes by
 * opening the file as a package, giving readFromPackage an archive handler on its file system, and
 * closing the package afterwards.
 */
#include "presets/attributes/FileAttributeHandler.h"

#include "core/archives/ArchiveHandler.h"
#include "tyx/system/IPackageHandler.h"
#include "tyx/system/SystemModule.h"

namespace Tyx {

MetaClass FileAttributeHandler::metaClass (&Object::metaClass, "FileAttributeHandler", nullptr, nullptr, true);
MetaClass PackageFileAttributeHandler::metaClass (&FileAttributeHandler::metaClass, "PackageFileAttributeHandler",
                                                  nullptr, nullptr, true);

IPackageFile* PackageFileAttributeHandler::openPackage (const IUrl& url)
{
    IPackageHandler* packages = GetPackageHandler ();
    return packages ? packages->openPackage (url) : nullptr;
}

bool PackageFileAttributeHandler::readAttributes (Attributes& entry, const IUrl& url)
{
    // openPackage hands over a reference, which adopt takes so that the package is released on
    // every return.
    AutoPtr<IPackageFile> package = adopt (openPackage (url));
    if (!package)
        return false;
    bool result = false;
    {
        auto handler = makeAuto<ArchiveHandler> (package->getFileSystem ());
        result = readFromPackage (entry, *handler);
    }
    if (!(package->getFlags () & IPackageFile::kClosed))
        package->close ();
    return result;
}

} // namespace Tyx

/*
 * Keeps a package's meta attributes together with a list of resources, each pairing an id and a
 * path inside the package with a storable that reads or writes that item. addResource stores a
 * resource in the owning list and also records id = file name among the attributes, so the
 * archived meta information names every resource. Archive loading and saving go through an
 * ArchiveHandler: first the meta information, then each resource's storable under its file name.
 * The package variants open or create a package through the system's package handler, wrap its
 * file system in a handler, and close the package when done, so the archive calls run between
 * opening and closing.
 */
#include "core/packages/PackageInfo.h"

#include "core/archives/ArchiveHandler.h"
#include "core/attributes/IAttributeList.h"
#include "tyx/core/filetypes/FileType.h"
#include "tyx/system/IPackageHandler.h"
#include "tyx/system/SystemModule.h"

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (PackageResource, Object);
TYX_DEFINE_CLASS (PackageInfo, PersistentAttributes);

//------------------------------------------------------------------------------------------------------------------
// PackageResource
//------------------------------------------------------------------------------------------------------------------

PackageResource::PackageResource (const CString& id, const String& fileName, IStorable* data)
    : id (id), fileName (fileName)
{
    // share retains the storable, so the resource keeps it alive apart from the caller's own
    // reference; a null storable stays null.
    this->data.share (data);
}

PackageResource::~PackageResource () = default;

Object* PackageResource::clone () const
{
    // The clone shares the same storable instead of copying it, so loading through either resource
    // fills the same data object.
    return new PackageResource (id, fileName, data);
}

//------------------------------------------------------------------------------------------------------------------
// PackageInfo
//------------------------------------------------------------------------------------------------------------------

PackageInfo::PackageInfo ()
{
    // The list releases its resources when it is destroyed. That is why addResource and clone
    // release a resource themselves only when adding it fails.
    resources.setOwnsObjects (true);
}

PackageInfo::PackageInfo (const IAttributeList& attributes)
    : PackageInfo ()
{
    // Only attribute entries are copied. The resource list stays empty even when the entries
    // include resource ids.
    copyFrom (attributes);
}

PackageResource* PackageInfo::addResource (const CString& id, const String& fileName, IStorable* data)
{
    auto* resource = new PackageResource (id, fileName, data);
    if (!resource)
        return nullptr;
    // When the add fails, nothing owns the new resource, so it is released here and the attribute
    // is not written. This keeps the attributes and the list in step.
    if (!resources.add (resource))
    {
        resource->release ();
        return nullptr;
    }
    // The id becomes the attribute name and the file name its value: addResource ("icon",
    // "icon.png", data) leaves the attribute icon = "icon.png".
    setAttribute (id, Variant (fileName, true), 0);
    return resource;
}

PackageResource* PackageInfo::findResource (const CString& id) const
{
    // The search is linear, in the order of addition, so with duplicate ids the earliest resource
    // wins.
    for (int32 i = 0, count = resources.count (); i < count; i++)
    {
        auto* resource = static_cast<PackageResource*> (resources.at (i));
        if (resource->getID () == id)
            return resource;
    }
    return nullptr;
}

IStorable* PackageInfo::getResourceData (const CString& id) const
{
    PackageResource* resource = findResource (id);
    return resource ? resource->getData () : nullptr;
}

bool PackageInfo::loadFromArchive (ArchiveHandler& handler)
{
    // The meta result is kept, but the resource loop still runs when it failed. Resource load
    // results are ignored.
    bool result = handler.loadObject (String (kMetaInfoFile), CString (kRootName), *this);
    for (int32 i = 0, count = resources.count (); i < count; i++)
    {
        auto* resource = static_cast<PackageResource*> (resources.at (i));
        // Resources without a storable are skipped; they exist only as names in the attributes.
        if (resource->getData ())
            handler.loadStorable (resource->getFileName (), *resource->getData ());
    }
    return result;
}

bool PackageInfo::saveToArchive (ArchiveHandler& handler)
{
    bool result = handler.saveObject (String (kMetaInfoFile), CString (kRootName), this);
    for (int32 i = 0, count = resources.count (); i < count; i++)
    {
        auto* resource = static_cast<PackageResource*> (resources.at (i));
        FileType format;
        // Only a storable that reports a file format is written. The format itself is not used any
        // further here.
        if (resource->getData () && resource->getData ()->getFormat (format))
            handler.saveStorable (resource->getFileName (), resource->getData ());
    }
    return result;
}

bool PackageInfo::loadFromPackage (const IUrl& url)
{
    IPackageHandler* packages = GetPackageHandler ();
    AutoPtr<IPackageFile> package (packages ? packages->openPackage (url) : nullptr);
    // Without a package handler, or when the package cannot be opened, nothing is read and the
    // result is false.
    if (!package)
        return false;
    bool result = false;
    if (IFileSystem* fileSystem = package->getFileSystem ())
    {
        AutoPtr<ArchiveHandler> handler (new ArchiveHandler (fileSystem));
        result = handler && loadFromArchive (*handler);
    }
    package->close ();
    // The package is closed whether or not loading succeeded. The result stays false when the
    // package offered no file system.
    return result;
}

bool PackageInfo::saveToPackage (const IUrl& url, UIDRef packageClass)
{
    IPackageHandler* packages = GetPackageHandler ();
    AutoPtr<IPackageFile> package (packages ? packages->createPackage (url, packageClass) : nullptr);
    if (!package)
        return false;
    bool result = false;
    // beginWrite with kWriteNew must succeed before the file system is fetched. If it fails,
    // result stays false and the package is still closed below.
    IFileSystem* fileSystem = package->beginWrite (IPackageFile::kWriteNew) ? package->getFileSystem () : nullptr;
    if (fileSystem)
    {
        // The package's save tasks keep the handler alive until the package has written them.
        AutoPtr<ArchiveHandler> handler (new ArchiveHandler (fileSystem));
        result = handler && saveToArchive (*handler);
    }
    // Closing writes the deferred items: only then is it known whether the package was written.
    bool written = package->close ();
    // Both must hold. An archive that handed over all items fails the save when the close does not
    // write them.
    return result && written;
}

Object* PackageInfo::clone () const
{
    auto* copy = new PackageInfo;
    if (!copy)
        return nullptr;
    // cloneEntriesFrom copies the attribute entries, including the resource id entries. The loop
    // then adds clones of the resources, and those clones share their storables with this object's
    // resources.
    copy->cloneEntriesFrom (*this);
    for (int32 i = 0, count = resources.count (); i < count; i++)
        if (Object* resource = resources.at (i)->clone ())
            if (!copy->resources.add (resource))
                resource->release ();
    return copy;
}

} // namespace Tyx

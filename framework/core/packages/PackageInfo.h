#pragma once

#include "core/containers/ObjectList.h"
#include "core/archives/IStorable.h"
#include "core/attributes/PersistentAttributes.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"

namespace Tyx {

class ArchiveHandler;
class IAttributeList;
class IUrl;

/// One item of a package: its id (also listed in the package's meta attributes), its path inside the package
/// and the storable that reads and writes it.
class PackageResource : public Object
{
    TYX_DECLARE_CLASS (PackageResource, Object)

public:
    PackageResource () = default;
    /// Retains the data (may be null).
    PackageResource (const CString& id, const String& fileName, IStorable* data);
    ~PackageResource () override;

    const CString& getID () const { return id; }                ///< the key in the meta attributes
    const String& getFileName () const { return fileName; }      ///< the item's path inside the package
    IStorable* getData () const { return data; }                 ///< borrowed; may be null

    // Object
    Object* clone () const override;                            ///< id and file name copied, data shared

private:
    MutableCString id;
    String fileName;
    AutoPtr<IStorable> data;
};

/// What describes a package: its meta attributes (written as the item "metainfo.xml", an XML archive with the
/// root "MetaInformation") and the resources whose storables read and write the package's other items. The
/// resources themselves are not archived; their ids and file names are, as ordinary meta attributes.
class PackageInfo : public PersistentAttributes
{
    TYX_DECLARE_CLASS (PackageInfo, PersistentAttributes)

public:
    PackageInfo ();
    /// A copy of the list's entries, without resources.
    explicit PackageInfo (const IAttributeList& attributes);

    /// Adds a resource (data retained) and lists it in the meta attributes as id = file name; the resource
    /// belongs to the package information.
    PackageResource* addResource (const CString& id, const String& fileName, IStorable* data);
    /// The first resource whose id equals the text byte for byte; null when none.
    PackageResource* findResource (const CString& id) const;
    /// That resource's data, or null.
    IStorable* getResourceData (const CString& id) const;
    const ObjectList& getResources () const { return resources; }  ///< in the order of addition

    /// Reads "metainfo.xml" (the result), then every resource that has data (their results do not count).
    bool loadFromArchive (ArchiveHandler& handler);
    /// Writes "metainfo.xml" (the result), then every resource whose data names a format (results do not count).
    /// With a package that writes its items later, the result says only that the items were handed over.
    bool saveToArchive (ArchiveHandler& handler);

    /// Opens the package at the URL and loads from it; false when it cannot be opened or the meta
    /// information cannot be read.
    bool loadFromPackage (const IUrl& url);
    /// Creates the package at the URL (the package class chooses its container; the null UID the default),
    /// saves into it and closes it: true only when the package file was written whole, so a failed resource
    /// write (deferred until the package is written) fails the save too.
    bool saveToPackage (const IUrl& url, UIDRef packageClass);

    // Object
    Object* clone () const override;                            ///< the entries and clones of the resources

    static constexpr const char* kMetaInfoFile = "metainfo.xml";
    static constexpr const char* kRootName = "MetaInformation";

private:
    ObjectList resources;
};

} // namespace Tyx

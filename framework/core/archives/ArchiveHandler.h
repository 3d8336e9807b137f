#pragma once

#include "core/objects/Object.h"
#include "core/attributes/Attributes.h"
#include "tyx/core/archives/IPackageItemWriter.h"
#include "core/archives/IStorable.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/strings/CString.h"

namespace Tyx {

class ArchiveSaveTask;
class IStream;
class Storage;
class String;

/// Reads and writes objects and streams at paths inside a package (a file system of its own: a folder, a
/// preset package). Objects are stored as XML archives; writes go through save tasks so that a package can
/// defer them until it writes itself. Objects being archived find the handler in their archive's context
/// (fromStorage). Every item written at once is written whole or not at all: the old item stays when a save
/// fails.
class ArchiveHandler : public Object
{
    TYX_DECLARE_CLASS (ArchiveHandler, Object)

public:
    /// A handler over the file system (retained) whose archives carry the name; it enters itself in its
    /// context under "ArchiveHandler" as a plain pointer, so that archived objects hold no reference to it.
    ArchiveHandler (IFileSystem* fileSystem, const CString& archiveName = CString ());
    ~ArchiveHandler () override;

    IFileSystem* getFileSystem () const { return fileSystem; }     ///< borrowed
    Attributes& getContext () { return context; }                  ///< handed to every archive it makes
    const CString& getArchiveName () const { return archiveName; } ///< handed to every archive it makes

    /// A stream on the package-relative path, opened with the file system's mode (IFileSystem::kOpenRead or
    /// kOpenCreate); null when it cannot be opened. The caller releases it.
    IStream* openStream (const String& path, int32 mode);
    /// Reads the XML archive at the path into the object; false (with a warning when the item was there but
    /// could not be read) on failure.
    bool loadObject (const String& path, const CString& rootName, Object& object);
    /// Lets the storable read itself from the item at the path; false (with a warning as loadObject) on failure.
    bool loadStorable (const String& path, IStorable& storable);
    /// The whole item at the path in a new memory stream at position 0 (the caller releases it); null when
    /// it cannot be opened or read.
    IStream* readToMemory (const String& path);

    /// Writes the item through the task (whose reference it takes over): handed to the package when it
    /// defers writing, else written now. A write now is whole or nothing: the old item stays when the task fails
    /// or the stream does not take every byte.
    bool saveItem (const String& path, ArchiveSaveTask* task, int32 flags);
    /// Writes the storable (retained until written) as the item at the path.
    bool saveStorable (const String& path, IStorable* storable);
    /// Writes the object (retained until written) as an XML archive under the root name at the path.
    bool saveObject (const String& path, const CString& rootName, Object* object);

    /// The handler in whose archive the storage's save or load takes place, or null.
    static ArchiveHandler* fromStorage (const Storage& storage);

    /// The id under which the handler stands in its context.
    static constexpr const char* kContextID = "ArchiveHandler";

private:
    MutableCString archiveName;
    AutoPtr<IUnknown> reserved;         ///< the second argument of writeItem; null in this system
    AutoPtr<IFileSystem> fileSystem;
    Attributes context;

    bool writeNow (const String& path, IPackageItemWriter& writer);
};

/// One write of one package item, deferred or not; the package calls writeItem when it writes the item.
class ArchiveSaveTask : public Object, public IPackageItemWriter
{
    TYX_DECLARE_CLASS (ArchiveSaveTask, Object)

public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }
};

/// Writes an object as an XML archive in its handler's context; keeps the handler and the object alive.
class ObjectSaveTask : public ArchiveSaveTask
{
    TYX_DECLARE_CLASS (ObjectSaveTask, ArchiveSaveTask)

public:
    /// Retains the handler and the object.
    ObjectSaveTask (ArchiveHandler* handler, const CString& rootName, Object* object);

    // IPackageItemWriter
    tresult writeItem (IStream* stream, IUnknown* context) override;

private:
    AutoPtr<ArchiveHandler> handler;
    MutableCString rootName;
    AutoPtr<Object> object;
};

/// Writes a storable's stored form; keeps the storable alive.
class StorableSaveTask : public ArchiveSaveTask
{
    TYX_DECLARE_CLASS (StorableSaveTask, ArchiveSaveTask)

public:
    explicit StorableSaveTask (IStorable* storable);               ///< retains the storable

    // IPackageItemWriter
    tresult writeItem (IStream* stream, IUnknown* context) override;

private:
    AutoPtr<IStorable> storable;
};

} // namespace Tyx

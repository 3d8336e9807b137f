#pragma once

#include "core/objects/Object.h"
#include "core/archives/IStorable.h"

namespace Tyx {

class FileType;
class IStream;
class IUrl;

/// A framework object that stores itself as an XML archive under its class's persistent name. Subclasses with
/// data of their own (image files) override getFormat, save and load. The statics do the same for any Object
/// and for any IStorable on files: every file is written whole or not at all (made in memory, then put in
/// place of the old file in one step), so a failed save leaves the previous file as it was.
class StorableObject : public Object, public IStorable
{
    TYX_DECLARE_CLASS (StorableObject, Object)

public:
    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Object::retain (); }
    uint32 release () override { return Object::release (); }

    // Object
    using Object::load;
    using Object::save;
    Object* clone () const override { return new StorableObject; }     ///< a new plain StorableObject

    // IStorable
    bool getFormat (FileType& type) override;       ///< the registry's built-in XML archive type
    bool save (IStream* stream) override;           ///< saveToStream (this, stream, 0)
    bool load (IStream* stream) override;           ///< loadFromStream (this, stream, 0)

    /// Writes the object as an XML archive (with the archive flags) whose root element carries the persistent
    /// name of its class; false when the object's save or the stream fails.
    static bool saveToStream (const Object& object, IStream* stream, int32 archiveFlags = 0);
    /// Reads the object from an XML archive; false when the document is malformed, its root element does not
    /// carry the persistent name of the object's class, or the object's load fails.
    static bool loadFromStream (Object& object, IStream* stream, int32 archiveFlags = 0);

    /// saveToStream into the file at the URL, replacing it only when the whole archive was made and written.
    static bool saveToFile (const Object& object, const IUrl& url, int32 archiveFlags = 0);
    /// loadFromStream from the file at the URL; false when it cannot be opened.
    static bool loadFromFile (Object& object, const IUrl& url, int32 archiveFlags = 0);

    /// The storable's stored form as the file at the URL, replacing it only when the storable's save succeeded
    /// and every byte reached the disk.
    static bool saveStorableToFile (IStorable& storable, const IUrl& url);
    /// Lets the storable read itself from the file at the URL; false when it cannot be opened.
    static bool loadStorableFromFile (IStorable& storable, const IUrl& url);
};

} // namespace Tyx

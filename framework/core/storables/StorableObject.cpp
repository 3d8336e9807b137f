/*
 * Implements IStorable for framework objects by writing and reading XML archives whose root
 * element names the object's class. File saves first build the whole stored form in a MemoryStream
 * through writeToMemory. Only when the writer succeeded does replaceFile hand exactly those bytes
 * to AtomicFile::replace, so the file on disk changes only after a complete save. File loads open
 * a parse stream through the system file system. The same helpers serve any Object (through
 * XmlArchive) and any IStorable (through its own save and load).
 */
#include "core/storables/StorableObject.h"

#include "core/files/AtomicFile.h"
#include "core/filetypes/StandardFileType.h"
#include "tyx/core/filetypes/FileType.h"
#include "core/archives/XmlArchive.h"
#include "core/streams/MemoryStream.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/IFileTypeRegistry.h"
#include "tyx/system/SystemModule.h"

namespace Tyx {

TYX_DEFINE_CLASS_HIDDEN (StorableObject, Object);

namespace {

/// The stored form made by the writer, in memory; null when the writer failed or memory ran out.
template <class Writer>
AutoPtr<MemoryStream> writeToMemory (const Writer& writer)
{
    AutoPtr<MemoryStream> memory (new MemoryStream);
    // A false from the writer drops the partly written bytes, so replaceFile gets null and the
    // file is never touched.
    if (!memory || !writer (memory.get ()))
        return AutoPtr<MemoryStream> ();
    return memory;
}

bool replaceFile (const IUrl& url, MemoryStream* memory)
{
    // Writes the first getSize bytes of the buffer, which are the written content and not the
    // whole capacity; a null memory stops here.
    return memory && AtomicFile::replace (url, memory->getBuffer (), memory->getSize ());
}

IStream* openForReading (const IUrl& url)
{
    IFileSystem* fileSystem = GetFileSystem ();
    // Without a file system this gives null, which loadFromFile and loadStorableFromFile report as
    // false.
    return fileSystem ? fileSystem->openStream (url, IFileSystem::kOpenToParse) : nullptr;
}

} // namespace

tresult StorableObject::queryInterface (UIDRef iid, void** object)
{
    // Only IStorable is answered here; every other interface goes on to the base class.
    if (object && answerInterface<IStorable> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

bool StorableObject::getFormat (FileType& type)
{
    // When the registry has no valid XML type, the caller's type is left untouched.
    const FileType& xml = getStandardFileType (IFileTypeRegistry::kXmlFile);
    if (!xml.isValid ())
        return false;
    type = xml;
    return true;
}

bool StorableObject::save (IStream* stream)
{
    return saveToStream (*this, stream, 0);
}

bool StorableObject::load (IStream* stream)
{
    return loadFromStream (*this, stream, 0);
}

bool StorableObject::saveToStream (const Object& object, IStream* stream, int32 archiveFlags)
{
    if (!stream)
        return false;
    XmlArchive archive (stream);
    // The flags are set before saveObject so that they govern the whole write.
    archive.flags = archiveFlags;
    // The root name comes from the object's actual class, so loadFromStream succeeds only into an
    // object of that same class.
    return archive.saveObject (object.myClass ().getPersistentName (), object);
}

bool StorableObject::loadFromStream (Object& object, IStream* stream, int32 archiveFlags)
{
    if (!stream)
        return false;
    XmlArchive archive (stream);
    archive.flags = archiveFlags;
    return archive.loadObject (object.myClass ().getPersistentName (), object);
}

bool StorableObject::saveToFile (const Object& object, const IUrl& url, int32 archiveFlags)
{
    AutoPtr<MemoryStream> memory = writeToMemory (
        [&] (IStream* stream) { return saveToStream (object, stream, archiveFlags); });
    return replaceFile (url, memory.get ());
}

bool StorableObject::loadFromFile (Object& object, const IUrl& url, int32 archiveFlags)
{
    // The AutoPtr releases the stream when the function returns, which is after the load has
    // finished.
    AutoPtr<IStream> stream (openForReading (url));
    return stream && loadFromStream (object, stream.get (), archiveFlags);
}

bool StorableObject::saveStorableToFile (IStorable& storable, const IUrl& url)
{
    AutoPtr<MemoryStream> memory = writeToMemory ([&] (IStream* stream) { return storable.save (stream); });
    return replaceFile (url, memory.get ());
}

bool StorableObject::loadStorableFromFile (IStorable& storable, const IUrl& url)
{
    AutoPtr<IStream> stream (openForReading (url));
    return stream && storable.load (stream.get ());
}

} // namespace Tyx

/*
 * Reads and writes the items of a package through a file system: objects go through an XML
 * archive, and storables through their own load and save. Saving wraps the work in a task. A file
 * system that defers item writing takes the task over; any other gets the item built in memory and
 * then written, atomically where the stream allows. Archives made here carry the handler's
 * context, so an archived object can find its handler again through fromStorage.
 */
#include "core/archives/ArchiveHandler.h"

#include "core/attributes/Storage.h"
#include "core/archives/XmlArchive.h"
#include "core/streams/MemoryStream.h"
#include "core/streams/StreamWriting.h"
#include "core/url/Url.h"
#include "tyx/base/Debug.h"
#include "tyx/strings/String.h"
#include "tyx/system/IFileUtilities.h"
#include "tyx/system/SystemModule.h"

namespace Tyx {

// Handlers and tasks need a file system or an object to work on: nothing creates them by name.
MetaClass ArchiveHandler::metaClass (&Object::metaClass, "ArchiveHandler", nullptr, nullptr, true);
MetaClass ArchiveSaveTask::metaClass (&Object::metaClass, "ArchiveSaveTask", nullptr, nullptr, true);
MetaClass ObjectSaveTask::metaClass (&ArchiveSaveTask::metaClass, "ObjectSaveTask", nullptr, nullptr, true);
MetaClass StorableSaveTask::metaClass (&ArchiveSaveTask::metaClass, "StorableSaveTask", nullptr, nullptr, true);

namespace {

void makePackageUrl (Url& url, const String& path)
{
    url.setPath (path, IUrl::kFile);
}

void warnLoadFailed (const String& path)
{
    MutableCString ascii (path);
    debugWarning ("Failed to load \"%s\" from package!\n", ascii.str ());
}

} // namespace

//------------------------------------------------------------------------------------------------------------------
// ArchiveHandler
//------------------------------------------------------------------------------------------------------------------

ArchiveHandler::ArchiveHandler (IFileSystem* fileSystem, const CString& archiveName)
    : archiveName (archiveName)
{
    // The file system is retained and may be null, in which case every open and save fails.
    this->fileSystem.share (fileSystem);
    // A plain pointer: the archives retain the context, and the context must not keep its handler alive.
    context.setAttribute (kContextID, Variant (asUnknown ()), 0);
}

ArchiveHandler::~ArchiveHandler ()
{
    // The context dies with the handler; nobody may find the handler through it any more.
    context.removeAll ();
}

IStream* ArchiveHandler::openStream (const String& path, int32 mode)
{
    if (!fileSystem)
        return nullptr;
    Url url;
    makePackageUrl (url, path);
    return fileSystem->openStream (url, mode);
}

bool ArchiveHandler::loadObject (const String& path, const CString& rootName, Object& object)
{
    // The stream is declared before the archive, so the archive, which borrows the stream, is
    // destroyed before the stream is released.
    AutoPtr<IStream> stream (openStream (path, IFileSystem::kOpenToParse));
    if (!stream)
        return false;
    // The archive gets the handler's context, so the object loading from it can reach the handler
    // through fromStorage.
    XmlArchive archive (stream.get (), &context, archiveName);
    bool result = archive.loadObject (rootName, object);
    if (!result)
        warnLoadFailed (path);
    return result;
}

bool ArchiveHandler::loadStorable (const String& path, IStorable& storable)
{
    AutoPtr<IStream> stream (openStream (path, IFileSystem::kOpenToParse));
    if (!stream)
        return false;
    bool result = storable.load (stream.get ());
    if (!result)
        warnLoadFailed (path);
    return result;
}

IStream* ArchiveHandler::readToMemory (const String& path)
{
    AutoPtr<IStream> stream (openStream (path, IFileSystem::kOpenRead));
    if (!stream)
        return nullptr;
    // The whole item is copied into memory, so the caller can read it after the package stream is
    // released here.
    AutoPtr<MemoryStream> memory (new MemoryStream (1024));
    if (!memory)
        return nullptr;
    IFileUtilities* utilities = GetFileUtilities ();
    if (!utilities || !utilities->copyStream (*memory, *stream, nullptr, -1))
        return nullptr;
    // The stream is rewound so the caller reads from the first byte; the caller receives the
    // memory stream's one reference.
    memory->seek (0, IStream::kSeekSet);
    return memory.detach ();
}

bool ArchiveHandler::saveItem (const String& path, ArchiveSaveTask* task, int32 flags)
{
    // held takes over the task's reference at once, so the task is released on every return that
    // does not hand it on.
    AutoPtr<ArchiveSaveTask> held (task);
    if (!task)
        return false;
    if (fileSystem)
    {
        UnknownPtr<IDeferredItemWriter> deferred (fileSystem.get ());
        if (deferred)
        {
            Url url;
            makePackageUrl (url, path);
            // The package takes over the task's reference and writes the item when it writes itself.
            return deferred->addDeferredItem (url, held.detach (), flags) != 0;
        }
    }
    // Without a deferring writer the item is written now, and held releases the task afterwards.
    return writeNow (path, *task);
}

bool ArchiveHandler::writeNow (const String& path, IPackageItemWriter& writer)
{
    if (!fileSystem)
        return false;
    // The item is made in memory first: a writer that fails half-way never reaches the file.
    AutoPtr<MemoryStream> memory (new MemoryStream (1024));
    if (!memory || writer.writeItem (memory.get (), reserved.get ()) != kResultOk)
        return false;

    Url url;
    makePackageUrl (url, path);
    AutoPtr<IStream> stream;
    if (fileSystem.get () == GetFileSystem ())
    {
        // The system's own file system: its files are replaced through an atomic stream.
        IFileUtilities* utilities = GetFileUtilities ();
        stream = adopt (utilities ? utilities->openAtomicStream (url) : nullptr);
    }
    else
        stream = adopt (fileSystem->openStream (url, IFileSystem::kOpenCreate));
    // Missing utilities, a missing atomic stream or a refused create all end here, with the file
    // not yet touched.
    if (!stream)
        return false;

    bool written = writeFully (*stream, memory->getBuffer (), memory->getSize ());
    // A file system whose streams replace their file at commit (a folder's) keeps the old item on failure.
    UnknownPtr<IAtomicFileStream> atomic (stream.get ());
    if (atomic)
    {
        if (!written)
        {
            atomic->discard ();
            return false;
        }
        return atomic->commit ();
    }
    // With a plain stream, part of the item may remain when the write failed.
    return written;
}

bool ArchiveHandler::saveStorable (const String& path, IStorable* storable)
{
    if (!storable)
        return false;
    // The new task's reference goes to saveItem, which either releases it or hands it to the
    // package.
    return saveItem (path, new StorableSaveTask (storable), 0);
}

bool ArchiveHandler::saveObject (const String& path, const CString& rootName, Object* object)
{
    if (!object)
        return false;
    // The task retains the handler and the object, so both stay alive until a deferred write runs.
    return saveItem (path, new ObjectSaveTask (this, rootName, object), 0);
}

ArchiveHandler* ArchiveHandler::fromStorage (const Storage& storage)
{
    // The handler's own pointer from its context, found through the archive the storage belongs
    // to; it is null when the storage has no archive or no context.
    IUnknown* handler = storage.getContextObject (kContextID);
    Object* object = handler ? Object::unknownCast (handler) : nullptr;
    // The class check guards the cast, because any object could be stored under the same
    // identifier.
    return object && object->isClass (metaClass) ? static_cast<ArchiveHandler*> (object) : nullptr;
}

//------------------------------------------------------------------------------------------------------------------
// save tasks
//------------------------------------------------------------------------------------------------------------------

tresult ArchiveSaveTask::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<IPackageItemWriter> (this, iid, object))
        return kResultOk;
    return Object::queryInterface (iid, object);
}

ObjectSaveTask::ObjectSaveTask (ArchiveHandler* handler, const CString& rootName, Object* object)
    : rootName (rootName)
{
    this->handler.share (handler);
    this->object.share (object);
}

tresult ObjectSaveTask::writeItem (IStream* stream, IUnknown*)
{
    if (!stream || !handler || !object)
        return kResultFailed;
    // Saving uses the same context and name as loading, so the saved object sees the same lookups.
    XmlArchive archive (stream, &handler->getContext (), handler->getArchiveName ());
    return archive.saveObject (rootName, *object) ? kResultOk : kResultFailed;
}

StorableSaveTask::StorableSaveTask (IStorable* storable)
{
    this->storable.share (storable);
}

tresult StorableSaveTask::writeItem (IStream* stream, IUnknown*)
{
    if (!stream || !storable)
        return kResultFailed;
    // The storable writes straight into the stream it is given: the memory stream from writeNow,
    // or the stream a deferring package passes.
    return storable->save (stream) ? kResultOk : kResultFailed;
}

} // namespace Tyx

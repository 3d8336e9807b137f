/*
 * Answers file attributes by running each registered handler that accepts the file's type over one
 * entry. Without a database a fresh entry is read on every request. With one, the database keeps
 * entries, and they are read again only when new or, under kCheckFile, older than the file.
 * getAttribute calls getAttributes while holding the same lock, so the lock must be re-entrant.
 */
#include "presets/attributes/FileAttributeStore.h"

#include "presets/attributes/FileAttributeHandler.h"
#include "presets/attributes/FileAttributes.h"
#include "presets/attributes/SqlFileAttributeDatabase.h"
#include "presets/attributes/XmlFileAttributeDatabase.h"
#include "presets/datastore/DateStamp.h"
#include "tyx/core/filetypes/FileType.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/ILogger.h"
#include "tyx/system/ISystem.h"
#include "tyx/system/SystemModule.h"

namespace Tyx {

using Threading::ScopedLock;

Object* FileAttributeStore::createNewObject (MetaClass&)
{
    return new FileAttributeStore;
}

MetaClass FileAttributeStore::metaClass (&Object::metaClass, "FileAttributeStore", &FileAttributeStore::createNewObject,
                                         nullptr, true);

FileAttributeStore::FileAttributeStore ()
: handlers (10)
{
    handlers.setOwnsObjects (true);
}

FileAttributeStore::~FileAttributeStore ()
{
    setDatabaseOpen (false, String ());
    handlers.removeAll ();
}

void FileAttributeStore::registerHandler (FileAttributeHandler* handler)
{
    if (!handler)
        return;
    ScopedLock<Threading::CriticalSection> guard (lock);
    // When the array refuses the handler, the reference taken over from the caller is dropped here
    // so that it is not leaked.
    if (!handlers.add (handler))
        handler->release ();
}

void FileAttributeStore::readWithHandlers (Attributes& entry, const IUrl& url)
{
    const FileType& type = url.getFileType ();
    // All handlers that accept the type run in registration order over the same entry; a failing
    // one is logged and the loop goes on.
    for (int32 i = 0; i < handlers.count (); i++)
        if (auto* handler = static_cast<FileAttributeHandler*> (handlers.at (i)); handler && handler->canHandle (type))
            if (!handler->readAttributes (entry, url))
            {
                // The entry keeps what the other handlers read, and is read again once the file changes.
                String path;
                url.getNativePath (path);
                if (ILogger* logger = GetLogger ())
                    logger->log (kLogWarning, String ("File attributes: \"").append (path).append (
                                                  String ("\" could not be read; it is read again when it changes")));
            }
}

Attributes* FileAttributeStore::getAttributes (const IUrl& url, int32 flags)
{
    ScopedLock<Threading::CriticalSection> guard (lock);
    IFileSystem* fileSystem = GetFileSystem ();
    if (!database)
    {
        // Without a database, kCheckFile only asks that the file exist; the entry is then read on
        // every call, and the caller owns the one reference from new.
        if ((flags & kCheckFile) && (!fileSystem || !fileSystem->exists (url)))
            return nullptr;
        auto* entry = new Attributes;
        if (entry)
            readWithHandlers (*entry, url);
        return entry;
    }

    FileAttributes* entry = database->lookup (url);
    bool read = entry == nullptr;
    if (entry && (flags & kCheckFile))
    {
        FileInfo info;
        if (!fileSystem || !fileSystem->getFileInfo (info, url))
        {
            // A kept entry whose file is gone is dropped from the database.
            database->remove (entry);
            return nullptr;
        }
        // Example: an entry read at 10:00 for a file last modified at 10:05 has the older stamp,
        // so it is read again; without kCheckFile a kept entry is never read again.
        read = makeDateStamp (entry->getModified ()) < makeDateStamp (info.modifiedTime);
    }
    if (!entry)
        entry = database->create (url);
    if (!entry)
        return nullptr;
    if (read)
    {
        readWithHandlers (*entry, url);
        // Stamps the read time, which a later kCheckFile request compares with the file's
        // modification time.
        database->setModified (entry);
    }
    // The database keeps its own reference; this one is the caller's.
    entry->retain ();
    return entry;
}

bool FileAttributeStore::getAttribute (Variant& value, const IUrl& url, const char* id, int32 flags)
{
    ScopedLock<Threading::CriticalSection> guard (lock);
    // Cleared first, so a false result leaves value empty.
    value.clear ();
    AutoPtr<Attributes> entry = adopt (getAttributes (url, flags));
    if (!entry || !entry->getAttribute (value, id))
        return false;
    value.share ();
    return true;
}

void FileAttributeStore::setDatabaseOpen (bool open, const String& name)
{
    ScopedLock<Threading::CriticalSection> guard (lock);
    if (open && !database)
    {
        Url file;
        if (ISystem* system = GetSystem ())
            system->getFolder (file, ISystem::kAppSupportFolder);
        if (IFileSystem* fileSystem = GetFileSystem ())
            if (!fileSystem->exists (file))
                fileSystem->makeFolder (file);
        String fileName (name.isEmpty () ? String ("FileAttributeStore") : name);
        // With an empty name the file is FileAttributeStore.db in the application support folder,
        // and the fallback below is FileAttributeStore.dbxml.
        file.descend (fileName.append (String (".db")), IUrl::kFile);
        auto sql = makeAuto<SqlFileAttributeDatabase> (file);
        if (sql->open ())
            database = sql;
        else
        {
            Url xml (file);
            xml.setExtension (String ("dbxml"), true);
            database = makeAuto<XmlFileAttributeDatabase> (xml);
            // Always usable: a missing or unreadable file starts it empty, and it says which it was.
            (void) database->open ();
        }
    }
    else if (!open && database)
    {
        // Forced, so that pending entries below the flush threshold are written too.
        database->flush (true);
        database->close ();
        database = nullptr;
    }
}

} // namespace Tyx

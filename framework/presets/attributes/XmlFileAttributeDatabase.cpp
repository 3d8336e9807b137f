/*
 * Keeps file attribute entries in one array sorted by FileAttributes order, read from an XML file
 * at open and written back whole at close. lookup, create and remove work on that array only; save
 * and load move all of it to and from storage. A file that exists but fails to load sets keepFile,
 * so close never writes over it.
 */
#include "presets/attributes/XmlFileAttributeDatabase.h"

#include "core/attributes/Storage.h"
#include "core/storables/StorableObject.h"
#include "presets/attributes/FileAttributes.h"
#include "tyx/system/IFileSystem.h"
#include "tyx/system/ILogger.h"
#include "tyx/system/SystemModule.h"

namespace Tyx {

MetaClass XmlFileAttributeDatabase::metaClass (&FileAttributeDatabase::metaClass, "XmlFileAttributeDatabase",
                                               nullptr, nullptr, true);

XmlFileAttributeDatabase::XmlFileAttributeDatabase (const IUrl& file)
: FileAttributeDatabase (file), entries (10)
{
    entries.setOwnsObjects (true);
}

bool XmlFileAttributeDatabase::open ()
{
    IFileSystem* fileSystem = GetFileSystem ();
    // A missing file is no error: the database starts empty and close writes a new file.
    if (!fileSystem || !fileSystem->exists (file))
        return true;
    if (!StorableObject::loadFromFile (*this, file))
    {
        keepFile = true;
        String path;
        file.getNativePath (path);
        if (ILogger* logger = GetLogger ())
            logger->log (kLogError, String ("File attributes: \"").append (path).append (
                                        String ("\" does not load; it is left as it is and not written")));
    }
    return true;
}

void XmlFileAttributeDatabase::close ()
{
    if (!keepFile)
        StorableObject::saveToFile (*this, file);
}

FileAttributes* XmlFileAttributeDatabase::lookup (const IUrl& url)
{
    // A temporary entry serves as the search key, ordered like the stored entries.
    FileAttributes key (url);
    return static_cast<FileAttributes*> (entries.binarySearch (key));
}

FileAttributes* XmlFileAttributeDatabase::create (const IUrl& url)
{
    auto* entry = new XmlFileAttributes (url);
    // An entry the array refuses is released, and null is returned.
    if (entry && !entries.addSorted (entry))
    {
        entry->release ();
        return nullptr;
    }
    return entry;
}

void XmlFileAttributeDatabase::remove (FileAttributes* entry)
{
    if (entry && entries.remove (entry))
        entry->release ();
}

bool XmlFileAttributeDatabase::save (const Storage& storage) const
{
    storage.getAttributes ().queueObjects ("", entries, IAttributeList::kShare);
    return true;
}

bool XmlFileAttributeDatabase::load (const Storage& storage)
{
    // Objects are taken until none is left; one the array refuses is released.
    while (Object* object = storage.getAttributes ().unqueueObject ("", FileAttributes::metaClass))
        if (!entries.addSorted (object))
            object->release ();
    return true;
}

} // namespace Tyx

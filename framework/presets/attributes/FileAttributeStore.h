#pragma once

#include "core/containers/ObjectArray.h"
#include "core/kernel/Singleton.h"
#include "core/objects/Object.h"
#include "tyx/threading/SyncObject.h"

namespace Tyx {

class Attributes;
class FileAttributeDatabase;
class FileAttributeHandler;
class IUrl;
class Variant;

/// Answers attributes of files that take work to read (the meta information inside a preset package) through
/// registered handlers; with a database open it keeps what it read and answers from there while the file has
/// not changed. Process-wide; every operation takes its re-entrant lock.
class FileAttributeStore : public Object, public Singleton<FileAttributeStore>
{
    TYX_DECLARE_CLASS (FileAttributeStore, Object)

public:
    /// Bits of the request flags.
    enum Flags : int32
    {
        kCheckFile = 0x1        ///< the file must exist, and a kept entry must not be older than the file
    };

    FileAttributeStore ();
    ~FileAttributeStore () override;        ///< closes the database (written), then releases the handlers

    void registerHandler (FileAttributeHandler* handler);   ///< takes over the caller's reference
    /// The attribute of the file into value (holding its own reference); false when not found.
    bool getAttribute (Variant& value, const IUrl& url, const char* id, int32 flags = 0);
    /// The file's entry (one reference for the caller) or null.
    Attributes* getAttributes (const IUrl& url, int32 flags = 0);
    /// Opens the database 'Apps'/name.db (name "FileAttributeStore" when empty; the XML one name.dbxml when SQLite
    /// will not take it), or closes it, written.
    void setDatabaseOpen (bool open, const String& name);
    FileAttributeDatabase* getDatabase () const { return database; }     ///< null while closed

private:
    ObjectArray handlers;
    AutoPtr<FileAttributeDatabase> database;
    Threading::CriticalSection lock;

    void readWithHandlers (Attributes& entry, const IUrl& url);
};

} // namespace Tyx

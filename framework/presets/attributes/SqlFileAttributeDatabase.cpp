/*
 * Keeps attribute entries in an SQL table behind a sorted in-memory cache. lookup answers from the
 * cache, or else from a bound SELECT whose BLOB is loaded into a new cached entry. create queues a
 * row insert and setModified queues a data update. flush writes both queues in one transaction,
 * with inserts before updates, because a new entry that was read sits in both queues and its row
 * must exist before its data is set.
 */
#include "presets/attributes/SqlFileAttributeDatabase.h"

#include "core/database/SqlTransaction.h"
#include "core/storables/StorableObject.h"
#include "core/streams/MemoryStream.h"
#include "presets/attributes/FileAttributes.h"
#include "tyx/core/database/ISqlEngine.h"
#include "tyx/core/streams/IMemoryStream.h"
#include "tyx/system/ILogger.h"
#include "tyx/system/SystemModule.h"

#include <algorithm>

namespace Tyx {

using namespace Database;

MetaClass SqlFileAttributeDatabase::metaClass (&FileAttributeDatabase::metaClass, "SqlFileAttributeDatabase",
                                               nullptr, nullptr, true);

SqlFileAttributeDatabase::SqlFileAttributeDatabase (const IUrl& file)
: FileAttributeDatabase (file), cache (10)
{
    cache.setOwnsObjects (true);
}

SqlFileAttributeDatabase::~SqlFileAttributeDatabase ()
{
    // The statement prepared on the connection is released before the connection closes.
    lookupStatement = nullptr;
    connection.close ();
}

void SqlFileAttributeDatabase::logProblem (const char* what) const
{
    String path;
    file.getNativePath (path);
    if (ILogger* logger = GetLogger ())
        logger->log (kLogError, String ("File attributes: \"").append (path).append (String ("\" ")).append (String (what)));
}

bool SqlFileAttributeDatabase::open ()
{
    // With no SQL engine, open returns false without a log line, and the store then falls back to
    // its XML database.
    if (!connection.hasEngine ())
        return false;
    if (!connection.open (file))
    {
        logProblem ("is not a database; it is left as it is");
        return false;
    }
    // A damaged database opens; creating the table in it would write into the damage.
    SqlStatement check;
    // quick_check answers with one row, "ok", for a sound file; any other answer or any failure
    // counts as damage.
    bool healthy = check.prepare (connection, "PRAGMA quick_check") && check.step () == kResultOk;
    if (healthy)
    {
        AutoPtr<ISqlResults> results = adopt (check.getResults ());
        Variant answer;
        String text;
        healthy = results && results->getValue (0, answer) && answer.toString (text) && text == "ok";
    }
    check.execute ();
    if (!healthy)
    {
        connection.close ();
        logProblem ("is damaged; it is left as it is");
        return false;
    }
    connection.execute (kCreateTable);
    connection.execute (kCreateIndex);
    lookupStatement = makeAuto<SqlStatement> ();
    if (!lookupStatement->prepare (connection, kSelect))
    {
        lookupStatement = nullptr;
        connection.close ();
        logProblem ("cannot be read; it is left as it is");
        return false;
    }
    return true;
}

void SqlFileAttributeDatabase::close ()
{
    lookupStatement = nullptr;
    connection.close ();
}

FileAttributes* SqlFileAttributeDatabase::lookup (const IUrl& url)
{
    FileAttributes key (url);
    // The key only supplies the path and hash for the binary search and the bound values; a cache
    // hit costs no query.
    if (auto* cached = static_cast<FileAttributes*> (cache.binarySearch (key)))
        return cached;
    if (!lookupStatement)
        return nullptr;
    const Variant values[] = {Variant (static_cast<int64> (key.getHash ())), Variant (key.getPath ())};
    FileAttributes* found = nullptr;
    if (lookupStatement->bind (values, 2))
    {
        AutoPtr<ISqlResults> results = adopt (lookupStatement->getResults ());
        Variant data;
        if (results && results->hasRow () && results->getValue (0, data))
        {
            UnknownPtr<IMemoryStream> stream (data.getObject ());
            auto entry = makeAuto<FileAttributes> ();
            // FileAttributes::load does not set the path, so the key's path and hash are set here.
            entry->setPath (key.getPath ());
            if (stream && StorableObject::loadFromStream (*entry, stream.get ()) && cache.addSorted (entry))
            {
                // makeAuto's reference goes at the end of the scope; this one is the cache's, and
                // the caller gets the entry unretained.
                entry->retain ();
                found = entry;
            }
        }
    }
    lookupStatement->execute ();
    return found;
}

FileAttributes* SqlFileAttributeDatabase::create (const IUrl& url)
{
    auto* entry = new FileAttributes (url);
    // When the cache refuses the entry, its only reference is released and null is returned.
    if (!entry || !cache.addSorted (entry))
    {
        if (entry)
            entry->release ();
        return nullptr;
    }
    newEntries.push_back (entry);
    return entry;
}

void SqlFileAttributeDatabase::remove (FileAttributes* entry)
{
    if (!entry)
        return;
    // The entry is dropped from both queues before the cache lets it go, so flush never touches
    // it; any row already in the table stays.
    std::erase (newEntries, entry);
    std::erase (changedEntries, entry);
    if (cache.remove (entry))
        entry->release ();
}

void SqlFileAttributeDatabase::setModified (FileAttributes* entry)
{
    FileAttributeDatabase::setModified (entry);
    // Queued only once, however often the entry is read again before a flush.
    if (entry && std::find (changedEntries.begin (), changedEntries.end (), entry) == changedEntries.end ())
        changedEntries.push_back (entry);
}

bool SqlFileAttributeDatabase::writeEntries (const char* sql, const std::vector<FileAttributes*>& entries,
                                             bool withData)
{
    SqlStatement statement;
    if (!statement.prepare (connection, sql))
        return false;
    for (FileAttributes* entry : entries)
    {
        auto stream = makeAuto<MemoryStream> (1024);
        if (withData && !StorableObject::saveToStream (*entry, stream))
            return false;
        stream->seek (0, IStream::kSeekSet);
        const Variant path (entry->getPath ());
        const Variant hash (static_cast<int64> (entry->getHash ()));
        const Variant data (static_cast<IUnknown*> (static_cast<IMemoryStream*> (stream.get ())));
        const Variant inserted[] = {path, hash};
        const Variant updated[] = {data, hash, path};
        // Values go in placeholder order: path and hash for the insert; data, hash and path for
        // the update.
        if (!(withData ? statement.bind (updated, 3) : statement.bind (inserted, 2)) || statement.step () == kResultFailed)
            return false;
        statement.execute ();
    }
    return true;
}

void SqlFileAttributeDatabase::flush (bool force)
{
    const size_t pending = newEntries.size () + changedEntries.size ();
    // Example: 100 new entries that were each read count twice, giving 200 pending, so an unforced
    // flush writes them; at 150 it waits. With the connection closed, or the transaction not
    // begun, the queues stay for a later flush.
    if (pending == 0 || (!force && pending < static_cast<size_t> (kFlushThreshold)) || !connection.isOpen ())
        return;
    Database::SqlTransaction transaction (connection);
    if (!transaction.isBegun ())
        return;
    bool written = (newEntries.empty () || writeEntries (kInsert, newEntries, false))
                   && (changedEntries.empty () || writeEntries (kUpdate, changedEntries, true));
    // Once writing was tried, the queues are emptied either way; after a failure the entries stay
    // in the cache only.
    newEntries.clear ();
    changedEntries.clear ();
    if (written && transaction.commit ())
        return;
    logProblem ("could not be written; the entries stay in memory only");
}

} // namespace Tyx

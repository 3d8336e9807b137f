#pragma once

#include "core/containers/ObjectArray.h"
#include "core/database/SqlConnection.h"
#include "core/database/SqlStatement.h"
#include "presets/attributes/FileAttributeDatabase.h"

#include <vector>

namespace Tyx {

/// The attribute lists in an SQL table "files" (path, hash, the entry as an XML archive BLOB), with a sorted
/// cache of what was read. New and changed entries are written in one transaction per flush; a non-forced flush
/// waits for 200 of them. Every value is bound, never part of the SQL text.
class SqlFileAttributeDatabase : public FileAttributeDatabase
{
    TYX_DECLARE_CLASS (SqlFileAttributeDatabase, FileAttributeDatabase)

public:
    static constexpr int32 kFlushThreshold = 200;

    static constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS files (id INTEGER PRIMARY KEY, path TEXT, hash INTEGER, data BLOB)";
    static constexpr const char* kCreateIndex = "CREATE INDEX IF NOT EXISTS files_hash on files (hash)";
    static constexpr const char* kSelect = "SELECT data FROM files WHERE hash=? AND path=?";
    static constexpr const char* kInsert = "INSERT INTO files (path,hash) values (?,?)";
    static constexpr const char* kUpdate = "UPDATE files SET data=? WHERE hash=? AND path=?";

    explicit SqlFileAttributeDatabase (const IUrl& file = Url ());
    ~SqlFileAttributeDatabase () override;

    /// False when there is no SQL engine, or the file is not a database or is damaged (then one error line
    /// names it, and it is left untouched).
    [[nodiscard]] bool open () override;
    void close () override;
    FileAttributes* lookup (const IUrl& url) override;
    FileAttributes* create (const IUrl& url) override;
    void remove (FileAttributes* entry) override;
    void setModified (FileAttributes* entry) override;      ///< and marked changed
    void flush (bool force) override;

private:
    Database::SqlConnection connection;
    AutoPtr<Database::SqlStatement> lookupStatement;      ///< prepared while open
    ObjectArray cache;                          ///< owned, sorted by FileAttributes::compare
    std::vector<FileAttributes*> newEntries;    ///< owned by the cache
    std::vector<FileAttributes*> changedEntries;

    [[nodiscard]] bool writeEntries (const char* sql, const std::vector<FileAttributes*>& entries, bool withData);
    void logProblem (const char* what) const;
};

} // namespace Tyx

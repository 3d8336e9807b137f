#pragma once

// A mutation that knows SQLite database files: the input is opened as a database in memory, one row of one of its
// tables is changed (a value's bytes through libFuzzer's own mutation, a value of another type, the row copied a
// few times or removed) and the database is written out again, so that the stores' readers get rows that SQLite
// accepts and not only pages that it refuses. Some inputs, and every one that is not a database, take libFuzzer's
// plain mutation, which keeps the file's own checks under test.

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

extern "C" size_t LLVMFuzzerMutate (uint8_t* data, size_t size, size_t maxSize);

namespace Tyx::Fuzzing {

/// A name as an SQL identifier (the input's table and column names may hold anything).
inline std::string quoteName (const std::string& name)
{
    std::string quoted = "\"";
    for (char c : name)
        quoted += c == '"' ? std::string ("\"\"") : std::string (1, c);
    return quoted + "\"";
}

/// Every text the statement answers in its first column.
inline std::vector<std::string> selectTexts (sqlite3* db, const std::string& sql, int column = 0)
{
    std::vector<std::string> texts;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2 (db, sql.c_str (), -1, &statement, nullptr) == SQLITE_OK)
        while (sqlite3_step (statement) == SQLITE_ROW && texts.size () < 256)
            if (const unsigned char* text = sqlite3_column_text (statement, column))
                texts.emplace_back (reinterpret_cast<const char*> (text));
    sqlite3_finalize (statement);
    return texts;
}

/// Changes one row of the database (see above); false when nothing was changed.
inline bool mutateRow (sqlite3* db, std::minstd_rand& random, size_t maxBytes)
{
    const auto tables = selectTexts (db, "SELECT name FROM sqlite_master WHERE type='table'");
    if (tables.empty ())
        return false;
    const std::string table = quoteName (tables[random () % tables.size ()]);
    const auto columns = selectTexts (db, "PRAGMA table_info(" + table + ")", 1);
    const auto rows = selectTexts (db, "SELECT rowid FROM " + table + " LIMIT 256");
    if (columns.empty () || rows.empty ())
        return false;
    const std::string row = rows[random () % rows.size ()];
    const std::string column = quoteName (columns[random () % columns.size ()]);
    auto run = [&] (const std::string& sql, auto&& bind) {
        sqlite3_stmt* statement = nullptr;
        bool done = sqlite3_prepare_v2 (db, sql.c_str (), -1, &statement, nullptr) == SQLITE_OK;
        if (done)
        {
            bind (statement);
            done = sqlite3_step (statement) == SQLITE_DONE;
        }
        sqlite3_finalize (statement);
        return done;
    };
    auto noValue = [] (sqlite3_stmt*) {};
    switch (random () % 8)
    {
        case 0:     // the row a few times more: a store that grows in one table only
        {
            bool copied = false;
            for (unsigned i = 1 + random () % 8; i > 0; i--)
                copied = run ("INSERT INTO " + table + " SELECT * FROM " + table + " WHERE rowid=" + row, noValue) || copied;
            return copied;
        }
        case 1:
            return run ("DELETE FROM " + table + " WHERE rowid=" + row, noValue);
        case 2:     // a value of another type
        {
            const unsigned type = random () % 4;
            const int64_t number = int64_t (random ()) - int64_t (random ()) * 65536;
            return run ("UPDATE " + table + " SET " + column + "=? WHERE rowid=" + row, [&] (sqlite3_stmt* statement) {
                if (type == 0)
                    sqlite3_bind_null (statement, 1);
                else if (type == 1)
                    sqlite3_bind_int64 (statement, 1, number);
                else if (type == 2)
                    sqlite3_bind_double (statement, 1, double (number) / 7.0);
                else
                    sqlite3_bind_zeroblob (statement, 1, int (random () % 64));
            });
        }
        default:    // the value's bytes mutated, kept as text or as blob
        {
            std::vector<uint8_t> bytes;
            bool text = true;
            sqlite3_stmt* statement = nullptr;
            const std::string read = "SELECT " + column + " FROM " + table + " WHERE rowid=" + row;
            if (sqlite3_prepare_v2 (db, read.c_str (), -1, &statement, nullptr) == SQLITE_OK && sqlite3_step (statement) == SQLITE_ROW)
            {
                text = sqlite3_column_type (statement, 0) != SQLITE_BLOB;
                const void* value = text ? static_cast<const void*> (sqlite3_column_text (statement, 0)) : sqlite3_column_blob (statement, 0);
                const int size = sqlite3_column_bytes (statement, 0);
                if (value && size > 0 && size_t (size) <= maxBytes)
                    bytes.assign (static_cast<const uint8_t*> (value), static_cast<const uint8_t*> (value) + size);
            }
            sqlite3_finalize (statement);
            const size_t before = bytes.size ();
            bytes.resize (before + 16 + before / 4);
            bytes.resize (LLVMFuzzerMutate (bytes.data (), before, bytes.size ()));
            return run ("UPDATE " + table + " SET " + column + "=? WHERE rowid=" + row, [&] (sqlite3_stmt* update) {
                if (text)
                    sqlite3_bind_text (update, 1, reinterpret_cast<const char*> (bytes.data ()), int (bytes.size ()), SQLITE_TRANSIENT);
                else
                    sqlite3_bind_blob (update, 1, bytes.data (), int (bytes.size ()), SQLITE_TRANSIENT);
            });
        }
    }
}

/// libFuzzer's custom mutation for an input that is an SQLite database file (see above).
inline size_t mutateSqlite (uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    std::minstd_rand random (seed);
    if (random () % 4 == 0 || size == 0)
        return LLVMFuzzerMutate (data, size, maxSize);
    sqlite3* db = nullptr;
    auto* copy = static_cast<unsigned char*> (sqlite3_malloc64 (size));
    if (!copy || sqlite3_open (":memory:", &db) != SQLITE_OK)
    {
        sqlite3_free (copy);
        sqlite3_close (db);
        return LLVMFuzzerMutate (data, size, maxSize);
    }
    std::memcpy (copy, data, size);
    size_t written = 0;
    // The database takes over the copy, also when it refuses it.
    if (sqlite3_deserialize (db, "main", copy, sqlite3_int64 (size), sqlite3_int64 (size),
                             SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) == SQLITE_OK &&
        mutateRow (db, random, maxSize))
    {
        sqlite3_int64 length = 0;
        if (unsigned char* bytes = sqlite3_serialize (db, "main", &length, 0))
        {
            if (length > 0 && size_t (length) <= maxSize)
            {
                std::memcpy (data, bytes, size_t (length));
                written = size_t (length);
            }
            sqlite3_free (bytes);
        }
    }
    sqlite3_close (db);
    return written > 0 ? written : LLVMFuzzerMutate (data, size, maxSize);
}

} // namespace Tyx::Fuzzing

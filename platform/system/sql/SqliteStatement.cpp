#include "sql/SqliteStatement.h"

#include "sql/BlobStream.h"
#include "tyx/strings/String.h"

#include <bit>
#include <iterator>
#include <sqlite3.h>
#include <string>

namespace Tyx::Sqlite {

namespace {

constexpr unsigned char kNativeUTF16 = std::endian::native == std::endian::little ? SQLITE_UTF16LE : SQLITE_UTF16BE;

bool isASCII (const unsigned char* bytes, int count)
{
    for (int i = 0; i < count; i++)
        if (bytes[i] >= 0x80)
            return false;
    return true;
}

/// The text of ASCII bytes, a NUL among them kept as a unit as SQLite's own conversion keeps it.
String asciiText (const unsigned char* bytes, int count)
{
    uchar local[256];
    std::u16string longer;
    uchar* units = local;
    if (count > static_cast<int> (std::size (local)))
    {
        longer.resize (static_cast<size_t> (count));
        units = longer.data ();
    }
    for (int i = 0; i < count; i++)
        units[i] = bytes[i];
    String text;
    text.assign (units, count);
    return text;
}

/// SQLite's own conversion from UTF-8 to UTF-16 makes the noncharacters U+FFFE and U+FFFF U+FFFD, so a name holding
/// them would not read back as it was written. Whether the UTF-8 bytes of a value hold either; read them before the
/// UTF-16 units, since SQLite converts a value in place.
bool holdsNoncharacter (const unsigned char* utf8, int bytes)
{
    // U+FFFE and U+FFFF are EF BF BE and EF BF BF; a text without that pair of bytes holds neither.
    for (int i = 0; utf8 && i + 2 < bytes; i++)
        if (utf8[i] == 0xEF && utf8[i + 1] == 0xBF && (utf8[i + 2] == 0xBE || utf8[i + 2] == 0xBF))
            return true;
    return false;
}

/// Puts back the noncharacters of the UTF-8 bytes into the units SQLite's conversion gave. Only where every other
/// unit agrees with the bytes, so any other text reads exactly as SQLite reads it.
void restoreNoncharacters (const std::string& utf8, std::u16string& units)
{
    String decoded;
    decoded.appendCString (Encoding::kUTF8, utf8.data (), static_cast<int32> (utf8.size ()));
    if (decoded.length () != static_cast<int32> (units.size ()))
        return;
    for (int32 i = 0; i < decoded.length (); i++)
    {
        const uchar unit = decoded.at (i);
        const bool noncharacter = unit == 0xFFFE || unit == 0xFFFF;
        if ((noncharacter ? 0xFFFD : unit) != units[static_cast<size_t> (i)])
            return;
    }
    for (int32 i = 0; i < decoded.length (); i++)
        units[static_cast<size_t> (i)] = decoded.at (i);
}

} // namespace

SqliteStatement::SqliteStatement (SqliteConnection& connection, sqlite3_stmt* handle)
: handle (handle)
{
    this->connection.share (&connection);
}

SqliteStatement::~SqliteStatement ()
{
    sqlite3_finalize (handle);
}

tresult SqliteStatement::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<Database::ISqlStatement> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

//------------------------------------------------------------------------------------------------------------
// binding

tresult SqliteStatement::bind (int32 index, const Variant& value)
{
    if (index < 0 || index >= countParameters ())
    {
        connection->fail ("no parameter at that index");
        return kInvalidArgument;
    }
    // SQLite takes values only between runs.
    if (state != kReady)
        reset ();

    const int position = index + 1;     // SQLite counts parameters from 1
    int rc = SQLITE_OK;
    switch (value.getType ())
    {
    case Variant::kEmpty: rc = sqlite3_bind_null (handle, position); break;
    case Variant::kInt: rc = sqlite3_bind_int64 (handle, position, value.getInt ()); break;
    case Variant::kFloat: rc = sqlite3_bind_double (handle, position, value.getFloat ()); break;
    case Variant::kString: return bindText (position, value);
    case Variant::kObject: return bindObject (position, value);
    default:
        connection->fail ("a value of an unknown kind");
        return kInvalidArgument;
    }
    return rc == SQLITE_OK ? kResultOk : connection->fail (rc);
}

tresult SqliteStatement::bindText (int position, const Variant& value)
{
    IString* text = value.getString ();
    if (!text || text->length () == 0)
    {
        // A null pointer would bind NULL; an empty text is still a text.
        int rc = sqlite3_bind_text (handle, position, "", 0, SQLITE_STATIC);
        return rc == SQLITE_OK ? kResultOk : connection->fail (rc);
    }
    CharBuffer chars;
    if (text->getChars (chars) != kResultOk || !chars.chars)
        return connection->fail ("the text could not be read");
    // Bound as the UTF-16 units with their count, so that nothing in the text is lost or reinterpreted. A
    // lone surrogate goes in as U+FFFD: SQLite would pair it with whatever unit follows and lose that one.
    const auto length = static_cast<size_t> (text->length ());
    const uchar* units = chars.chars;
    std::u16string repaired;
    for (size_t i = 0; i < length; i++)
    {
        const bool lead = units[i] >= 0xD800 && units[i] <= 0xDBFF;
        const bool trail = units[i] >= 0xDC00 && units[i] <= 0xDFFF;
        const bool paired = lead && i + 1 < length && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
        if (paired)
            i++;
        else if (lead || trail)
        {
            if (repaired.empty ())
                repaired.assign (units, length);
            repaired[i] = 0xFFFD;
        }
    }
    if (!repaired.empty ())
        units = repaired.data ();
    uint64 bytes = uint64 (length) * sizeof (uchar);
    int rc = sqlite3_bind_text64 (handle, position, reinterpret_cast<const char*> (units), bytes,
                                  SQLITE_TRANSIENT, kNativeUTF16);
    text->releaseChars (chars);
    return rc == SQLITE_OK ? kResultOk : connection->fail (rc);
}

tresult SqliteStatement::bindObject (int position, const Variant& value)
{
    UnknownPtr<IMemoryStream> stream (value.getObject ());
    if (!stream)
    {
        connection->fail ("an object value that is not a memory stream");
        return kInvalidArgument;
    }
    uint32 size = stream->getSize ();
    const void* data = stream->getBuffer ();
    int rc;
    if (size == 0)
        rc = sqlite3_bind_zeroblob (handle, position, 0);      // a null pointer would bind NULL
    else if (!data)
    {
        connection->fail ("a memory stream without its bytes");
        return kInvalidArgument;
    }
    else
        rc = sqlite3_bind_blob64 (handle, position, data, size, SQLITE_TRANSIENT);
    return rc == SQLITE_OK ? kResultOk : connection->fail (rc);
}

tresult SqliteStatement::bindUTF8 (int32 index, const std::string& text)
{
    if (index < 0 || index >= countParameters ())
    {
        connection->fail ("no parameter at that index");
        return kInvalidArgument;
    }
    if (state != kReady)
        reset ();
    int rc = sqlite3_bind_text64 (handle, index + 1, text.data (), text.size (), SQLITE_TRANSIENT, SQLITE_UTF8);
    return rc == SQLITE_OK ? kResultOk : connection->fail (rc);
}

bool SqliteStatement::readUTF8 (int32 column, std::string& text)
{
    if (state != kOnRow || column < 0 || column >= sqlite3_column_count (handle)
        || sqlite3_column_type (handle, column) != SQLITE_TEXT)
        return false;
    const unsigned char* bytes = sqlite3_column_text (handle, column);
    text.assign (bytes ? reinterpret_cast<const char*> (bytes) : "", static_cast<size_t> (sqlite3_column_bytes (handle, column)));
    return true;
}

tresult SqliteStatement::clearBindings ()
{
    if (state != kReady)
        reset ();
    sqlite3_clear_bindings (handle);
    return kResultOk;
}

int32 SqliteStatement::countParameters ()
{
    return sqlite3_bind_parameter_count (handle);
}

//------------------------------------------------------------------------------------------------------------
// running

tresult SqliteStatement::step ()
{
    if (state == kDone)
        return kResultFalse;
    if (state == kFailed)
        return kResultFailed;
    stepCount++;
    int rc = sqlite3_step (handle);
    if (rc == SQLITE_ROW)
    {
        state = kOnRow;
        return kResultOk;
    }
    if (rc == SQLITE_DONE)
    {
        state = kDone;
        return kResultFalse;
    }
    state = kFailed;
    return connection->fail (rc);
}

tresult SqliteStatement::reset ()
{
    // The code sqlite3_reset answers repeats the last step's failure, which step has reported already.
    sqlite3_reset (handle);
    state = kReady;
    stepCount++;
    return kResultOk;
}

tresult SqliteStatement::execute ()
{
    tresult result = kResultOk;
    if (state == kReady)
    {
        tresult stepped;
        while ((stepped = step ()) == kResultOk)
            ;
        if (stepped != kResultFalse)
            result = kResultFailed;
    }
    else if (state == kFailed)
        result = kResultFailed;
    reset ();
    return result;
}

tresult SqliteStatement::getResults (Database::ISqlResults** results)
{
    if (!results)
        return kInvalidArgument;
    *results = nullptr;
    if (state == kReady)
        step ();
    if (state == kFailed)
        return kResultFailed;
    auto* made = new SqliteResults (*this);
    if (!made)
        return kOutOfMemory;
    *results = made;
    return kResultOk;
}

//------------------------------------------------------------------------------------------------------------
// reading

int32 SqliteStatement::countColumns ()
{
    return sqlite3_column_count (handle);
}

bool SqliteStatement::readColumn (int32 column, Variant& value)
{
    value.clear ();
    if (state != kOnRow || column < 0 || column >= sqlite3_data_count (handle))
        return false;
    switch (sqlite3_column_type (handle, column))
    {
    case SQLITE_INTEGER:
        value = Variant (static_cast<int64> (sqlite3_column_int64 (handle, column)));
        return true;
    case SQLITE_FLOAT:
        value = Variant (sqlite3_column_double (handle, column));
        return true;
    case SQLITE_TEXT:
    {
        std::string utf8;
        const unsigned char* raw = sqlite3_column_text (handle, column);
        const int rawBytes = sqlite3_column_bytes (handle, column);
        // UTF-16 holds an ASCII byte as one unit of the same value: such a text (most of them) is widened here
        // rather than converted by SQLite, which keeps a second, allocated copy of the value for every read.
        if (raw && isASCII (raw, rawBytes))
        {
            value = Variant (asciiText (raw, rawBytes), true);
            return true;
        }
        if (holdsNoncharacter (raw, rawBytes))
            utf8.assign (reinterpret_cast<const char*> (raw), static_cast<size_t> (rawBytes));
        const void* units = sqlite3_column_text16 (handle, column);
        int bytes = sqlite3_column_bytes16 (handle, column);
        if (!units)
            return false;       // the conversion ran out of memory
        String text;
        if (utf8.empty ())
            text.assign (static_cast<const uchar*> (units), bytes / int (sizeof (uchar)));
        else
        {
            std::u16string kept (static_cast<const char16_t*> (units), static_cast<size_t> (bytes) / sizeof (uchar));
            restoreNoncharacters (utf8, kept);
            text.assign (kept.data (), static_cast<int32> (kept.size ()));
        }
        value = Variant (text, true);
        return true;
    }
    case SQLITE_BLOB:
    {
        const void* data = sqlite3_column_blob (handle, column);
        int size = sqlite3_column_bytes (handle, column);
        auto* stream = new BlobStream (data, size);
        if (!stream)
            return false;
        bool copied = stream->getSize () == static_cast<uint32> (size);
        if (copied)
            value = Variant (static_cast<IUnknown*> (static_cast<IMemoryStream*> (stream)), true);
        stream->release ();
        return copied;
    }
    default:
        return true;            // NULL: the empty value
    }
}

//------------------------------------------------------------------------------------------------------------
// SqliteResults

SqliteResults::SqliteResults (SqliteStatement& statement)
: position (statement.getStepCount ())
{
    this->statement.share (&statement);
}

tresult SqliteResults::queryInterface (UIDRef iid, void** object)
{
    if (object && answerInterface<Database::ISqlResults> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

bool SqliteResults::hasRow ()
{
    return statement->getStepCount () == position && statement->isOnRow ();
}

bool SqliteResults::next ()
{
    if (!hasRow ())
        return false;
    bool row = statement->step () == kResultOk;
    position = statement->getStepCount ();
    return row;
}

int32 SqliteResults::countColumns ()
{
    return statement->countColumns ();
}

bool SqliteResults::getValue (int32 column, Variant& value)
{
    if (!hasRow ())
    {
        value.clear ();
        return false;
    }
    return statement->readColumn (column, value);
}

} // namespace Tyx::Sqlite

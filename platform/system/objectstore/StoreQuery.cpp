#include "objectstore/StoreQuery.h"

#include "tyx/core/persistence/IExpression.h"
#include "tyx/core/streams/IMemoryStream.h"
#include "tyx/strings/String.h"

#include <sqlite3.h>

#include <memory>

namespace Tyx::ObjectStorage {

using namespace Persistence;

namespace {

/// The literal runs of a Like pattern, which lie between its "%" signs; escapes only change what a run holds.
std::vector<std::u16string> likeRuns (const std::u16string& pattern)
{
    std::vector<std::u16string> runs (1);
    for (size_t i = 0; i < pattern.size (); i++)
    {
        char16_t unit = pattern[i];
        if (unit == u'\\' && i + 1 < pattern.size ())
            runs.back () += pattern[++i];
        else if (unit == u'%')
            runs.emplace_back ();
        else
            runs.back () += unit;
    }
    return runs;
}

bool matchesLikeRuns (const std::vector<std::u16string>& runs, const std::u16string& text)
{
    if (runs.size () == 1)
        return text == runs.front ();

    const std::u16string& head = runs.front ();
    const std::u16string& tail = runs.back ();
    if (text.size () < head.size () + tail.size () || text.compare (0, head.size (), head) != 0
        || text.compare (text.size () - tail.size (), tail.size (), tail) != 0)
        return false;
    // The runs between take their leftmost places in order; a later place never helps the runs after them.
    size_t position = head.size ();
    const size_t end = text.size () - tail.size ();
    for (size_t i = 1; i + 1 < runs.size (); i++)
    {
        size_t found = text.find (runs[i], position);
        if (found == std::u16string::npos || found + runs[i].size () > end)
            return false;
        position = found + runs[i].size ();
    }
    return true;
}

} // namespace

bool matchesLikePattern (const std::u16string& pattern, const std::u16string& text)
{
    return matchesLikeRuns (likeRuns (pattern), text);
}

namespace {

/// Replaces units by the UTF-16 of a text argument. The function takes its arguments in UTF-8, the store's own
/// encoding (its files are made by sqlite3_open_v2, which makes UTF-8 databases), so SQLite converts nothing. An
/// ASCII text (most urls) is widened unit for byte; the rest is decoded by the text library, which keeps U+FFFE
/// and U+FFFF (SQLite's conversion to UTF-16 would make them U+FFFD).
void readText (sqlite3_value* value, std::u16string& units)
{
    units.clear ();
    const unsigned char* bytes = sqlite3_value_text (value);
    const int count = sqlite3_value_bytes (value);
    if (!bytes || count <= 0)
        return;
    bool ascii = true;
    for (int i = 0; i < count && ascii; i++)
        ascii = bytes[i] < 0x80;
    if (ascii)
    {
        units.assign (bytes, bytes + count);
        return;
    }
    String decoded;
    decoded.appendCString (Encoding::kUTF8, reinterpret_cast<const char*> (bytes), count);
    units.resize (static_cast<size_t> (decoded.length ()) + 1);
    decoded.copyTo (units.data (), decoded.length () + 1);
    units.resize (static_cast<size_t> (decoded.length ()));
}

/// What one statement's Like keeps between its rows: the constant pattern decoded and split once, and the
/// buffer each row's text is decoded into.
struct LikeState
{
    std::vector<std::u16string> runs;
    std::u16string text;
};

void likeFunction (sqlite3_context* context, int count, sqlite3_value** arguments)
{
    if (count != 2 || sqlite3_value_type (arguments[0]) != SQLITE_TEXT
        || sqlite3_value_type (arguments[1]) != SQLITE_TEXT)
    {
        sqlite3_result_int (context, 0);
        return;
    }
    auto* state = static_cast<LikeState*> (sqlite3_get_auxdata (context, 0));
    if (!state)
    {
        auto made = std::make_unique<LikeState> ();
        readText (arguments[0], made->text);
        made->runs = likeRuns (made->text);
        // SQLite keeps it while the pattern stays the same value (a bound or literal one does for the whole
        // run), and otherwise deletes it after this call, or at once when it cannot keep it: looked up again.
        sqlite3_set_auxdata (context, 0, made.release (), [] (void* kept) { delete static_cast<LikeState*> (kept); });
        state = static_cast<LikeState*> (sqlite3_get_auxdata (context, 0));
        if (!state)
        {
            sqlite3_result_error_nomem (context);
            return;
        }
    }
    readText (arguments[1], state->text);
    sqlite3_result_int (context, matchesLikeRuns (state->runs, state->text) ? 1 : 0);
}

} // namespace

Variant bindableValue (const Variant& value)
{
    if (value.isObject ())
    {
        void* stream = nullptr;
        if (!value.getObject () || value.getObject ()->queryInterface (IMemoryStream::iid, &stream) != kResultOk)
            return Variant ();
        static_cast<IUnknown*> (stream)->release ();
    }
    Variant held (value);
    held.share ();
    return held;
}

Variant textValue (const std::string& text)
{
    String string;
    string.appendCString (Encoding::kUTF8, text.c_str ());
    return Variant (string, true);
}

std::string utf8Of (const Variant& value)
{
    if (!value.isString ())
        return {};
    String text;
    value.toString (text);
    // Three bytes for each UTF-16 unit is the most UTF-8 needs.
    std::string buffer (static_cast<size_t> (text.length ()) * 3 + 1, '\0');
    if (!text.toCString (Encoding::kUTF8, buffer.data (), static_cast<int32> (buffer.size ())))
        return {};
    buffer.resize (std::char_traits<char>::length (buffer.c_str ()));
    return buffer;
}

namespace {

class Translator
{
public:
    explicit Translator (const std::function<bool (const char*)>& isMember) : isMember (isMember) {}

    bool walk (IExpression* node, std::string& sql, int depth)
    {
        if (!node)
            return refuse ("an operand is missing");
        // Trees come from the framework's factories; a deeper one is a mistake, not a query.
        if (depth > 64)
            return refuse ("the expression nests too deeply");
        int32 kind = node->getType ();
        switch (kind)
        {
        case kAndExpression:
        case kOrExpression:
        {
            std::string first, second;
            if (!walk (node->getFirst (), first, depth + 1) || !walk (node->getSecond (), second, depth + 1))
                return false;
            sql = "(" + first + (kind == kAndExpression ? " AND " : " OR ") + second + ")";
            return true;
        }
        case kNotExpression:
        {
            std::string operand;
            if (!walk (node->getFirst (), operand, depth + 1))
                return false;
            sql = "(NOT " + operand + ")";
            return true;
        }
        case kEqualExpression:
        case kNotEqualExpression:
        case kLessExpression:
        case kLessOrEqualExpression:
        case kGreaterExpression:
        case kGreaterOrEqualExpression:
        case kLikeExpression:
        case kContainsExpression:
        case kInExpression:
            return compare (*node, kind, sql);
        default:
            return refuse ("unknown expression kind " + std::to_string (kind));
        }
    }

    StoreCondition result;

private:
    const std::function<bool (const char*)>& isMember;

    bool refuse (const std::string& reason)
    {
        if (result.refusal.empty ())
            result.refusal = reason;
        return false;
    }

    bool compare (IExpression& node, int32 kind, std::string& sql)
    {
        const char* member = node.getMember ().str ();
        if (!member || !isMember (member))
            return refuse (std::string ("no member \"") + (member ? member : "") + "\" in the class");
        result.values.push_back (Variant (String (member), true));
        std::string condition;
        const Variant value = bindableValue (node.getValue ());
        switch (kind)
        {
        case kEqualExpression: condition = value.isEmpty () ? "m.value IS NULL" : "m.value = ?"; break;
        case kNotEqualExpression: condition = value.isEmpty () ? "m.value IS NOT NULL" : "m.value <> ?"; break;
        case kLessExpression: condition = "m.value < ?"; break;
        case kLessOrEqualExpression: condition = "m.value <= ?"; break;
        case kGreaterExpression: condition = "m.value > ?"; break;
        case kGreaterOrEqualExpression: condition = "m.value >= ?"; break;
        case kLikeExpression: condition = "tyx_like (?, m.value) = 1"; break;
        case kContainsExpression: condition = "typeof (m.value) = 'text' AND instr (m.value, ?) > 0"; break;
        case kInExpression:
        {
            std::string list;
            for (int32 i = 0; const Variant* item = node.getValueAt (i); i++)
            {
                list += list.empty () ? "?" : ", ?";
                result.values.push_back (bindableValue (*item));
            }
            condition = list.empty () ? "0" : "m.value IN (" + list + ")";
            break;
        }
        }
        if (kind != kInExpression && condition.find ('?') != std::string::npos)
            result.values.push_back (value);
        // Driven from the (name, value) index: the matching rows name their objects, rather than every object of
        // the class being probed for a matching row.
        sql = "o.id IN (SELECT m.object FROM tyx_members m WHERE m.name = ? AND " + condition + ")";
        return true;
    }
};

} // namespace

bool registerLikeFunction (sqlite3* db)
{
    return sqlite3_create_function_v2 (db, "tyx_like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                       &likeFunction, nullptr, nullptr, nullptr)
           == SQLITE_OK;
}

StoreCondition translateExpression (IExpression& expression, const std::function<bool (const char*)>& isMember)
{
    Translator translator (isMember);
    std::string sql;
    if (translator.walk (&expression, sql, 0))
        translator.result.sql = sql;
    else
        translator.result.values.clear ();
    return std::move (translator.result);
}

} // namespace Tyx::ObjectStorage

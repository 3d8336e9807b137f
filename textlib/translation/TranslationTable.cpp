/*
 * Maps keys to texts, with one translation per scope under each key, and keeps a second table of
 * named variables that replace $name in texts. addString expands the variables when a text is
 * added, so a variable set later does not change texts already stored. loadStrings fills the table
 * from a binary message catalogue through CatalogueReader, which checks every offset and length
 * against the file size before reading. getString picks a translation for the scope with choose,
 * and for an unknown key returns the key itself with its variables expanded.
 */
#include "translation/TranslationTable.h"

#include "tyx/streams/IStream.h"
#include "xml/XmlEntities.h"

#include <cstring>
#include <string>

namespace Tyx {

namespace {

// header[0] must equal one of these, which are the same value in opposite byte orders; the second
// sets swapped, so number reverses every later field.
constexpr uint32 kMagic = 0x950412de;
constexpr uint32 kSwappedMagic = 0xde120495;
// The header is seven 32-bit fields, matching header[7] in open.
constexpr int32 kHeaderSize = 28;

uint32 swapBytes (uint32 value)
{
    // Reverses the four bytes: 0x11223344 becomes 0x44332211.
    return (value >> 24) | ((value >> 8) & 0xff00) | ((value << 8) & 0xff0000) | (value << 24);
}

bool isNameLetter (uchar c)
{
    // Variable names are ASCII letters only, so "$name1" is the variable "name" followed by "1".
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

/// Reads a message catalogue whose every offset and length is checked against its size before use,
/// so a damaged file can neither make it read outside the catalogue nor allocate what it does not hold.
class CatalogueReader
{
public:
    explicit CatalogueReader (IStream& stream) : stream (stream) {}

    bool open ()
    {
        // The size comes from seeking to the end, which is why loadStrings refuses a stream that
        // cannot seek.
        size = stream.seek (0, IStream::kSeekEnd);
        if (size < kHeaderSize || stream.seek (0, IStream::kSeekSet) != 0)
            return false;
        uint32 header[7];
        if (!readExactly (header, sizeof (header)))
            return false;
        if (header[0] == kSwappedMagic)
            swapped = true;
        else if (header[0] != kMagic)
            return false;
        // Only the count and the two table offsets are used; the other header fields are ignored.
        count = number (header[2]);
        sourceTable = number (header[3]);
        translationTable = number (header[4]);
        // 64-bit arithmetic keeps count times 8 plus an offset from wrapping: a count of
        // 0xFFFFFFFF needs about 34 GB of table and so fails the size check.
        const uint64 tableBytes = static_cast<uint64> (count) * 8;
        return sourceTable + tableBytes <= static_cast<uint64> (size)
               && translationTable + tableBytes <= static_cast<uint64> (size);
    }

    uint32 stringCount () const { return count; }

    /// The strings of one table, each ended by the catalogue's 0 byte (and cut at an inner 0 byte: plural forms).
    /// Both tables together may not name more bytes than the catalogue holds: a catalogue whose entries all
    /// name one long string would otherwise make memory grow with the square of its size.
    bool readTable (bool translations, std::vector<std::string>& strings)
    {
        const uint64 bytes = static_cast<uint64> (count) * 8;
        // Each string has two numbers, its length and then its offset, hence 8 bytes per string.
        std::vector<uint32> descriptors (static_cast<size_t> (count) * 2);
        if (stream.seek (translations ? translationTable : sourceTable, IStream::kSeekSet) < 0
            || !readExactly (descriptors.data (), bytes))
            return false;
        strings.clear ();
        strings.reserve (count);
        std::vector<char> buffer;
        for (uint32 k = 0; k < count; k++)
        {
            const uint64 length = number (descriptors[2 * k]);
            const uint64 offset = number (descriptors[2 * k + 1]);
            // The +1 covers the ending 0 byte that is read together with the string.
            if (offset + length + 1 > static_cast<uint64> (size))
                return false;
            // named is a member and is never reset, so this limit covers both tables together.
            named += length + 1;
            if (named > static_cast<uint64> (size))
                return false;
            buffer.resize (static_cast<size_t> (length + 1));
            if (stream.seek (static_cast<int64> (offset), IStream::kSeekSet) < 0 || !readExactly (buffer.data (), length + 1))
                return false;
            // strnlen stops at the first 0 byte, which keeps only the first plural form, and stops
            // at length when the 0 byte is missing.
            strings.emplace_back (buffer.data (), strnlen (buffer.data (), static_cast<size_t> (length)));
        }
        return true;
    }

private:
    IStream& stream;
    int64 size = 0;
    bool swapped = false;
    uint32 count = 0;
    uint64 sourceTable = 0;
    uint64 translationTable = 0;
    uint64 named = 0;           ///< bytes that the strings read so far take in the catalogue

    uint32 number (uint32 value) const { return swapped ? swapBytes (value) : value; }

    bool readExactly (void* target, uint64 bytes)
    {
        auto* cursor = static_cast<char*> (target);
        while (bytes > 0)
        {
            // Reads go in chunks of at most 256 MiB, because read takes an int32 count.
            const int32 chunk = bytes > 0x10000000 ? 0x10000000 : static_cast<int32> (bytes);
            const int32 got = stream.read (cursor, chunk);
            // A read of 0 or less fails the whole call, so a stream shorter than it claims cannot
            // loop forever.
            if (got <= 0)
                return false;
            cursor += got;
            bytes -= static_cast<uint64> (got);
        }
        return true;
    }
};

} // namespace

TranslationTable* TranslationTable::create ()
{
    auto* table = new TranslationTable;
    if (!table)
        return nullptr;
    // If either table is missing, release runs the destructor, which releases whichever one was
    // made.
    table->strings = StringTable::create (kBucketCount);
    table->variables = StringTable::create (kBucketCount);
    if (!table->strings || !table->variables)
    {
        table->release ();
        return nullptr;
    }
    return table;
}

TranslationTable::~TranslationTable ()
{
    if (strings)
        strings->release ();
    if (variables)
        variables->release ();
}

tresult TranslationTable::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<ITranslationTable> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

tresult TranslationTable::setVariable (const CString& name, const String& value)
{
    // An existing variable is changed in place; texts already stored keep the value they were
    // expanded with.
    if (auto* entry = static_cast<UnicodeStringEntry*> (variables->lookup (name.str ())))
    {
        entry->value = value;
        return kResultOk;
    }
    auto* entry = new UnicodeStringEntry (name.str (), StringEntry::kCopyKey, value);
    // A failure to allocate, take the key or insert is reported as kOutOfMemory, and the entry is
    // deleted.
    if (!entry || !entry->hasKey () || !variables->insert (entry))
    {
        delete entry;
        return kOutOfMemory;
    }
    return kResultOk;
}

tresult TranslationTable::addString (const CString& scope, const CString& key, const String& text)
{
    String expanded = expand (text);
    // Entries are keyed by key alone, and the scope picks among the translations of one entry;
    // adding the same scope twice replaces its text.
    auto* entry = static_cast<TranslationEntry*> (strings->lookup (key.str ()));
    if (!entry)
    {
        entry = new TranslationEntry (key.str ());
        if (!entry || !entry->hasKey () || !strings->insert (entry))
        {
            delete entry;
            return kOutOfMemory;
        }
    }
    for (auto& translation : entry->translations)
        if (translation.scope == scope)
        {
            translation.text = expanded;
            return kResultOk;
        }
    entry->translations.push_back ({MutableCString (scope), expanded});
    return kResultOk;
}

tresult TranslationTable::loadStrings (IStream& stream)
{
    if (!stream.isSeekable ())
        return kInvalidArgument;

    CatalogueReader reader (stream);
    std::vector<std::string> sources;
    std::vector<std::string> translations;
    // Any damage in the catalogue fails the load before anything is added, but a failing addString
    // further down leaves the earlier strings in the table.
    if (!reader.open () || !reader.readTable (false, sources) || !reader.readTable (true, translations))
        return kResultFailed;

    const XmlEntities entities;
    // Both vectors hold stringCount items, because readTable adds one string per descriptor or
    // fails.
    for (uint32 k = 0; k < reader.stringCount (); k++)
    {
        const std::string& source = sources[k];
        if (source.empty () || translations[k].empty ())
            continue;     // the catalogue's header entry, or a message left untranslated

        // "[scope]key", or gettext's own context form "scope\x04key".
        std::string scope;
        std::string key = source;
        // "[Menu]Open" and "Menu\x04Open" both give scope "Menu" and key "Open"; a source with
        // neither form has an empty scope.
        if (size_t end = source.find (']'); source[0] == '[' && end != std::string::npos)
        {
            scope = source.substr (1, end - 1);
            key = source.substr (end + 1);
        }
        else if (size_t separator = source.find ('\x04'); separator != std::string::npos)
        {
            scope = source.substr (0, separator);
            key = source.substr (separator + 1);
        }

        String text;
        text.appendCString (Encoding::kUTF8, translations[k].data (), static_cast<int32> (translations[k].size ()));
        // Each text is decoded from UTF-8 and then from XML entities before addString expands its
        // variables.
        if (tresult result = addString (CString (scope.c_str ()), CString (key.c_str ()), entities.decode (text));
            result != kResultOk)
            return result;
    }
    return kResultOk;
}

const String& TranslationTable::choose (const TranslationEntry& entry, const CString& scope)
{
    static const String none;
    // The static empty string keeps the returned reference valid after the call.
    if (entry.translations.empty ())
        return none;
    // Without a scope the translation made for no scope fits best: one made for a menu or a dialog may
    // say something else. Only when there is none does the first one stand in.
    if (entry.translations.size () > 1)
        for (const auto& translation : entry.translations)
            if (translation.scope == scope)
                return translation.text;
    // With one translation, that one is returned whatever its scope. With translations ("Menu",
    // "Open…") and ("", "Open"), scope "" gives "Open", and "Dialog", which matches nothing, gives
    // the first, "Open…".
    return entry.translations.front ().text;
}

tresult TranslationTable::getString (String& result, const CString& scope, const CString& key)
{
    // An empty key gives an empty result, not the key.
    if (key.isEmpty ())
    {
        result.clear ();
        return kResultOk;
    }
    if (auto* entry = static_cast<TranslationEntry*> (strings->lookup (key.str ())))
    {
        result = choose (*entry, scope);
        return kResultOk;
    }
    // An unknown key comes back as its own text with variables expanded: "$app" with the variable
    // app set to "Editor" gives "Editor".
    String text;
    text.appendASCII (key.str ());
    result = expand (text);
    return kResultOk;
}

tresult TranslationTable::getString (String& result, const CString& scope, const String& key)
{
    if (key.isEmpty ())
    {
        result.clear ();
        return kResultOk;
    }
    // A String key is looked up by its XML-entity-encoded spelling, while the fallback below
    // expands the key as given.
    const MutableCString escaped = XmlEntities ().encodeToCString (key);
    if (auto* entry = static_cast<TranslationEntry*> (strings->lookup (escaped.str ())))
    {
        result = choose (*entry, scope);
        return kResultOk;
    }
    result = expand (key);
    return kResultOk;
}

String TranslationTable::expand (const String& text) const
{
    // Text without any $ is returned as it is, with no copy character by character.
    if (text.isEmpty () || text.index (String ("$")) < 0)
        return text;

    String result;
    const int32 length = text.length ();
    std::string name;
    int32 i = 0;
    while (i < length)
    {
        const uchar c = text.at (i);
        if (c != '$')
        {
            result.appendChars (&c, 1);
            i++;
            continue;
        }
        // "$$" gives one literal "$".
        if (text.at (i + 1) == '$' && i + 1 < length)
        {
            result.appendChars (&c, 1);
            i += 2;
            continue;
        }
        // The letters after a lone $ form the name. An unknown or empty name drops the $ and the
        // name: "$x" with no variable x gives "", and "5$" gives "5".
        name.clear ();
        for (i++; i < length && isNameLetter (text.at (i)); i++)
            name += static_cast<char> (text.at (i));
        if (!name.empty ())
            if (auto* variable = static_cast<UnicodeStringEntry*> (variables->lookup (name.c_str ())))
                result.append (variable->value);
    }
    return result;
}

} // namespace Tyx

extern "C" TYX_TEXT_API Tyx::ITranslationTable* CreateTranslationTable ()
{
    // Returns null if either inner table could not be made.
    return Tyx::TranslationTable::create ();
}

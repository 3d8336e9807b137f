/*
 * Turns texts into percent-escaped URL text and back, in either of two modes: URL mode, which
 * keeps "-._~" as they are, and form mode, which writes a space as "+". String input first becomes
 * bytes in the codec's 8-bit encoding (toBytes), then passes through escapeBytes or unescapeBytes,
 * and decoded bytes become text again through fromBytes. CString input skips the encoding step and
 * is escaped or unescaped byte for byte. Path and parameter helpers split their text at "/" or at
 * "&" and "=", and convert each piece on its own so that the separators themselves are never
 * escaped.
 */
#include "core/url/UrlEncoder.h"

#include "core/url/Utf8Text.h"
#include "tyx/xml/IStringDictionary.h"

#include <string>

namespace Tyx {

namespace {

// Escaped output is gathered in chunks of this many bytes before it is handed to a sink.
constexpr int32 kChunkSize = 4096;
// Upper bound on a text's length: fromBytes refuses more bytes than this, and encode refuses input
// whose escaped form could exceed it.
constexpr std::size_t kMaxTextLength = 0x7ffffff0;

// The encodings the constructor accepts as they are; any other encoding falls back to UTF-8.
bool hasByteForm (int32 encoding)
{
    switch (encoding)
    {
    case Encoding::kASCII:
    case Encoding::kLatin1:
    case Encoding::kWindowsLatin1:
    case Encoding::kDOSLatinUS:
    case Encoding::kMacRoman:
    case Encoding::kSystem:
    case Encoding::kUTF8:
        return true;
    default:
        return false;
    }
}

/// The bytes of a text in an 8-bit encoding; characters the encoding lacks become "?".
std::string toBytes (const String& text, int32 encoding)
{
    std::string bytes;
    if (encoding == Encoding::kUTF8)
    {
        Utf8Text::append (bytes, text, false);
        return bytes;
    }
    // Converts the whole text first, and keeps the result only if converting it back gives the
    // same text.
    MutableCString whole (text, encoding);
    String back;
    back.appendCString (encoding, whole.str (), whole.length ());
    if (back == text)
        return std::string (whole.str (), static_cast<std::size_t> (whole.length ()));

    // Something did not convert: go character by character so that only that character is lost.
    const int32 n = text.length ();
    for (int32 i = 0; i < n; i++)
    {
        int32 units = 1;
        // A high surrogate followed by a low one is converted as a single character, so that an
        // emoji becomes one "?" rather than two.
        if (text.at (i) >= 0xD800 && text.at (i) <= 0xDBFF && i + 1 < n && text.at (i + 1) >= 0xDC00
            && text.at (i + 1) <= 0xDFFF)
            units = 2;
        String one = text.subString (i, units);
        MutableCString converted (one, encoding);
        String check;
        check.appendCString (encoding, converted.str (), converted.length ());
        // An empty conversion or one that does not convert back counts as lost: with Latin-1, "é€"
        // gives the byte E9 followed by "?".
        if (!converted.isEmpty () && check == one)
            bytes.append (converted.str (), static_cast<std::size_t> (converted.length ()));
        else
            bytes.push_back ('?');
        // Together with the loop's own step, this moves past the low surrogate of a pair.
        i += units - 1;
    }
    return bytes;
}

/// The text of bytes in an 8-bit encoding; bytes that do not convert become U+FFFD.
String fromBytes (const std::string& bytes, int32 encoding)
{
    String text;
    if (bytes.size () > kMaxTextLength)
        return text;
    if (encoding == Encoding::kUTF8)
    {
        Utf8Text::decode (text, bytes.data (), static_cast<int64> (bytes.size ()), false);
        return text;
    }
    // A conversion that fails appends nothing, and every byte of these encodings makes at least one unit.
    if (bytes.empty () || (text.appendCString (encoding, bytes.data (), static_cast<int32> (bytes.size ()))
                           && !text.isEmpty ()))
        return text;
    // Drops whatever the failed whole conversion left, then converts byte by byte so that only the
    // bad bytes become U+FFFD.
    text.clear ();
    static const uchar replacement[] = {0xFFFD, 0};
    for (char byte : bytes)
    {
        const int32 before = text.length ();
        if (!text.appendCString (encoding, &byte, 1) || text.length () == before)
            text.appendChars (replacement, 1);
    }
    return text;
}

/// Collects output in a fixed buffer and hands it on whenever it is full; the sink appends a piece.
template <class Sink>
class ChunkWriter
{
public:
    explicit ChunkWriter (Sink& sink) : sink (sink) {}
    // The final flush is what delivers the last, partly filled chunk once escapeBytes returns.
    ~ChunkWriter () { flush (); }

    void put (char c)
    {
        if (used == kChunkSize)
            flush ();
        buffer[used++] = c;
    }

    void flush ()
    {
        if (used > 0)
            sink (buffer, used);
        used = 0;
    }

private:
    Sink& sink;
    char buffer[kChunkSize];
    int32 used = 0;
};

template <class Sink>
void escapeBytes (const char* bytes, std::size_t count, int32 mode, Sink& sink)
{
    ChunkWriter<Sink> out (sink);
    for (std::size_t i = 0; i < count; i++)
    {
        const uint8 b = static_cast<uint8> (bytes[i]);
        const bool alphanumeric = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9');
        // Letters and digits are kept in both modes; "-._~" are kept only in URL mode, so "~"
        // comes out as "%7E" in form mode.
        if (alphanumeric || (mode == UrlEncoder::kUrlMode && UrlEncoder::isUnreserved (b)))
            out.put (static_cast<char> (b));
        else if (mode != UrlEncoder::kUrlMode && b == ' ')
            out.put ('+');
        else
        {
            // Any other byte becomes "%" and two upper-case hex digits: a space in URL mode gives
            // "%20", and 0xE9 gives "%E9".
            out.put ('%');
            out.put (UrlEncoder::hexDigit (b >> 4));
            out.put (UrlEncoder::hexDigit (b & 0xF));
        }
    }
}

std::string unescapeBytes (const char* bytes, std::size_t count)
{
    std::string out;
    out.reserve (count);
    for (std::size_t i = 0; i < count; i++)
    {
        const char c = bytes[i];
        // "+" becomes a space whatever the codec's mode, because this function is not given the
        // mode.
        if (c == '+')
            out.push_back (' ');
        else if (c == '%' && count - i >= 3)
        {
            const int32 high = UrlEncoder::hexValue (static_cast<uint8> (bytes[i + 1]));
            const int32 low = UrlEncoder::hexValue (static_cast<uint8> (bytes[i + 2]));
            const int32 value = high * 16 + low;
            // A bad digit, as in "%4G", or "%00" keeps the "%" literally, and the bytes after it
            // are then read as ordinary characters. Both hex cases are accepted, so "%6a" and
            // "%6A" both give "j".
            if (high >= 0 && low >= 0 && value != 0)
            {
                out.push_back (static_cast<char> (value));
                i += 2;
            }
            else
                out.push_back (c);
        }
        else
            out.push_back (c);
    }
    return out;
}

struct StringSink
{
    String& text;
    // The sink may append as ASCII because escaped output contains only ASCII characters.
    void operator() (const char* bytes, int32 count) { text.appendASCII (bytes, count); }
};

struct CStringSink
{
    MutableCString& text;
    void operator() (const char* bytes, int32 count) { text.append (bytes, count); }
};

/// Calls piece (start, length) for every non-empty segment between separators.
template <class Text, class Piece>
void forEachSeparated (const Text& text, int32 length, char separator, Piece piece)
{
    int32 start = 0;
    // Running up to and including length closes the last segment; empty segments are skipped, so
    // "a//b/" yields only (0,1) and (3,1).
    for (int32 i = 0; i <= length; i++)
        if (i == length || text[i] == separator)
        {
            if (i > start)
                piece (start, i - start);
            start = i + 1;
        }
}

void appendMark (String& text, const char* mark) { text.appendASCII (mark); }
void appendMark (MutableCString& text, const char* mark) { text.append (mark); }
void appendSegment (String& text, const String& segment) { text.append (segment); }
void appendSegment (MutableCString& text, const MutableCString& segment) { text.append (segment.str ()); }

/// The path with every segment between slashes passed through convert; the slashes stay where they were, a
/// leading and a trailing one included, while runs of them fold into one. Both text kinds go through here so
/// that they cannot drift apart.
template <class Result, class Path, class Units, class Convert>
Result mapPathSegments (const Path& path, const Units& units, Convert convert)
{
    const int32 n = path.length ();
    Result result;
    if (n > 0 && path.at (0) == '/')
        appendMark (result, "/");
    bool first = true;
    forEachSeparated (units, n, '/', [&] (int32 start, int32 count) {
        if (!first)
            appendMark (result, "/");
        first = false;
        appendSegment (result, convert (path.subString (start, count)));
    });
    // A trailing slash is added only when the path is longer than one character, so "/" alone
    // gives "/" rather than "//". For example, "/a//b/" becomes "/a/b/".
    if (n > 1 && path.at (n - 1) == '/')
        appendMark (result, "/");
    return result;
}

/// The pairs as key=value joined by "&", keys and values passed through convert, in the dictionary's order.
template <class Result, class Dictionary, class Convert>
Result joinParameters (const Dictionary& parameters, Convert convert)
{
    Result result;
    // Iterates in the dictionary's order; an empty dictionary gives empty text.
    for (int32 i = 0; i < parameters.count (); i++)
    {
        if (i > 0)
            appendMark (result, "&");
        appendSegment (result, convert (parameters.keyAt (i)));
        appendMark (result, "=");
        appendSegment (result, convert (parameters.valueAt (i)));
    }
    return result;
}

// Returns the position of the first "=", so that "a=b=c" is split into the key "a" and the value
// "b=c".
int32 findEquals (const String& piece) { return piece.index (String ("=")); }

int32 findEquals (const CString& piece)
{
    for (int32 i = 0; i < piece.length (); i++)
        if (piece.at (i) == '=')
            return i;
    return -1;
}

/// Fills the dictionary with the key=value pairs between the "&"s of the text, keys and values passed through
/// convert; a piece without "=" or without a key is not a pair and is left out.
template <class Text, class Units, class Dictionary, class Convert>
void splitParameters (const Text& text, const Units& units, Dictionary& parameters, Convert convert)
{
    // Clears the dictionary first, so that afterwards it holds only the pairs found in this text.
    parameters.removeAll ();
    forEachSeparated (units, text.length (), '&', [&] (int32 start, int32 count) {
        const auto piece = text.subString (start, count);
        const int32 equals = findEquals (piece);
        // -1 means the piece has no "=" and 0 means its key is empty; in both cases the piece is
        // skipped. "a=" is kept, with an empty value.
        if (equals <= 0)
            return;
        // Keys and values are decoded only after splitting, so an escaped "&" or "=" inside them
        // never acts as a separator.
        const auto key = convert (piece.subString (0, equals));
        const auto value = convert (piece.subString (equals + 1));
        parameters.append (key, value);
    });
}

} // namespace

// Any mode other than kUrlMode is treated as form mode.
UrlEncoder::UrlEncoder (int32 mode, int32 encoding)
: mode (mode == kUrlMode ? kUrlMode : kFormMode),
  encoding (hasByteForm (encoding) ? encoding : Encoding::kUTF8)
{}

// Callers pass a single nibble (0 to 15); any value outside that range gives 0.
char UrlEncoder::hexDigit (int32 value)
{
    if (value >= 0 && value <= 9)
        return static_cast<char> ('0' + value);
    if (value >= 10 && value <= 15)
        return static_cast<char> ('A' + value - 10);
    return 0;
}

int32 UrlEncoder::hexValue (int32 c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    // -1 tells unescapeBytes that the character is not a hex digit.
    return -1;
}

bool UrlEncoder::isUnreserved (int32 c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
           || c == '_' || c == '~';
}

String UrlEncoder::encode (const String& text) const
{
    const std::string bytes = toBytes (text, encoding);
    String result;
    // Each byte expands to at most three characters, so three times the byte count is the worst
    // case for the escaped length.
    if (bytes.size () * 3 > kMaxTextLength)
        return result;      // no String holds the escaped form
    StringSink sink {result};
    escapeBytes (bytes.data (), bytes.size (), mode, sink);
    return result;
}

MutableCString UrlEncoder::encode (const CString& text) const
{
    MutableCString result;
    CStringSink sink {result};
    // The bytes are escaped exactly as they are, with no conversion to the codec's encoding.
    escapeBytes (text.str (), static_cast<std::size_t> (text.length ()), mode, sink);
    return result;
}

String UrlEncoder::decode (const String& text) const
{
    // Escaped texts are ASCII; anything else in them is taken in the codec's encoding, as it would be sent.
    const std::string bytes = toBytes (text, encoding);
    return fromBytes (unescapeBytes (bytes.data (), bytes.size ()), encoding);
}

MutableCString UrlEncoder::decode (const CString& text) const
{
    // As with encode for CString, the unescaped bytes are returned without any decoding from the
    // codec's encoding.
    const std::string bytes = unescapeBytes (text.str (), static_cast<std::size_t> (text.length ()));
    MutableCString result;
    result.append (bytes.data (), static_cast<int32> (bytes.size ()));
    return result;
}

String UrlEncoder::encodePath (const String& path) const
{
    // Each segment is encoded on its own, so "/my docs/x" becomes "/my%20docs/x" in URL mode, and
    // "+" replaces the space in form mode.
    return mapPathSegments<String> (path, path, [&] (const String& segment) { return encode (segment); });
}

MutableCString UrlEncoder::encodePath (const CString& path) const
{
    return mapPathSegments<MutableCString> (path, path.str (),
                                            [&] (const CString& segment) { return encode (segment); });
}

String UrlEncoder::decodePath (const String& path) const
{
    // The path is split at its raw "/" characters before decoding, so an escaped "%2F" inside a
    // segment becomes a slash only afterwards.
    return mapPathSegments<String> (path, path, [&] (const String& segment) { return decode (segment); });
}

MutableCString UrlEncoder::decodePath (const CString& path) const
{
    return mapPathSegments<MutableCString> (path, path.str (),
                                            [&] (const CString& segment) { return decode (segment); });
}

String UrlEncoder::encodeParameters (const IStringDictionary& parameters) const
{
    // Keys and values are escaped, but the "&" and "=" between them are not.
    return joinParameters<String> (parameters, [&] (const String& text) { return encode (text); });
}

MutableCString UrlEncoder::encodeParameters (const ICStringDictionary& parameters) const
{
    return joinParameters<MutableCString> (parameters, [&] (const CString& text) { return encode (text); });
}

void UrlEncoder::decodeParameters (const String& text, IStringDictionary& parameters) const
{
    // The String is passed both as the source of pieces and as the indexable units in which
    // separators are searched.
    splitParameters (text, text, parameters, [&] (const String& piece) { return decode (piece); });
}

void UrlEncoder::decodeParameters (const CString& text, ICStringDictionary& parameters) const
{
    // For CString, the raw character pointer serves as the units in which separators are searched.
    splitParameters (text, text.str (), parameters, [&] (const CString& piece) { return decode (piece); });
}

} // namespace Tyx

#include "presets/datastore/DataItem.h"

#include <cmath>

namespace Tyx {

TYX_DEFINE_CLASS (DataItem, Object);

DataItem::DataItem (const DataItem& other)
: PersistentObject<Object> (other),
  url (other.url),
  title (other.title),
  useCount (other.useCount),
  lastUsed (other.lastUsed),
  modified (other.modified),
  storedUrlText (other.storedUrlText)
{
}

Object* DataItem::clone () const
{
    return new DataItem (*this);
}

int64 DataItem::readInteger (const Variant& value)
{
    if (value.isInt ())
        return value.getInt ();
    if (value.isFloat ())
    {
        // Outside the range a conversion is undefined: such a number is no count and no stamp.
        double number = std::trunc (value.getFloat ());
        if (std::isfinite (number) && number >= -9223372036854775808.0 && number < 9223372036854775808.0)
            return static_cast<int64> (number);
    }
    return 0;
}

String DataItem::readString (const Variant& value)
{
    String text;
    if (value.isString ())
        value.toString (text);
    return text;
}

namespace {

struct StoredEscape
{
    uchar unit;
    const char* escape;
};
constexpr StoredEscape kStoredEscapes[] = {{'%', "%25"}, {'?', "%3F"}, {'#', "%23"}};

const StoredEscape* findStoredEscape (uchar unit)
{
    for (const auto& candidate : kStoredEscapes)
        if (candidate.unit == unit)
            return &candidate;
    return nullptr;
}

/// The text with "%", "?" and "#" escaped from pathStart up to pathEnd.
String escapePath (const String& text, int32 pathStart, int32 pathEnd)
{
    // Most paths hold none of the three: their text is kept as it is up to the first that needs escaping.
    int32 first = pathStart;
    while (first < pathEnd && !findStoredEscape (text.at (first)))
        first++;
    if (first >= pathEnd)
        return text;
    String stored = text.subString (0, first);
    for (int32 i = first; i < pathEnd; i++)
    {
        const uchar unit = text.at (i);
        if (const StoredEscape* escape = findStoredEscape (unit))
            stored.appendASCII (escape->escape);
        else
            stored.appendChars (&unit, 1);
    }
    return stored.append (text.subString (pathEnd));
}

} // namespace

String DataItem::makeStoredUrl (const IUrl& url, bool withParameters)
{
    String text;
    url.getUrl (text, false);
    // Only the path is escaped: protocol and host hold none of the three, and the parameters are encoded.
    const int32 pathStart = url.getProtocol ().length () + 3 + url.getHostName ().length ();
    String stored = escapePath (text, pathStart, text.length ());
    String parameters;
    if (withParameters)
        url.getParameterString (parameters);
    if (!parameters.isEmpty ())
        stored.appendASCII ("?").append (parameters);
    return stored;
}

String DataItem::makeStoredUrlFromPlainText (const String& text)
{
    // Where Url::setUrl finds the path: after the protocol's "://" and the host name.
    const int32 separator = text.index (String ("://"));
    int32 pathStart = separator >= 0 ? separator + 3 : 0;
    while (pathStart < text.length () && text.at (pathStart) != '/')
        pathStart++;
    // A parameter string holds no "?" of its own (the url encodes it), so only the last one can begin it.
    int32 pathEnd = text.length ();
    const int32 question = text.lastIndex (String ("?"));
    if (question >= pathStart && question + 1 < text.length ())
    {
        const String rest = text.subString (question + 1);
        Url parameters;
        parameters.setParameterString (rest);
        String written;
        parameters.getParameterString (written);
        if (written == rest)
            pathEnd = question;
    }
    return escapePath (text, pathStart, pathEnd);
}

bool DataItem::isStoredUrl (const String& text)
{
    Url url;
    readStoredUrl (url, text);
    return makeStoredUrl (url) == text;
}

void DataItem::readStoredUrl (Url& url, const String& text)
{
    url.setUrl (text, IUrl::kDetect);
    const String& path = url.getPath ();
    if (!path.contains (String ("%")))
        return;
    String plain;
    for (int32 i = 0; i < path.length (); i++)
    {
        const StoredEscape* escape = nullptr;
        for (const auto& candidate : kStoredEscapes)
            if (path.subString (i, 3) == String (candidate.escape))
                escape = &candidate;
        if (escape)
        {
            plain.appendChars (&escape->unit, 1);
            i += 2;
        }
        else
        {
            const uchar unit = path.at (i);
            plain.appendChars (&unit, 1);
        }
    }
    url.setPath (plain, url.getType ());
}

void DataItem::storeMembers (Persistence::IObjectState& state)
{
    state.setString ("url", makeStoredUrl (url));
    state.set ("title", Variant (title));
    state.set ("useCount", Variant (static_cast<int64> (useCount)));
    state.set ("lastUsed", Variant (lastUsed));
    state.set ("modified", Variant (modified));
}

void DataItem::restoreMembers (Persistence::IObjectState& state)
{
    storedUrlText = readString (state.get ("url"));
    readStoredUrl (url, storedUrlText);
    title = readString (state.get ("title"));
    useCount = static_cast<int32> (readInteger (state.get ("useCount")));
    lastUsed = readInteger (state.get ("lastUsed"));
    modified = readInteger (state.get ("modified"));
}

} // namespace Tyx

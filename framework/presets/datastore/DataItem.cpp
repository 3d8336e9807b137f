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
  oldStoredUrl (other.oldStoredUrl)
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

} // namespace

String DataItem::makeStoredUrl (const IUrl& url, bool withParameters)
{
    String text;
    url.getUrl (text, false);
    // Only the path is escaped: protocol and host hold none of the three, and the parameters are encoded.
    const int32 pathStart = url.getProtocol ().length () + 3 + url.getHostName ().length ();
    // Most paths hold none of the three: their text is the url's own, kept up to the first that needs escaping.
    int32 first = pathStart;
    while (first < text.length () && text.at (first) != '%' && text.at (first) != '?' && text.at (first) != '#')
        first++;
    String stored = first < text.length () ? text.subString (0, first) : text;
    for (int32 i = first; i < text.length (); i++)
    {
        const uchar unit = text.at (i);
        const StoredEscape* escape = nullptr;
        for (const auto& candidate : kStoredEscapes)
            if (candidate.unit == unit)
                escape = &candidate;
        if (escape)
            stored.appendASCII (escape->escape);
        else
            stored.appendChars (&unit, 1);
    }
    String parameters;
    if (withParameters)
        url.getParameterString (parameters);
    if (!parameters.isEmpty ())
        stored.appendASCII ("?").append (parameters);
    return stored;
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
    const String stored = readString (state.get ("url"));
    readStoredUrl (url, stored);
    // The text of now never holds a plain "#", nor a "%" that starts no escape it writes.
    oldStoredUrl = (stored.contains (String ("%")) || stored.contains (String ("#"))) && makeStoredUrl (url) != stored;
    title = readString (state.get ("title"));
    useCount = static_cast<int32> (readInteger (state.get ("useCount")));
    lastUsed = readInteger (state.get ("lastUsed"));
    modified = readInteger (state.get ("modified"));
}

} // namespace Tyx

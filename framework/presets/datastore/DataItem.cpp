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
  modified (other.modified)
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

void DataItem::storeMembers (Persistence::IObjectState& state)
{
    String text;
    url.getUrl (text, true);
    state.setString ("url", text);
    state.set ("title", Variant (title));
    state.set ("useCount", Variant (static_cast<int64> (useCount)));
    state.set ("lastUsed", Variant (lastUsed));
    state.set ("modified", Variant (modified));
}

void DataItem::restoreMembers (Persistence::IObjectState& state)
{
    url.setUrl (readString (state.get ("url")), IUrl::kDetect);
    title = readString (state.get ("title"));
    useCount = static_cast<int32> (readInteger (state.get ("useCount")));
    lastUsed = readInteger (state.get ("lastUsed"));
    modified = readInteger (state.get ("modified"));
}

} // namespace Tyx

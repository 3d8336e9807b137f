#pragma once

#include "core/objects/Object.h"
#include "core/url/Url.h"
#include "presets/datastore/PersistentObject.h"
#include "tyx/strings/String.h"

namespace Tyx {

/// The base of every object the data store keeps: url, title, use count, last use and modification stamps
/// (date stamps, see DateStamp.h).
class DataItem : public Persistence::PersistentObject<Object>
{
    TYX_DECLARE_CLASS (DataItem, Object)

public:
    DataItem () = default;
    DataItem (const DataItem& other);           ///< every field, the store reference and identifier included

    const Url& getUrl () const { return url; }
    void setUrl (const IUrl& value) { url.assign (value); }
    const String& getTitle () const { return title; }
    void setTitle (const String& value) { title = value; }
    int32 getUseCount () const { return useCount; }
    void setUseCount (int32 value) { useCount = value; }
    int64 getLastUsed () const { return lastUsed; }
    void setLastUsed (int64 stamp) { lastUsed = stamp; }
    int64 getModified () const { return modified; }
    void setModified (int64 stamp) { modified = stamp; }

    // IPersistentObject
    void storeMembers (Persistence::IObjectState& state) override;     ///< "url", "title", "useCount", "lastUsed", "modified"
    void restoreMembers (Persistence::IObjectState& state) override;

    Object* clone () const override;

    /// A stored number as an integer: integers as they are, doubles truncated toward zero (0 when they do not
    /// fit), anything else 0.
    static int64 readInteger (const Variant& value);
    /// A stored text; anything but a string is empty.
    static String readString (const Variant& value);

    /// The url as the "url" member holds it: the url's text with "%", "?" and "#" in its path escaped, so that
    /// any file name reads back as it was (a "?" would start the parameters). A path without them is stored as
    /// it always was.
    static String makeStoredUrl (const IUrl& url, bool withParameters = true);
    /// The url a stored text names; only the three escapes makeStoredUrl writes are read back, so records from
    /// before the escaping (where "%41" was a file name's own text) still name the same file.
    static void readStoredUrl (Url& url, const String& text);
    /// The record was read with its url in the text of before the escaping (a plain "%" or "#" in its path), which
    /// no lookup matches: the data store writes it again in the text of now.
    bool hasOldStoredUrl () const { return oldStoredUrl; }

private:
    Url url;
    String title;
    int32 useCount = 0;
    int64 lastUsed = 0;
    int64 modified = 0;
    bool oldStoredUrl = false;      ///< as read by restoreMembers; never stored
};

} // namespace Tyx

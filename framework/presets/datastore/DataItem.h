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
    /// it was before the escaping.
    static String makeStoredUrl (const IUrl& url, bool withParameters = true);
    /// The url a stored text names; only the three escapes makeStoredUrl writes are read back.
    static void readStoredUrl (Url& url, const String& text);
    /// Whether a text is one makeStoredUrl writes: it reads back as a url whose stored text it is.
    static bool isStoredUrl (const String& text);
    /// The stored text of now for a "url" member written before the escaping, which held the url's plain text:
    /// "%", "?" and "#" of its path escaped. What follows the last "?" stays the parameters when it is a
    /// parameter string as the url writes it (the path of before cannot be told from it there either).
    static String makeStoredUrlFromPlainText (const String& text);
    /// The "url" member's text as restoreMembers read it; empty for an item not read from a store. The data store
    /// reads it in the form of the store's version (DataStore::kUrlTextVersion).
    const String& getStoredUrlText () const { return storedUrlText; }

private:
    Url url;
    String title;
    int32 useCount = 0;
    int64 lastUsed = 0;
    int64 modified = 0;
    String storedUrlText;           ///< as read by restoreMembers; never stored
};

} // namespace Tyx

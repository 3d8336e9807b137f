#pragma once

// Library-internal: the escaping strategies of the writers and the translation tables.

#include "tyx/base/Unknown.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"
#include "streams/TextStreamer.h"
#include "strings/StringUnits.h"

namespace Tyx {

/// Escapes text for a markup format and resolves the escapes again. Stateless: one object serves any
/// number of calls. Implementations: XmlEntities, and the rich-text encoder.
class MarkupEncoder : public Unknown
{
public:
    virtual String encode (const String& text) const = 0;                  ///< text ready for the format
    virtual MutableCString encodeToCString (const String& text) const = 0; ///< pure-ASCII escaped text
    virtual String decode (const String& text) const = 0;                  ///< escapes resolved
    /// Text ready for an attribute value between double quotes; the format's `encode` unless the format
    /// reads escapes there in another way.
    virtual String encodeAttribute (const String& text) const { return encode (text); }
    /// Writes `encodeAttribute` (attribute) or `encode` of the text to the streamer and answers how many UTF-16
    /// units that was, or -1 when the streamer reported a failed write. The writers escape their text with it;
    /// an encoder that can escape straight into the streamer's buffer, without a text in between, overrides it.
    virtual int32 writeEncoded (TextStreamer& out, const String& text, bool attribute) const
    {
        const String encoded (attribute ? encodeAttribute (text) : encode (text));
        StringUnits units (encoded);
        return out.writeUnits (units.data (), units.length ()) ? units.length () : -1;
    }
};

} // namespace Tyx

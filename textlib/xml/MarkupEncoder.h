#pragma once

// Library-internal: the escaping strategies of the writers and the translation tables.

#include "tyx/base/Unknown.h"
#include "tyx/strings/CString.h"
#include "tyx/strings/String.h"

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
    /// Appends `encodeAttribute` (attribute) or `encode` of the text to the target: the writers escape into
    /// the line they build. An encoder that can do it without a text of its own in between overrides it.
    virtual void appendEncoded (String& target, const String& text, bool attribute) const
    {
        target.append (attribute ? encodeAttribute (text) : encode (text));
    }
};

} // namespace Tyx

#pragma once

// Library-internal: the markup encoder of the HTML writer and builder.

#include "xml/XmlEntities.h"

namespace Tyx {

/// Escapes for HTML 4.01: named references only for the characters HTML defines them for ("&amp;", "&lt;",
/// "&gt;", "&quot;", "&nbsp;", "&copy;", "&reg;", "&euro;", "&trade;"), numeric ones for tab, line feed,
/// carriage return and apostrophe, which the XML entity set names in ways a browser would show as they
/// stand. Other control characters are dropped. Decoding is that of XML (it reads both forms).
class HtmlEntities : public XmlEntities
{
public:
    String encode (const String& text) const override;
    /// As `encode`: its numeric references for tab, line feed and carriage return hold in attributes too.
    String encodeAttribute (const String& text) const override { return encode (text); }
    /// Through `encode`, not the XML escaping it derives from.
    int32 writeEncoded (TextStreamer& out, const String& text, bool attribute) const override
    {
        return MarkupEncoder::writeEncoded (out, text, attribute);
    }
    /// Pure ASCII: the references above, printable ASCII as it is, every other unit as a decimal reference.
    MutableCString encodeToCString (const String& text) const override;

    /// The reference for a unit, or null when the unit stands for itself.
    static const char* findReference (uchar c);
};

} // namespace Tyx

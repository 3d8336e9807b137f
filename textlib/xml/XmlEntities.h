#pragma once

// Library-internal: the XML family's markup encoder and the entity tables that the parser's built-in
// declarations, the writers and the translation tables share.

#include "xml/MarkupEncoder.h"

namespace Tyx {

/// A named character: the name of its entity reference and its UTF-16 unit.
struct XmlEntity
{
    const char* name;
    uchar code;
};

/// The five entities of XML, searched first.
extern const XmlEntity kStandardXmlEntities[5];
/// The library's eight entities beyond XML's, declared for every parsed document (table order matters:
/// the declarations are written in it).
extern const XmlEntity kExtraXmlEntities[8];

/// The markup encoder of XML: named entity references out, entity and character references in.
class XmlEntities : public MarkupEncoder
{
public:
    /// Escapes with the thirteen named entities; zero units and other control characters are dropped, and
    /// the noncharacters U+FFFE and U+FFFF, which XML does not allow, become U+FFFD.
    String encode (const String& text) const override;
    /// As `encode`, but tab, line feed and carriage return become character references ("&#9;", "&#10;",
    /// "&#13;"): a parser turns them into spaces in an attribute value when they come as themselves or
    /// through an entity.
    String encodeAttribute (const String& text) const override;
    /// What `encode` (or `encodeAttribute`) makes of the text, escaped straight into the streamer's buffer:
    /// runs that need no escaping go as they are, each reference as its units.
    int32 writeEncoded (TextStreamer& out, const String& text, bool attribute) const override;
    /// Pure ASCII: named entities, printable ASCII as it is, every other unit as a decimal reference.
    MutableCString encodeToCString (const String& text) const override;
    /// Resolves named, decimal and hexadecimal references; an "&" that begins none stays as it is.
    String decode (const String& text) const override;

    /// The entity declarations of the extra entities in table order, each ended by the line end of the
    /// line format (1 CR LF, 2 CR, any other LF).
    static MutableCString getEntityDeclarations (int32 lineFormat);

    /// The entity name of a unit, or null.
    static const char* findEntityName (uchar c);
    /// The unit of an entity name (compared case-sensitively), or 0.
    static uchar findEntityCode (const char* name, int32 length);
};

/// The encoding name that an XML declaration gives a four-character encoding, or null when it has none.
const char* getXmlEncodingName (uint32 encoding);

} // namespace Tyx

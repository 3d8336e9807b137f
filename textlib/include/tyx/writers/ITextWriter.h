#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IStream;
class IStringDictionary;
class MutableCString;
class String;

/// Writes a document of text lines to a stream through a text streamer, which does the character encoding,
/// the byte order mark and the line ends (always a single carriage return). Results: 0 success, 1 a write
/// failed, kUnexpected without an open document (or beginDocument on an open one).
class ITextWriter : public IUnknown
{
public:
    /// Opens a document over the stream (retained until endDocument) in a four-character encoding.
    virtual tresult beginDocument (IStream* stream, uint32 encoding) = 0;
    /// Writes out what is buffered and closes the document: 1 when any of its text did not reach the stream.
    virtual tresult endDocument () = 0;
    /// One line of text at the current indentation (escaped first by markup writers).
    virtual tresult writeLine (const String& text) = 0;

    static constexpr UIDBytes iid = uidFromText ("{d7e06d6b-9c01-426b-b87d-2875b4fdccc1}");
};

/// A text writer with a markup encoder that escapes its text.
class IMarkupWriter : public ITextWriter
{
public:
    /// Writes the text as it is: no indentation, no escaping; a line end when asked.
    virtual tresult writeRaw (const String& text, bool lineEnd) = 0;
    /// The text escaped for the format; works without an open document.
    virtual tresult encode (String& result, const String& text) = 0;
    /// The text escaped as pure ASCII; works without an open document.
    virtual tresult encodeToCString (MutableCString& result, const String& text) = 0;
    /// The escapes of a text resolved; works without an open document.
    virtual tresult decode (String& result, const String& text) = 0;

    static constexpr UIDBytes iid = uidFromText ("{9ae4e410-2ff0-4c31-b512-65813c7e52d4}");
};

/// A markup writer of elements, attributes, comments and a document type, indented by one tab a level.
class ISgmlWriter : public IMarkupWriter
{
public:
    /// "<!DOCTYPE name PUBLIC "…" "…" [subset]>" with the empty parts left out, as one raw line.
    virtual tresult writeDocType (const String& name, const String& publicId, const String& systemId,
                                  const String& internalSubset) = 0;
    /// Indentation on or off (on at start).
    virtual void setIndent (bool state) = 0;
    /// A start tag (one level deeper), or an empty-element tag when `empty`; attributes (or null) in their
    /// order with escaped values; a long tag wraps before an attribute, never before the last.
    virtual tresult startElement (const String& name, const IStringDictionary* attributes, bool empty) = 0;
    /// One level up, then the end tag.
    virtual tresult endElement (const String& name) = 0;
    /// A whole element on one line; its text is written as it is, not escaped.
    virtual tresult writeElement (const String& name, const String& text) = 0;
    /// A comment; its text is escaped.
    virtual tresult writeComment (const String& text) = 0;
    /// The number of open elements.
    virtual int32 depth () = 0;

    static constexpr UIDBytes iid = uidFromText ("{f3640ac2-2323-42a8-a834-ebb036fbbf38}");
};

} // namespace Tyx

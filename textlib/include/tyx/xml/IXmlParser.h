#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class IStream;
class IStringDictionary;
class String;

/// Receives the events of an XML parse. Every operation answers 0 to go on; any other value aborts the parse.
class IXmlContentHandler : public IUnknown
{
public:
    /// A start tag; `attributes` (name, value in document order) lives only during the call.
    virtual tresult startElement (const String& name, const IStringDictionary& attributes) = 0;
    /// An end tag (empty elements get one too).
    virtual tresult endElement (const String& name) = 0;
    /// A piece of text as the parser holds it: not copied, not zero-terminated; one run may come in pieces.
    virtual tresult characterData (const uchar* chars, int32 count) = 0;
    /// A processing instruction.
    virtual tresult processingInstruction (const String& target, const String& data) = 0;
    /// A namespace comes into scope (namespace processing only); the default namespace has an empty prefix.
    virtual tresult startNamespace (const String& prefix, const String& uri) = 0;
    /// A namespace goes out of scope (namespace processing only).
    virtual tresult endNamespace (const String& prefix) = 0;

    static constexpr UIDBytes iid = uidFromText ("{9982803e-592b-480b-9ac4-4f04c908f46e}");
};

/// An event parser over expat that reads one XML document from a stream and hands its events to a handler.
/// Every document may use the entities tab, nl, cr, nbsp, copy, reg, euro and trade besides those of XML.
class IXmlParser : public IUnknown
{
public:
    /// Sets the handler (null detaches). Not retained: the caller keeps it alive while it is set.
    virtual void setHandler (IXmlContentHandler* handler) = 0;
    /// Reads the whole stream as one document: 0 when it was well-formed and no handler aborted, else 1.
    virtual tresult parse (IStream& stream) = 0;
    /// Stops the running parse: no further event reaches the handler and parse answers 1.
    virtual void abort () = 0;
    /// The 1-based line of the current event, or of the error after a failure.
    virtual uint64 currentLine () = 0;
    /// The byte offset of the current event from the start of the stream; -1 when there is none.
    virtual int64 currentByteIndex () = 0;
    /// The text of the last failure ("An XML Reading Error occured in Line …"); empty after a success.
    virtual const String& errorMessage () = 0;
    /// Replaces the error text: a handler leaves its own reason with it before aborting.
    virtual void setErrorMessage (const String& message) = 0;

    static constexpr UIDBytes iid = uidFromText ("{e66ff5b1-99c8-49c2-8914-6e791ea5ae3c}");
};

} // namespace Tyx

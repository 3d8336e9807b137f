#pragma once

#include "tyx/base/Unknown.h"
#include "tyx/xml/IXmlParser.h"

namespace Tyx {

/// The ready-made base of XML content handlers: owns a parser, is its handler, and answers every event
/// with "continue". Derived readers override the events they need and call `parse`.
class XmlContentParser : public Unknown, public IXmlContentHandler
{
public:
    explicit XmlContentParser (bool namespaceProcessing = false);  ///< makes the parser and becomes its handler
    ~XmlContentParser () override;                                  ///< detaches itself, then releases the parser

    /// Reads one document from the stream: true when it was well-formed and no handler aborted.
    bool parse (IStream& stream);
    /// The parser's error text; empty without a parser.
    const String& getErrorMessage () const;
    /// The parser, for aborting or setting an error text from a handler; null when it could not be made.
    IXmlParser* getParser () const { return parser; }

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // IXmlContentHandler
    tresult startElement (const String& name, const IStringDictionary& attributes) override;
    tresult endElement (const String& name) override;
    tresult characterData (const uchar* chars, int32 count) override;
    tresult processingInstruction (const String& target, const String& data) override;
    tresult startNamespace (const String& prefix, const String& uri) override;
    tresult endNamespace (const String& prefix) override;

protected:
    AutoPtr<IXmlParser> parser;     ///< null when the factory failed
};

} // namespace Tyx

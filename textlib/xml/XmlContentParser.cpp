// Part of the framework base: compiled into the text library and into the program, which reaches the
// parser through the exported factory.

#include "tyx/xml/XmlContentParser.h"

#include "tyx/TextLib.h"
#include "tyx/strings/String.h"

namespace Tyx {

// The handler is registered only when the factory gave a parser; every member checks for a null
// parser.
XmlContentParser::XmlContentParser (bool namespaceProcessing)
: parser (CreateXmlParser (namespaceProcessing ? 1 : 0))
{
    if (parser)
        parser->setHandler (this);
}

// Clears the handler link before this object goes, undoing what the constructor set.
XmlContentParser::~XmlContentParser ()
{
    if (parser)
        parser->setHandler (nullptr);
}

bool XmlContentParser::parse (IStream& stream)
{
    // False both when there is no parser and when parsing answers anything but kResultOk.
    return parser && parser->parse (stream) == kResultOk;
}

const String& XmlContentParser::getErrorMessage () const
{
    // A static empty String, so that a reference can be answered even without a parser.
    static const String noMessage;
    return parser ? parser->errorMessage () : noMessage;
}

tresult XmlContentParser::queryInterface (UIDRef iid, void** object)
{
    // Answers IXmlContentHandler itself and leaves every other interface to the base class.
    if (answerInterface<IXmlContentHandler> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

tresult XmlContentParser::startElement (const String&, const IStringDictionary&)
{
    // These handlers ignore what they are given and answer kResultOk, so parsing goes on.
    return kResultOk;
}

tresult XmlContentParser::endElement (const String&)
{
    return kResultOk;
}

tresult XmlContentParser::characterData (const uchar*, int32)
{
    return kResultOk;
}

tresult XmlContentParser::processingInstruction (const String&, const String&)
{
    return kResultOk;
}

tresult XmlContentParser::startNamespace (const String&, const String&)
{
    return kResultOk;
}

tresult XmlContentParser::endNamespace (const String&)
{
    return kResultOk;
}

} // namespace Tyx

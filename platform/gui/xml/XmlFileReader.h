#pragma once

#include "tyx/xml/XmlContentParser.h"
#include "tyx/strings/String.h"

#include <vector>

namespace Tyx {
class IStringDictionary;
class IUrl;
}

namespace Tyx::Gui {

/// The base of the module's readers of XML files (command files, theme descriptions): reads the whole file
/// into memory, parses it, and reports every failure, of the XML or of the reader's own rules, with its line
/// and column. Derived readers override the content events and call fail when the document breaks their format.
class XmlFileReader : public XmlContentParser
{
public:
    /// Reads the file: true when it is well-formed and the reader accepted it; else getError says why.
    bool read (const IUrl& url);
    /// The same for a stream (named in errors as given).
    bool read (IStream& stream, const String& name);
    /// "<name>: line L, column C: reason" after a failure.
    const String& getError () const { return error; }

protected:
    /// The attribute's text; empty when the element has none.
    static const String& attribute (const IStringDictionary& attributes, const char* name);
    /// Stops the parse: the document breaks the reader's format at the current event. Answers the abort code.
    tresult fail (const String& reason);
    /// The same for an ASCII reason.
    tresult fail (const char* reason) { return fail (String (reason)); }

private:
    std::vector<char> content;
    String error;
    bool readerFailed = false;

    bool parseContent (const String& name);
};

} // namespace Tyx::Gui

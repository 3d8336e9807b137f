#pragma once

#include "core/diagnostics/XmlProcessingInstructionHandler.h"
#include "core/archives/Archive.h"
#include "tyx/strings/String.h"
#include "tyx/xml/XmlContentParser.h"

#include <vector>

namespace Tyx {

/// The archive of the framework's stored objects as an XML document: objects become elements named after
/// their class, plain values XML attributes, queued objects sibling elements (grouped in a "List" when the
/// queue has an id). The whole document is built in memory and handed to the stream in one piece, so a
/// failed save writes nothing.
class XmlArchive : public Archive
{
public:
    using Archive::Archive;

    /// Bits of flags.
    enum Flags : int32
    {
        kCDataStreams = 1,      ///< "CDATA" entries are written as CDATA sections; element text is collected
        kDeclareNamespace = 2   ///< the root element declares "xmlns:x"
    };

    /// Elements nested deeper than this are refused, writing and reading.
    static constexpr int32 kMaxDepth = 128;
    /// The namespace of the "x:" attributes; never checked when reading.
    static constexpr const char* kNamespaceURI = "http://www.veltaron.com/xml/tyx";

    int32 flags = 0;            ///< Flags; set by the creator before use

    /// Writes the list as the root element under the root name; false, and nothing written, when the writer,
    /// an object's save, a queue entry without an object or a "CDATA" object without a stream fails.
    bool saveAttributes (const CString& rootName, Attributes& list) override;
    /// Reads the document into the list; false on an XML error, a root element of another name or nesting
    /// past kMaxDepth. Elements whose class is unknown or whose load fails are left out.
    bool loadAttributes (const CString& rootName, Attributes& list) override;
};

/// Reads an XML archive's document into an attribute list: the content handler of loadAttributes.
class XmlArchiveParser : public XmlContentParser, public XmlProcessingInstructionHandler
{
public:
    /// A parser for the archive (borrowed) that expects the root element's name.
    XmlArchiveParser (XmlArchive& archive, const String& rootName);
    ~XmlArchiveParser () override;

    /// Parses the archive's stream into the list; true when the document was read to its end.
    bool load (Attributes& list);

    // IXmlContentHandler
    tresult startElement (const String& name, const IStringDictionary& attributes) override;
    tresult endElement (const String& name) override;
    tresult characterData (const uchar* chars, int32 count) override;
    tresult processingInstruction (const String& target, const String& data) override;

private:
    /// What an open element collects into.
    struct State
    {
        enum Kind : int32
        {
            kBeforeRoot = 0,
            kRoot = 1,
            kObject = 2,
            kList = 3
        };

        Kind kind = kBeforeRoot;
        AutoPtr<Attributes> list;   ///< the target list, a new list (objects) or the enclosing one ("List")
        String name;                ///< the element name (objects)
        MutableCString id;          ///< "x:id", empty when absent
    };

    XmlArchive& archive;
    String rootName;
    std::vector<State> states;

    void readAttributes (Attributes& list, const IStringDictionary& attributes) const;
    Object* makeObject (State& element);
};

} // namespace Tyx

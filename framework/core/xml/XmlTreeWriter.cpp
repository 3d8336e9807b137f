#include "core/xml/XmlTreeWriter.h"

#include "core/files/AtomicFile.h"
#include "core/streams/MemoryStream.h"
#include "tyx/TextLib.h"
#include "tyx/strings/String.h"

namespace Tyx {

XmlTreeWriter::XmlTreeWriter ()
: writer (CreateXmlWriter ())
{}

XmlTreeWriter::~XmlTreeWriter () = default;

bool XmlTreeWriter::writeStream (IStream* stream, XmlNode* root)
{
    if (!writer || !stream || !root)
        return false;
    if (writer->beginDocument (stream, Encoding::kUTF8) != kResultOk)
        return false;
    const bool written = writeNode (*root);
    // The document is closed even after a failure, so that the writer can begin the next one.
    const bool ended = writer->endDocument () == kResultOk;
    return written && ended;
}

bool XmlTreeWriter::writeFile (const IUrl& url, XmlNode* root)
{
    AutoPtr<MemoryStream> document (new MemoryStream);
    if (!document || !writeStream (document, root))
        return false;
    return AtomicFile::replace (url, document->getBuffer (), document->getSize ());
}

bool XmlTreeWriter::writeNode (XmlNode& node)
{
    if (!node.getComment ().isEmpty () && writer->writeComment (node.getComment ()) != kResultOk)
        return false;

    const String& name = node.getName ();
    const String& text = node.getText ();
    const bool hasText = writeText && !text.isEmpty ();
    const bool hasChildren = node.countChildren () > 0;
    const IStringDictionary* attributes = node.peekAttributes ();
    const bool hasAttributes = attributes && attributes->count () > 0;

    if (hasText && !hasAttributes && !hasChildren)
    {
        // The one-line form writes its text as it stands, so it is escaped here.
        String escaped;
        return writer->encode (escaped, text) == kResultOk && writer->writeElement (name, escaped) == kResultOk;
    }
    if (!hasChildren && !hasText)
        return writer->startElement (name, attributes, true) == kResultOk;

    if (writer->startElement (name, attributes, false) != kResultOk)
        return false;
    if (hasText)
    {
        // Read back, such a text holds the line ends and indentation around it; trimmed, a tree that is
        // loaded and saved again keeps its size instead of gaining that white space on every save.
        String line (text);
        if (!line.trimWhitespace ().isEmpty () && writer->writeLine (line) != kResultOk)
            return false;
    }
    const int32 count = node.countChildren ();
    for (int32 i = 0; i < count; i++)
    {
        auto* child = unknownCast<XmlNode> (node.getChild (i));
        if (child && !writeNode (*child))
            return false;
    }
    return writer->endElement (name) == kResultOk;
}

} // namespace Tyx

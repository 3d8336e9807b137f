#pragma once

#include "core/xml/XmlNode.h"
#include "tyx/writers/IXmlWriter.h"

namespace Tyx {

class IStream;
class IUrl;

/// Writes a tree of XmlNodes as a UTF-8 document through the text library's XML writer: a node's comment
/// before its element, attributes in their order, children in order and, with the text flag, the texts.
/// Children that are no XmlNodes are left out.
class XmlTreeWriter
{
public:
    XmlTreeWriter ();                                       ///< makes the XML writer; the text flag is off
    ~XmlTreeWriter ();                                      ///< releases the XML writer
    XmlTreeWriter (const XmlTreeWriter&) = delete;
    XmlTreeWriter& operator= (const XmlTreeWriter&) = delete;

    bool isWritingText () const { return writeText; }      ///< whether node texts are written
    void setWriteText (bool state) { writeText = state; }  ///< without it, texts are left out

    /// Writes the document with the root's tree to the stream: true when every write succeeded. A failed
    /// write ends the document there; what reached the stream stays.
    bool writeStream (IStream* stream, XmlNode* root);
    /// Writes the document to the file, whole or not at all: it is made in memory first and then replaces
    /// the file in one step. False when anything failed; the file is then as it was before.
    bool writeFile (const IUrl& url, XmlNode* root);

private:
    bool writeText = false;
    AutoPtr<IXmlWriter> writer;     ///< null when it could not be made

    bool writeNode (XmlNode& node);
};

} // namespace Tyx

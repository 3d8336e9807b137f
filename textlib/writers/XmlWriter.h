#pragma once

// Library-internal: the XML writer; the DocBook writer derives from XmlWriterT.

#include "tyx/encodings/TextEncoding.h"
#include "tyx/streams/IStream.h"
#include "tyx/writers/IXmlWriter.h"
#include "writers/SgmlWriter.h"
#include "xml/XmlCharacters.h"

namespace Tyx {

/// XML documents: a declaration naming the encoding, then the SGML writer's operations and CDATA sections.
/// I is IXmlWriter or an interface derived from it.
template <class I>
class XmlWriterT : public SgmlWriterT<I>
{
public:
    XmlWriterT () : SgmlWriterT<I> (new XmlEntities) {}

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IXmlWriter> (this, iid, object))
            return kResultOk;
        return SgmlWriterT<I>::queryInterface (iid, object);
    }

    // ITextWriter
    tresult beginDocument (IStream* stream, uint32 encoding) override
    {
        if (encoding == 0)
            encoding = TextEncoding::kUTF16LE;
        const char* name = getXmlEncodingName (encoding);
        if (!name)
            return kInvalidArgument;
        if (tresult opened = SgmlWriterT<I>::beginDocument (stream, encoding); opened != kResultOk)
            return opened;
        String declaration ("<?xml version=\"1.0\" encoding=\"");
        declaration.appendASCII (name).appendASCII ("\"?>");
        return this->result (this->streamer->writeString (declaration, true));
    }

    // IMarkupWriter
    /// Writes the text unescaped, but without the characters that XML does not allow (see plainText).
    tresult writeRaw (const String& text, bool lineEnd) override
    {
        return SgmlWriterT<I>::writeRaw (XmlCharacters::allowedText (text), lineEnd);
    }

    // IXmlWriter
    tresult writeCDATA (IStream* content) override
    {
        if (!this->streamer)
            return kUnexpected;
        ITextStreamer& out = *this->streamer;
        if (!out.writeString (String ("<![CDATA["), false))
            return kResultFalse;
        if (content && !writeCDATAContent (*content, out))
            return kResultFalse;
        return this->result (out.writeString (String ("]]>"), true));
    }

protected:
    /// Only names that the parser reads back in any encoding that the writer writes.
    bool isWritableName (const String& name) const override { return XmlCharacters::isName (name); }
    /// Nothing that XML does not allow reaches the document: control characters other than tab, line feed
    /// and carriage return are dropped, U+FFFE and U+FFFF become U+FFFD. Every text the writer does not
    /// escape goes through it: a document that one odd character makes unreadable loses all it holds.
    String plainText (const String& text) const override { return XmlCharacters::allowedText (text); }

private:
    /// Copies the content's UTF-16 units; a "]]>" in it ends the section after "]]" and opens a new one
    /// before ">", so the terminator never appears inside a section. Units that XML does not allow are
    /// dropped or replaced as in plainText.
    static bool writeCDATAContent (IStream& content, ITextStreamer& out)
    {
        content.seek (0, IStream::kSeekSet);
        uint8 block[4096];
        int32 carried = 0;          // an odd byte left over from the last read
        int32 brackets = 0;         // "]" units just written, up to two
        for (;;)
        {
            const int32 count = content.read (block + carried, static_cast<int32> (sizeof (block)) - carried);
            if (count <= 0)
                return true;        // an odd last byte is dropped
            const int32 available = carried + count;
            const int32 whole = available & ~1;
            for (int32 i = 0; i < whole; i += 2)
            {
                const uchar read = static_cast<uchar> (block[i] | (block[i + 1] << 8));
                if (!XmlCharacters::isKept (read))
                    continue;
                const uchar c = XmlCharacters::allowedForm (read);
                if (c == '>' && brackets == 2 && !out.writeString (String ("]]><![CDATA["), false))
                    return false;
                if (!out.writeChar (c))
                    return false;
                brackets = c == ']' ? (brackets < 2 ? brackets + 1 : 2) : 0;
            }
            carried = available - whole;
            if (carried)
                block[0] = block[whole];
        }
    }
};

/// The XML writer that CreateXmlWriter and CreateTextWriter make.
class XmlWriter : public XmlWriterT<IXmlWriter>
{
};

} // namespace Tyx

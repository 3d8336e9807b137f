#pragma once

// Library-internal: the SGML level of the writer family, shared by the XML, HTML and DocBook writers.

#include "tyx/xml/IStringDictionary.h"
#include "writers/MarkupWriter.h"
#include "xml/XmlEntities.h"

namespace Tyx {

/// Elements, attributes, comments and a document type, escaped with XML entities and indented by one tab
/// a level. I is ISgmlWriter or an interface derived from it.
template <class I>
class SgmlWriterT : public MarkupWriterT<I>
{
public:
    static constexpr int32 kWrapLength = 100;   ///< a start tag this long wraps before its next attribute

    explicit SgmlWriterT (XmlEntities* entities) : MarkupWriterT<I> (entities) {}   ///< takes its reference

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<ISgmlWriter> (this, iid, object))
            return kResultOk;
        return MarkupWriterT<I>::queryInterface (iid, object);
    }

    // ISgmlWriter
    tresult writeDocType (const String& name, const String& publicId, const String& systemId,
                          const String& internalSubset) override
    {
        const String& lineEnd = String::lineEnd (this->lineFormat);
        String text ("<!DOCTYPE ");
        text.append (name).append (String (" "));
        if (!publicId.isEmpty ())
        {
            text.append (String ("PUBLIC \"")).append (publicId).append (String ("\""));
            if (!systemId.isEmpty ())
                text.append (lineEnd).append (String ("  "));
        }
        if (!systemId.isEmpty ())
        {
            if (publicId.isEmpty ())
                text.append (String ("SYSTEM "));
            text.append (String ("\"")).append (systemId).append (String ("\""));
        }
        if (!internalSubset.isEmpty ())
            text.append (String (" [")).append (lineEnd).append (internalSubset).append (String ("]"));
        text.append (String (">"));
        return this->writeRaw (text, true);
    }

    void setIndent (bool state) override
    {
        this->noIndent = !state;
    }

    tresult startElement (const String& name, const IStringDictionary* attributes, bool empty) override
    {
        if (!this->streamer)
            return kUnexpected;
        const int32 count = attributes ? attributes->count () : 0;
        if (!isWritableName (name))
            return kInvalidArgument;
        for (int32 i = 0; i < count; i++)
            if (!isWritableName (attributes->keyAt (i)))
                return kInvalidArgument;
        bool written = this->beginLine () && this->put (u"<") && this->put (name);
        for (int32 i = 0; written && i < count; i++)
        {
            written = this->put (u" ") && this->put (attributes->keyAt (i)) && this->put (u"=\"")
                      && this->putEncoded (attributes->valueAt (i), true) && this->put (u"\"");
            if (written && i + 1 < count && this->lineLength >= kWrapLength)
            {
                if (!this->endLine ())
                    return kResultFalse;
                written = this->beginLine () && this->putRepeated (u' ', name.length () + 1);
            }
        }
        if (empty)
            written = written && this->put (u"/>");
        else
        {
            written = written && this->put (u">");
            this->level++;
        }
        return this->result (written && this->endLine ());
    }

    tresult endElement (const String& name) override
    {
        if (!this->streamer)
            return kUnexpected;
        if (!isWritableName (name))
            return kInvalidArgument;
        this->level--;
        return this->result (this->beginLine () && this->put (u"</") && this->put (name) && this->put (u">")
                             && this->endLine ());
    }

    tresult writeElement (const String& name, const String& text) override
    {
        if (!this->streamer)
            return kUnexpected;
        if (!isWritableName (name))
            return kInvalidArgument;
        return this->result (this->beginLine () && this->put (u"<") && this->put (name) && this->put (u">")
                             && this->put (plainText (text)) && this->put (u"</") && this->put (name)
                             && this->put (u">") && this->endLine ());
    }

    tresult writeComment (const String& text) override
    {
        if (!this->streamer)
            return kUnexpected;
        // No "--" may stand inside a comment, and references are not read there: every such pair is split
        // by a space. The blank before "-->" keeps a closing "-" apart from it.
        String content (this->encoder->encode (text));
        while (content.replace (String ("--"), String ("- -")) > 0)
        {}
        return this->result (this->beginLine () && this->put (u"<!-- ") && this->put (content) && this->put (u" -->")
                             && this->endLine ());
    }

    int32 depth () override
    {
        return this->level;
    }

protected:
    /// False for a text that cannot stand as an element or attribute name: the element is then refused
    /// with kInvalidArgument and nothing is written.
    virtual bool isWritableName (const String&) const { return true; }
    /// The text of a one-line element, which is not escaped, as it may stand in the document.
    virtual String plainText (const String& text) const { return text; }
};

} // namespace Tyx

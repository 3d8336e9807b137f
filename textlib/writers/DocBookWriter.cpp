/*
 * Writes DocBook books on top of the XML writer. beginDocument adds the book document type, and
 * the section and reference-entry calls open and close nested elements. One builder, kept in the
 * writer, renders section titles. endSection closes whatever element it is named, not the one
 * beginSection opened.
 */
#include "writers/DocBookWriter.h"

#include "tyx/strings/CString.h"
#include "tyx/writers/ITextBuilder.h"
#include "writers/DocBookBuilder.h"

namespace Tyx {

tresult DocBookWriter::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IDocBookWriter> (this, iid, object))
        return kResultOk;
    return XmlWriterT<IDocBookWriter>::queryInterface (iid, object);
}

tresult DocBookWriter::beginDocument (IStream* stream, uint32 encoding)
{
    if (tresult opened = XmlWriterT<IDocBookWriter>::beginDocument (stream, encoding); opened != kResultOk)
        return opened;
    String subset;
    XmlEntities::getEntityDeclarations (lineFormat).toString (subset);
    return writeDocType (String ("book"), String (kPublicId), String (kSystemId), subset);
}

ITextBuilder* DocBookWriter::getBuilder ()
{
    // The builder is made once and then kept. A failed attempt leaves it null, and the next call
    // tries again. Each returned pointer carries its own reference, which the caller releases.
    if (!builder)
        builder = adopt (makeTextBuilder<DocBookBuilder, XmlEntities> (lineFormat));
    if (builder)
        builder->retain ();
    return builder;
}

tresult DocBookWriter::beginSection (CString elementName, const TextChunk& title)
{
    tresult started = startElement (String (elementName.str ()), nullptr, false);
    // Without title text, the result is that of opening the element. With a title, it is the
    // result of rendering and writing the title.
    if (title.text.isEmpty ())
        return started;
    AutoPtr<ITextBuilder> sectionBuilder (getBuilder ());
    if (!sectionBuilder)
        return kOutOfMemory;
    TextBuilderString text (sectionBuilder);
    if (tresult rendered = text.append (title); rendered != kResultOk)
        return rendered;
    return writeRaw (text.getText (), false);
}

tresult DocBookWriter::endSection (CString elementName)
{
    return endElement (String (elementName.str ()));
}

tresult DocBookWriter::beginReferenceEntry (const String& title)
{
    // Only the last call's result is returned.
    startElement (String ("refentry"), nullptr, false);
    startElement (String ("refmeta"), nullptr, false);
    writeElement (String ("refentrytitle"), title);
    endElement (String ("refmeta"));
    return startElement (String ("refsect1"), nullptr, false);
}

tresult DocBookWriter::endReferenceEntry ()
{
    endElement (String ("refsect1"));
    return endElement (String ("refentry"));
}

} // namespace Tyx

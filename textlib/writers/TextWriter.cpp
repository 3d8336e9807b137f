/*
 * Provides the library's exported factories. CreateTextWriter picks a writer class by matching the
 * requested interface id in a table, and CreateXmlWriter makes the XML writer directly. Both go
 * through makeWriter, which releases a writer whose isValid reports an incomplete construction and
 * answers null.
 */
#include "writers/TextWriter.h"

#include "writers/DocBookWriter.h"
#include "writers/HtmlWriter.h"
#include "writers/RichTextWriter.h"
#include "writers/XmlWriter.h"

namespace Tyx {

namespace {

template <class W>
W* makeWriter ()
{
    W* writer = new W;
    if (writer && !writer->isValid ())
    {
        writer->release ();
        return nullptr;
    }
    return writer;
}

template <class W>
ITextWriter* createWriter ()
{
    return makeWriter<W> ();
}

/// The writer classes by the interface asked for; the other writers of the family add their rows here.
struct WriterClass
{
    UIDBytes iid;
    ITextWriter* (*create) ();
};

const WriterClass kWriterClasses[] = {
    {ITextWriter::iid, createWriter<TextWriter>},
    {IXmlWriter::iid, createWriter<XmlWriter>},
    {IHtmlWriter::iid, createWriter<HtmlWriter>},
    {IRichTextWriter::iid, createWriter<RichTextWriter>},
    {IDocBookWriter::iid, createWriter<DocBookWriter>},
};

} // namespace

} // namespace Tyx

extern "C" TYX_TEXT_API Tyx::ITextWriter* CreateTextWriter (const Tyx::UIDBytes& iid)
{
    // An unknown id, or a matched one whose writer fails to build, answers null.
    for (const auto& writerClass : Tyx::kWriterClasses)
        if (writerClass.iid == iid)
            return writerClass.create ();
    return nullptr;
}

extern "C" TYX_TEXT_API Tyx::IXmlWriter* CreateXmlWriter ()
{
    return Tyx::makeWriter<Tyx::XmlWriter> ();
}

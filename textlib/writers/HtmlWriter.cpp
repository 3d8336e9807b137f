/*
 * Writes HTML 4.01 documents on the SGML writer with an HtmlEntities encoder. addMetaElement and
 * setStyleSheet store meta elements and the style sheet, and writeHead writes only what was set
 * before it runs. beginDocument refreshes the content-type element with each document's charset,
 * so one writer can write several documents. createBuilder makes a new builder on every call.
 */
#include "writers/HtmlWriter.h"

#include "tyx/TextLib.h"
#include "tyx/encodings/TextEncoding.h"
#include "writers/HtmlBuilder.h"
#include "writers/HtmlEntities.h"

#include <new>

namespace Tyx {

namespace {

const char* const kHtmlPublicId = "-//W3C//DTD HTML 4.01 Transitional//EN";
const char* const kContentType = "content-type";

} // namespace

HtmlWriter::HtmlWriter ()
: SgmlWriterT<IHtmlWriter> (new HtmlEntities)
{
}

tresult HtmlWriter::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IHtmlWriter> (this, iid, object))
        return kResultOk;
    return SgmlWriterT<IHtmlWriter>::queryInterface (iid, object);
}

tresult HtmlWriter::beginDocument (IStream* stream, uint32 encoding)
{
    // The encoding name is looked up first, so a refused encoding returns before the document is
    // opened.
    if (encoding == 0)
        encoding = TextEncoding::kUTF16LE;
    const char* name = getXmlEncodingName (encoding);
    if (!name)
        return kInvalidArgument;
    if (tresult opened = SgmlWriterT<IHtmlWriter>::beginDocument (stream, encoding); opened != kResultOk)
        return opened;
    // The document type carries only the public identifier.
    if (tresult written = writeDocType (String ("html"), String (kHtmlPublicId), String (), String ());
        written != kResultOk)
        return written;
    String content ("text/html; charset=");
    content.appendASCII (name);
    return setContentType (content);
}

tresult HtmlWriter::setContentType (const String& content)
{
    // Only an http-equiv element named content-type is updated, and only the first one found. When
    // there is none, a new one is appended, so repeated documents do not add duplicates.
    for (auto& element : metaElements)
        if (element.httpEquiv && element.name.compare (String (kContentType), false) == 0)
        {
            element.content = content;
            return kResultOk;
        }
    return addMetaElement (String (kContentType), content, true);
}

ITextBuilder* HtmlWriter::createBuilder ()
{
    return makeTextBuilder<HtmlBuilder, HtmlEntities> (lineFormat);
}

tresult HtmlWriter::addMetaElement (const String& name, const String& content, bool httpEquiv)
{
    try
    {
        // Elements are kept in the order they were added, and duplicates are not merged.
        metaElements.push_back ({name, content, httpEquiv});
    }
    catch (const std::bad_alloc&)
    {
        return kOutOfMemory;
    }
    return kResultOk;
}

tresult HtmlWriter::setStyleSheet (const String& text)
{
    styleSheet = text;
    return kResultOk;
}

tresult HtmlWriter::writeHead (const String& title)
{
    startElement (String ("head"), nullptr, false);

    String titleLine (indentation ());
    titleLine.appendASCII ("<title>").append (encoder->encode (title)).appendASCII ("</title>");
    writeRaw (titleLine, true);

    bool complete = true;
    for (const auto& element : metaElements)
    {
        // An element whose attributes cannot be built is skipped and marked incomplete; the rest
        // of the head is still written.
        AutoPtr<IStringDictionary> attributes (CreateStringDictionary ());
        if (!attributes || attributes->append (String (element.httpEquiv ? "http-equiv" : "name"), element.name) != kResultOk
            || attributes->append (String ("content"), element.content) != kResultOk)
        {
            complete = false;
            continue;
        }
        // HTML's meta element has no end tag: the depth goes back to where it was.
        const int32 before = level;
        startElement (String ("meta"), attributes, false);
        level = before;
    }

    if (!styleSheet.isEmpty ())
    {
        String styleLine (indentation ());
        styleLine.appendASCII ("<style>").append (styleSheet).appendASCII ("</style>");
        writeRaw (styleLine, true);
    }

    tresult result = endElement (String ("head"));
    // kOutOfMemory reports a skipped meta element only when closing the head itself succeeded. The
    // results of the earlier writes are not returned.
    return result == kResultOk && !complete ? kOutOfMemory : result;
}

} // namespace Tyx

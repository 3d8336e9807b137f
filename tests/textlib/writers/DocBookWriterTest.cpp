/*
 * Tests the DocBook writer and the builder it hands out. A writer begins a UTF-8 document on a
 * memory stream with a fixed prolog, then takes sections, reference entries and raw content made
 * by the builder. Its output must match exact bytes, with CR line ends and one tab per open
 * element. The builder turns text chunks and tables into DocBook markup, escaping the text of
 * chunks marked for it. Two tests check whole books against the DTD with xmllint and are skipped
 * when the tool is not installed.
 */
#include "textlib/support/MemoryStream.h"
#include "textlib/writers/OutsideTool.h"
#include "textlib/writers/WriterTestSupport.h"
#include "textlib/xml/TextHelpers.h"

#include "tyx/TextLib.h"
#include "tyx/encodings/TextEncoding.h"
#include "tyx/strings/CString.h"
#include "tyx/writers/IDocBookWriter.h"
#include "tyx/writers/ITextBuilder.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tyx;
using Tyx::Test::chunkOf;
using Tyx::Test::createWriter;
using Tyx::Test::MemoryStream;
using Tyx::Test::tableChunk;
using Tyx::Test::utf8;

namespace {

// Every UTF-8 document begins with these bytes: a byte-order mark, the XML declaration, and a
// document type that declares entities for tab, the line ends and common symbols. Each line ends
// in a lone CR.
const std::string kProlog =
    "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r"
    "<!DOCTYPE book PUBLIC \"-//OASIS//DTD DocBook XML V4.2//EN\"\r"
    "  \"http://www.oasis-open.org/docbook/xml/4.2/docbookx.dtd\" [\r"
    "<!ENTITY tab \"&#9;\">\r<!ENTITY nl \"&#10;\">\r<!ENTITY cr \"&#13;\">\r<!ENTITY nbsp \"&#160;\">\r"
    "<!ENTITY copy \"&#169;\">\r<!ENTITY reg \"&#174;\">\r<!ENTITY euro \"&#8364;\">\r"
    "<!ENTITY trade \"&#8482;\">\r]>\r";

// Holds a writer whose document is already begun on its own memory stream. close ends the document
// and returns every byte written.
struct OpenBook
{
    AutoPtr<IDocBookWriter> writer {createWriter<IDocBookWriter> ()};
    AutoPtr<MemoryStream> stream {new MemoryStream};

    OpenBook () { EXPECT_EQ (writer->beginDocument (stream, TextEncoding::kUTF8), kResultOk); }

    std::string close ()
    {
        EXPECT_EQ (writer->endDocument (), kResultOk);
        return stream->text ();
    }
};

} // namespace

TEST (DocBookWriter, BookWithAChapterByteForByte)
{
    OpenBook book;
    IDocBookWriter& writer = *book.writer;
    writer.startElement (String ("book"), nullptr, false);
    EXPECT_EQ (writer.beginSection (CString ("chapter"), chunkOf (TextChunk::kTitle, "Intro")), kResultOk);
    AutoPtr<ITextBuilder> builder (writer.getBuilder ());
    // TextBuilderString collects the markup the builder renders for each appended chunk. writeRaw
    // then inserts that markup without the writer's indentation, which is why <title> and <para>
    // start at column zero.
    TextBuilderString paragraph (builder);
    // Passing true marks the text for escaping, so '&' comes out as &amp;.
    paragraph.append (chunkOf (TextChunk::kParagraph, "Tom & Jerry", true));
    writer.writeRaw (paragraph.getText (), false);
    EXPECT_EQ (writer.endSection (CString ("chapter")), kResultOk);
    writer.endElement (String ("book"));
    EXPECT_EQ (book.close (), kProlog + "<book>\r\t<chapter>\r<title>Intro</title>\r<para>\rTom &amp; Jerry</para>\r"
                                        "\t</chapter>\r</book>\r");
}

TEST (DocBookWriter, SectionsAndReferenceEntries)
{
    OpenBook book;
    IDocBookWriter& writer = *book.writer;
    // An empty title chunk writes no <title> element, as the expected bytes show.
    EXPECT_EQ (writer.beginSection (CString ("section"), chunkOf (TextChunk::kTitle, "")), kResultOk);
    // The entry title is written as given, already escaped, and is not escaped again.
    EXPECT_EQ (writer.beginReferenceEntry (String ("a&amp;b")), kResultOk);
    // The depth counts the section, the refentry and the still-open refsect1; refmeta has already
    // been closed.
    EXPECT_EQ (writer.depth (), 3);
    EXPECT_EQ (writer.endReferenceEntry (), kResultOk);
    writer.endSection (CString ("section"));
    EXPECT_EQ (book.close (), kProlog + "<section>\r\t<refentry>\r\t\t<refmeta>\r\t\t\t<refentrytitle>a&amp;b"
                                        "</refentrytitle>\r\t\t</refmeta>\r\t\t<refsect1>\r\t\t</refsect1>\r"
                                        "\t</refentry>\r</section>\r");
}

TEST (DocBookWriter, FailuresOfTheXmlWriterEndBeginDocument)
{
    AutoPtr<IDocBookWriter> writer = createWriter<IDocBookWriter> ();
    AutoPtr<MemoryStream> stream (new MemoryStream);
    // This encoding code is refused and nothing reaches the stream. Until a document is begun,
    // sections and reference entries report kUnexpected.
    EXPECT_EQ (writer->beginDocument (stream, Encoding::fourCharCode ("MacR")), kInvalidArgument);
    EXPECT_EQ (stream->text (), "");
    EXPECT_EQ (writer->beginSection (CString ("chapter"), chunkOf (TextChunk::kTitle, "T")), kUnexpected);
    EXPECT_EQ (writer->beginReferenceEntry (String ("T")), kUnexpected);
    EXPECT_EQ (writer->depth (), 0);

    ASSERT_EQ (writer->beginDocument (stream, TextEncoding::kUTF8), kResultOk);
    // A second beginDocument is refused while a document is still open.
    EXPECT_EQ (writer->beginDocument (stream, TextEncoding::kUTF8), kUnexpected);
    writer->endDocument ();
    EXPECT_EQ (stream->text (), kProlog);

    // A stream that takes only the declaration: the document type is the write that fails.
    AutoPtr<MemoryStream> full (new MemoryStream);
    // beginDocument reports success even though not all of its writes fit. The failure surfaces
    // only as kResultFalse from endDocument.
    full->writeLimit = 10;
    EXPECT_EQ (writer->beginDocument (full, TextEncoding::kUTF8), kResultOk);
    EXPECT_EQ (writer->endDocument (), kResultFalse);
}

TEST (DocBookWriter, GetBuilderSharesOneBuilder)
{
    AutoPtr<IDocBookWriter> writer = createWriter<IDocBookWriter> ();
    // Both calls return the same builder object.
    AutoPtr<ITextBuilder> first (writer->getBuilder ());
    AutoPtr<ITextBuilder> second (writer->getBuilder ());
    ASSERT_TRUE (first);
    EXPECT_EQ (first.get (), second.get ());
    // Each caller's reference is its own: the builder outlives the writer while one is held.
    writer.release ();
    String result;
    EXPECT_EQ (first->renderChunk (result, chunkOf (TextChunk::kText, "x")), kResultOk);
    EXPECT_EQ (utf8 (result), "x");
}

TEST (DocBookBuilder, RendersEveryKindOfChunk)
{
    struct Case
    {
        uint32 kind;
        uint32 flags;
        const char* expected;
    };
    // Style flags combine as bits: 1 is bold, 2 italic and 4 underline, nested in that order. A
    // list flag of 1 selects itemizedlist and 0 selects orderedlist. A heading renders only its
    // text and a line end, whatever its level.
    const Case cases[] = {
        {TextChunk::kText, 0, "T&lt;"},
        {TextChunk::kLineBreak, 0, "\r"},
        {TextChunk::kHeading, 2, "T&lt;\r"},
        {TextChunk::kStyledText, 7, "<emphasis role=\"bold\"><emphasis role=\"italic\"><emphasis role=\"underline\">"
                                    "T&lt;</emphasis></emphasis></emphasis>"},
        {TextChunk::kStyledText, 2, "<emphasis role=\"italic\">T&lt;</emphasis>"},
        {TextChunk::kAnchor, 0, "<anchor id=\"top\"/>\r"},
        {TextChunk::kInternalLink, 0, "<link linkend=\"top\">T&lt;</link>\r"},
        {TextChunk::kExternalLink, 0, "<ulink url=\"top\">T&lt;</ulink>\r"},
        {TextChunk::kParagraph, 0, "<para>\rT&lt;</para>\r"},
        {TextChunk::kListItem, 0, "<listitem>T&lt;</listitem>\r"},
        {TextChunk::kListBegin, 1, "<itemizedlist>\r"},
        {TextChunk::kListBegin, 0, "<orderedlist>\r"},
        {TextChunk::kListEnd, 1, "</itemizedlist>\r"},
        {TextChunk::kListEnd, 0, "</orderedlist>\r"},
        {TextChunk::kTitle, 0, "<title>T&lt;</title>\r"},
        {TextChunk::kProgramListing, 0, "<programlisting>\rT&lt;</programlisting>\r"},
    };
    AutoPtr<ITextBuilder> builder (createWriter<IDocBookWriter> ()->getBuilder ());
    for (const auto& c : cases)
    {
        TextChunk chunk = chunkOf (c.kind, "T<", true, c.flags);
        // The target is used as the linkend, the url or the anchor id by the kinds that take one.
        chunk.target = String ("top");
        String result;
        EXPECT_EQ (builder->renderChunk (result, chunk), kResultOk) << "kind " << c.kind;
        EXPECT_EQ (utf8 (result), c.expected) << "kind " << c.kind << " flags " << c.flags;
    }
    String result;
    // A horizontal rule has no rendering in this builder and is refused, as is an unknown kind.
    EXPECT_EQ (builder->renderChunk (result, chunkOf (TextChunk::kHorizontalRule, "")), kInvalidArgument);
    EXPECT_EQ (builder->renderChunk (result, chunkOf (1003, "T")), kInvalidArgument);
}

TEST (DocBookBuilder, RendersTablesWithTheCaptionAsTitle)
{
    AutoPtr<ITextBuilder> builder (createWriter<IDocBookWriter> ()->getBuilder ());
    AutoPtr<ITextTable> table (builder->createTable ());
    table->setSize (1, 2);
    // With a caption, the table becomes a formal table whose title is the caption. tgroup cols is
    // the column count given to setSize.
    table->setCaption (chunkOf (TextChunk::kText, "Edit"));
    table->getRow (0)->getCell (0)->setContent (chunkOf (TextChunk::kText, "Copy"));
    table->getRow (0)->getCell (1)->setContent (chunkOf (TextChunk::kText, "Cmd+K"));
    TextChunk chunk = tableChunk (table);
    String result;
    EXPECT_EQ (builder->renderChunk (result, chunk), kResultOk);
    EXPECT_EQ (utf8 (result), "<table>\r<title>Edit</title>\r<tgroup cols=\"2\">\r<tbody>\r<row>\r<entry>Copy</entry>\r"
                              "<entry>Cmd+K</entry>\r</row>\r</tbody>\r</tgroup>\r</table>\r");
}

TEST (DocBookBuilder, WritesTablesWithoutCaptionAsInformalTables)
{
    // Without a caption, informaltable is written and no title appears.
    AutoPtr<ITextBuilder> builder (createWriter<IDocBookWriter> ()->getBuilder ());
    AutoPtr<ITextTable> table (builder->createTable ());
    table->setSize (1, 1);
    table->getRow (0)->getCell (0)->setContent (chunkOf (TextChunk::kText, "Copy"));
    String result;
    EXPECT_EQ (builder->renderChunk (result, tableChunk (table)), kResultOk);
    EXPECT_EQ (utf8 (result), "<informaltable>\r<tgroup cols=\"1\">\r<tbody>\r<row>\r<entry>Copy</entry>\r</row>\r"
                              "</tbody>\r</tgroup>\r</informaltable>\r");
}

TEST (DocBookWriter, LinksWithQueriesAndTablesWithoutCaptionAreValidDocBook)
{
    // --valid checks the file against the DTD named in the prolog. --nonet forbids network access,
    // so that DTD must be available without it.
    if (!Tyx::Test::isInstalled ("xmllint"))
        GTEST_SKIP () << "xmllint is not installed";

    OpenBook book;
    IDocBookWriter& writer = *book.writer;
    AutoPtr<ITextBuilder> builder (writer.getBuilder ());
    writer.startElement (String ("book"), nullptr, false);
    writer.writeElement (String ("title"), String ("Links"));
    writer.beginSection (CString ("chapter"), chunkOf (TextChunk::kTitle, "Where", true));

    TextBuilderString content (builder);
    TextChunk anchor = chunkOf (TextChunk::kAnchor, "");
    anchor.target = String ("top");
    TextChunk link = chunkOf (TextChunk::kExternalLink, "the site", true);
    // The url contains '&', which must be escaped inside the attribute for the document to be
    // valid.
    link.target = String ("http://example.org/find?q=a&lang=en");
    TextBuilderString paraText (builder);
    paraText.append (anchor);
    paraText.append (link);
    TextChunk paragraph = chunkOf (TextChunk::kParagraph, "");
    // The paragraph text is set directly to the rendered anchor and link markup, so it is not
    // escaped a second time.
    paragraph.text = paraText.getText ();
    content.append (paragraph);

    AutoPtr<ITextTable> table (builder->createTable ());
    table->setSize (1, 2);
    table->getRow (0)->getCell (0)->setContent (chunkOf (TextChunk::kText, "Copy"));
    table->getRow (0)->getCell (1)->setContent (chunkOf (TextChunk::kText, "Cmd+C"));
    content.append (tableChunk (table));
    writer.writeRaw (content.getText (), false);
    writer.endSection (CString ("chapter"));
    writer.endElement (String ("book"));
    const std::string document = book.close ();

    Tyx::Test::TempFolder folder;
    ASSERT_TRUE (folder.isValid ());
    const std::string path = folder.write ("links.xml", document);
    std::string output;
    // Any message from xmllint fails the test, so the output must be empty as well as the status
    // zero.
    EXPECT_EQ (Tyx::Test::runCommand ("xmllint --noout --valid --nonet '" + path + "'", output), 0) << output;
    EXPECT_EQ (output, "");
}

TEST (DocBookWriter, GeneratedBookIsValidDocBook)
{
    if (!Tyx::Test::isInstalled ("xmllint"))
        GTEST_SKIP () << "xmllint is not installed";

    OpenBook book;
    IDocBookWriter& writer = *book.writer;
    AutoPtr<ITextBuilder> builder (writer.getBuilder ());
    writer.startElement (String ("book"), nullptr, false);
    writer.writeElement (String ("title"), String ("Shortcuts"));
    writer.beginSection (CString ("chapter"), chunkOf (TextChunk::kTitle, "Edit & View", true));

    TextBuilderString content (builder);
    String special;
    // The tab, no-break space, ©, ®, € and ™ cover the entities the prolog declares, and é adds a
    // non-ASCII letter.
    special.appendChars (u"Tab\there, \u00a0\u00a9\u00ae\u20ac\u2122 and \u00e9");
    TextChunk paragraph = chunkOf (TextChunk::kParagraph, "", true);
    paragraph.text = special;
    content.append (paragraph);

    AutoPtr<ITextTable> table (builder->createTable ());
    table->setSize (2, 2);
    table->setCaption (chunkOf (TextChunk::kText, "Keys", true));
    const char* cells[2][2] = {{"Copy", "Cmd+K"}, {"Paste <here>", "Cmd+V"}};
    for (int32 r = 0; r < 2; r++)
        for (int32 c = 0; c < 2; c++)
            table->getRow (r)->getCell (c)->setContent (chunkOf (TextChunk::kText, cells[r][c], true));
    content.append (tableChunk (table));

    // Flag 1 makes the list itemized. The begin and end chunks carry the same flag so that their
    // tags match.
    content.append (chunkOf (TextChunk::kListBegin, "", false, 1));
    TextChunk item = chunkOf (TextChunk::kListItem, "", false);
    TextBuilderString itemText (builder);
    itemText.append (chunkOf (TextChunk::kParagraph, "See ", true));
    // The list item holds rendered markup, here a paragraph, so its listitem contains a block
    // element.
    item.text = itemText.getText ();
    content.append (item);
    content.append (chunkOf (TextChunk::kListEnd, "", false, 1));
    // The '<' in the listing text is escaped because the chunk is marked for it.
    content.append (chunkOf (TextChunk::kProgramListing, "if (a < b) {}", true));
    writer.writeRaw (content.getText (), false);
    writer.endSection (CString ("chapter"));
    writer.endElement (String ("book"));
    const std::string document = book.close ();

    Tyx::Test::TempFolder folder;
    ASSERT_TRUE (folder.isValid ());
    const std::string path = folder.write ("book.xml", document);
    std::string output;
    EXPECT_EQ (Tyx::Test::runCommand ("xmllint --noout --valid --nonet '" + path + "'", output), 0) << output;
    EXPECT_EQ (output, "");
}

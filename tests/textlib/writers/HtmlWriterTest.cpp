/*
 * Tests the HTML writer and its builders. Whole documents are compared byte for byte, with and
 * without indentation, and are also checked with xmllint's HTML parser. A document is begun on a
 * memory stream with an encoding, which decides the byte-order mark and the charset in the
 * content-type meta. Metas and a style sheet can be set beforehand and are then written by
 * writeHead. Text, attributes and lines are escaped with HTML character references rather than XML
 * ones, and each createBuilder call makes a new builder that renders chunks and tables into HTML.
 */
#include "support/MemoryStream.h"
#include "support/OutsideTool.h"
#include "textlib/writers/WriterTestSupport.h"
#include "support/Printers.h"

#include "tyx/TextLib.h"
#include "tyx/encodings/TextEncoding.h"
#include "tyx/strings/CString.h"
#include "tyx/writers/IHtmlWriter.h"
#include "tyx/writers/ITextBuilder.h"
#include "tyx/xml/IStringDictionary.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tyx;
using Tyx::Testing::chunkOf;
using Tyx::Testing::createWriter;
using Tyx::Testing::MemoryStream;
using Tyx::Testing::tableChunk;
using Tyx::Testing::utf8;

namespace {

// These are the expected opening pieces: the UTF-8 byte-order mark, and the HTML 4.01 Transitional
// document type with its CR line end.
const std::string kUtf8Mark = "\xef\xbb\xbf";
const std::string kDocType = "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r";

/// A keyboard-shortcut list as the program exports it: a heading and one table per group.
String shortcutList (ITextBuilder& builder, const char* title)
{
    // Each cell starts empty and gets its text appended as UTF-8, so é arrives as one character.
    // Every chunk is marked for escaping, so '&', the apostrophes and the tab come out as
    // references.
    TextBuilderString content (&builder);
    content.append (chunkOf (TextChunk::kHeading, title, true, 1));
    AutoPtr<ITextTable> table (builder.createTable ());
    table->setSize (2, 2);
    const char* cells[2][2] = {{"Copy", "Cmd+K"}, {"Caf\xc3\xa9 & 'Bar'", "\tTab"}};
    for (int32 r = 0; r < 2; r++)
        for (int32 c = 0; c < 2; c++)
        {
            TextChunk cell = chunkOf (TextChunk::kText, "", true);
            cell.text.appendCString (Encoding::kUTF8, cells[r][c]);
            table->getRow (r)->getCell (c)->setContent (cell);
        }
    content.append (tableChunk (table));
    return content.getText ();
}

/// Writes a whole shortcut list document the way the program does.
std::string shortcutDocument (bool indent)
{
    AutoPtr<IHtmlWriter> writer = createWriter<IHtmlWriter> ();
    AutoPtr<MemoryStream> stream (new MemoryStream);
    // Indentation is set before beginDocument. The style sheet is set before writeHead, which
    // writes it inside <head>.
    writer->setIndent (indent);
    EXPECT_EQ (writer->beginDocument (stream, TextEncoding::kUTF8), kResultOk);
    writer->setStyleSheet (String ("td { padding: 2px; }"));
    writer->startElement (String ("html"), nullptr, false);
    writer->writeHead (String ("Keys"));
    writer->startElement (String ("body"), nullptr, false);
    AutoPtr<ITextBuilder> builder (writer->createBuilder ());
    writer->writeRaw (shortcutList (*builder, "Shortcuts"), false);
    writer->endElement (String ("body"));
    writer->endElement (String ("html"));
    EXPECT_EQ (writer->endDocument (), kResultOk);
    return stream->text ();
}

// This is the builder's output, written raw and therefore never indented: the apostrophes become
// &#39; and the tab becomes &#9;.
const std::string kShortcutTable =
    "<h1>Shortcuts</h1>\r<table>\r<tr>\r<td>Copy</td>\r<td>Cmd+K</td>\r</tr>\r"
    "<tr>\r<td>Caf\xc3\xa9 &amp; &#39;Bar&#39;</td>\r<td>&#9;Tab</td>\r</tr>\r</table>\r";

} // namespace

TEST (HtmlWriter, ShortcutListByteForByte)
{
    EXPECT_EQ (shortcutDocument (false),
               kUtf8Mark + kDocType +
                   "<html>\r<head>\r<title>Keys</title>\r"
                   "<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\">\r"
                   "<style>td { padding: 2px; }</style>\r</head>\r<body>\r" +
                   kShortcutTable + "</body>\r</html>\r");

    // Indented, every line inside "html" moves in by one tab per open element; raw content does not.
    EXPECT_EQ (shortcutDocument (true),
               kUtf8Mark + kDocType +
                   "<html>\r\t<head>\r\t\t<title>Keys</title>\r"
                   "\t\t<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\">\r"
                   "\t\t<style>td { padding: 2px; }</style>\r\t</head>\r\t<body>\r" +
                   kShortcutTable + "\t</body>\r</html>\r");
}

TEST (HtmlWriter, OutputParsesAsHtml)
{
    if (!Tyx::Testing::isInstalled ("xmllint"))
        GTEST_SKIP () << "xmllint is not installed";
    Tyx::Testing::TempFolder folder;
    ASSERT_TRUE (folder.isValid ());
    const std::string path = folder.write ("shortcuts.html", shortcutDocument (true));
    std::string output;
    // A status of zero with empty output means the HTML parser found nothing to report.
    EXPECT_EQ (Tyx::Testing::runCommand ("xmllint --html --noout '" + path + "'", output), 0) << output;
    EXPECT_EQ (output, "");

    // And the text comes back as it was written, not as entity names.
    EXPECT_EQ (Tyx::Testing::runCommand ("xmllint --html --xpath 'string(//tr[2]/td[1])' '" + path + "'", output), 0)
        << output;
    // The second row's first cell is read back through the parser, so its references must decode
    // to the text that was written. The xpath output ends with a newline.
    EXPECT_EQ (output, "Caf\xc3\xa9 & 'Bar'\n");
}

TEST (HtmlWriter, EncodingDecidesTheCharsetAndBadOnesAreRefused)
{
    AutoPtr<IHtmlWriter> writer = createWriter<IHtmlWriter> ();
    AutoPtr<MemoryStream> stream (new MemoryStream);
    // Both codes are refused, and nothing is written for either one.
    EXPECT_EQ (writer->beginDocument (stream, Encoding::fourCharCode ("MacR")), kInvalidArgument);
    EXPECT_EQ (writer->beginDocument (stream, Encoding::fourCharCode ("ANSI")), kInvalidArgument);
    EXPECT_EQ (stream->text (), "");

    // Encoding 0 is UTF-16 little-endian, and the head says so.
    ASSERT_EQ (writer->beginDocument (stream, 0), kResultOk);
    EXPECT_EQ (writer->beginDocument (stream, TextEncoding::kUTF8), kUnexpected);
    writer->writeHead (String ("T"));
    writer->endDocument ();
    const std::string bytes = stream->text ();
    ASSERT_GE (bytes.size (), 2u);
    EXPECT_EQ (bytes.substr (0, 2), "\xff\xfe");
    std::string ascii;
    // After skipping the two-byte mark, each UTF-16 little-endian pair whose high byte is zero
    // gives its ASCII byte, and any other pair gives '?'. This lets the head be searched as plain
    // text; the condition i + 1 < size keeps each pair whole.
    for (size_t i = 2; i + 1 < bytes.size (); i += 2)
        ascii += bytes[i + 1] == 0 ? bytes[i] : '?';
    EXPECT_NE (ascii.find ("content=\"text/html; charset=UTF-16\">"), std::string::npos) << ascii;
}

TEST (HtmlWriter, ASecondDocumentDoesNotRepeatTheContentType)
{
    AutoPtr<IHtmlWriter> writer = createWriter<IHtmlWriter> ();
    writer->setIndent (false);
    // The meta is set once and must appear in both documents. In each document it is followed by
    // one content-type meta carrying that document's charset.
    writer->addMetaElement (String ("generator"), String ("OXcontrolpanel"), false);
    std::string documents[2];
    const int32 encodings[2] = {TextEncoding::kUTF8, TextEncoding::kLatin1};
    for (int i = 0; i < 2; i++)
    {
        AutoPtr<MemoryStream> stream (new MemoryStream);
        ASSERT_EQ (writer->beginDocument (stream, encodings[i]), kResultOk);
        writer->writeHead (String ("T"));
        writer->endDocument ();
        documents[i] = stream->text ();
    }
    const std::string meta = "<meta name=\"generator\" content=\"OXcontrolpanel\">\r";
    EXPECT_EQ (documents[0], kUtf8Mark + kDocType + "<head>\r<title>T</title>\r" + meta +
                                 "<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\">\r</head>\r");
    // Latin-1 output has no byte-order mark.
    EXPECT_EQ (documents[1], kDocType + "<head>\r<title>T</title>\r" + meta +
                                 "<meta http-equiv=\"content-type\" content=\"text/html; charset=ISO-8859-1\">\r"
                                 "</head>\r");
}

TEST (HtmlWriter, HeadEscapesTheTitleButNotTheStyleSheet)
{
    AutoPtr<IHtmlWriter> writer = createWriter<IHtmlWriter> ();
    AutoPtr<MemoryStream> stream (new MemoryStream);
    ASSERT_EQ (writer->beginDocument (stream, TextEncoding::kUTF8), kResultOk);
    // Passing true writes an http-equiv attribute and false writes a name attribute. As the
    // expected bytes show, metas added after beginDocument follow the content-type meta, while the
    // one added before it in the previous test comes first.
    writer->addMetaElement (String ("refresh"), String ("5"), true);
    writer->addMetaElement (String ("author"), String ("A & B"), false);
    // The second setStyleSheet replaces the first, and the style text is written without escaping.
    writer->setStyleSheet (String ("first"));
    writer->setStyleSheet (String ("p > a { x: \"&\" }"));
    writer->startElement (String ("html"), nullptr, false);
    // writeHead opens and closes head itself, so the depth is the same afterwards.
    const int32 depth = writer->depth ();
    EXPECT_EQ (writer->writeHead (String ("a < b")), kResultOk);
    EXPECT_EQ (writer->depth (), depth);
    writer->endElement (String ("html"));
    writer->endDocument ();
    EXPECT_EQ (stream->text (),
               kUtf8Mark + kDocType + "<html>\r\t<head>\r\t\t<title>a &lt; b</title>\r"
               "\t\t<meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\">\r"
               "\t\t<meta http-equiv=\"refresh\" content=\"5\">\r"
               "\t\t<meta name=\"author\" content=\"A &amp; B\">\r"
               "\t\t<style>p > a { x: \"&\" }</style>\r\t</head>\r</html>\r");
}

TEST (HtmlWriter, HeadWithoutAStyleSheetOrAnOpenDocument)
{
    AutoPtr<IHtmlWriter> writer = createWriter<IHtmlWriter> ();
    // With no document begun, writeHead fails and opens nothing.
    EXPECT_EQ (writer->writeHead (String ("T")), kUnexpected);
    EXPECT_EQ (writer->depth (), 0);

    AutoPtr<MemoryStream> stream (new MemoryStream);
    ASSERT_EQ (writer->beginDocument (stream, TextEncoding::kUTF8), kResultOk);
    EXPECT_EQ (writer->writeHead (String ("T")), kResultOk);
    writer->endDocument ();
    // No style sheet was set, so no <style> element is written.
    EXPECT_EQ (stream->text ().find ("<style>"), std::string::npos);
}

TEST (HtmlWriter, LinesAndAttributesAreEscapedWithHtmlReferences)
{
    // The writers escape into the line they build; the HTML references must survive that, not the XML ones
    // of the encoder it derives from.
    AutoPtr<IHtmlWriter> writer = createWriter<IHtmlWriter> ();
    AutoPtr<MemoryStream> stream = makeAuto<MemoryStream> ();
    writer->beginDocument (stream, TextEncoding::kUTF8);
    AutoPtr<IStringDictionary> attributes = adopt (CreateStringDictionary ());
    String value;
    value.appendChars (u"\t'&");
    attributes->append (String ("title"), value);
    writer->startElement (String ("p"), attributes, false);
    writer->writeLine (value);
    writer->endDocument ();
    const std::string html = stream->text ();
    EXPECT_NE (html.find ("title=\"&#9;&#39;&amp;\""), std::string::npos) << html;
    EXPECT_NE (html.find ("&#9;&#39;&amp;\r"), std::string::npos) << html;
    EXPECT_EQ (html.find ("&apos;"), std::string::npos) << html;
}

TEST (HtmlWriter, TextIsEscapedWithHtmlReferences)
{
    AutoPtr<IHtmlWriter> writer = createWriter<IHtmlWriter> ();
    String text;
    text.appendChars (u"\t\n\r'\"&<>\u00a0\u00a9\u00ae\u20ac\u2122\u00e9\u0001x");
    String encoded;
    EXPECT_EQ (writer->encode (encoded, text), kResultOk);
    // The tab, the line ends and the apostrophe become numeric references, and the HTML symbols
    // become named ones. é stays a character in a String result, and the control character U+0001
    // is dropped.
    EXPECT_EQ (utf8 (encoded), "&#9;&#10;&#13;&#39;&quot;&amp;&lt;&gt;&nbsp;&copy;&reg;&euro;&trade;\xc3\xa9x");

    MutableCString ascii;
    EXPECT_EQ (writer->encodeToCString (ascii, text), kResultOk);
    // For an ASCII result, é and U+0001 must be numeric references too, so here U+0001 survives as
    // &#1;.
    EXPECT_STREQ (ascii.str (), "&#9;&#10;&#13;&#39;&quot;&amp;&lt;&gt;&nbsp;&copy;&reg;&euro;&trade;&#233;&#1;x");

    String decoded;
    // Decoding gives back the input, apart from the U+0001 that encode dropped.
    EXPECT_EQ (writer->decode (decoded, encoded), kResultOk);
    String expected;
    expected.appendChars (u"\t\n\r'\"&<>\u00a0\u00a9\u00ae\u20ac\u2122\u00e9x");
    EXPECT_EQ (utf8 (decoded), utf8 (expected));
}

TEST (HtmlBuilder, RendersEveryKindOfChunk)
{
    struct Case
    {
        uint32 kind;
        uint32 flags;
        const char* expected;
    };
    // The heading level comes from the flags and is not range-checked, so 0 gives <h0>. Style
    // flags are bits: 1 bold, 2 italic, 4 underline. A list flag of 0 is ordered, while 1 or 2 is
    // unordered. An internal link gets '#' before its target.
    const Case cases[] = {
        {TextChunk::kText, 0, "T&amp;"},
        {TextChunk::kLineBreak, 0, "<br>\r"},
        {TextChunk::kHeading, 3, "<h3>T&amp;</h3>\r"},
        {TextChunk::kHeading, 0, "<h0>T&amp;</h0>\r"},
        {TextChunk::kStyledText, 5, "<b><u>T&amp;</u></b>"},
        {TextChunk::kStyledText, 7, "<b><i><u>T&amp;</u></i></b>"},
        {TextChunk::kStyledText, 0, "T&amp;"},
        {TextChunk::kAnchor, 0, "<a name=\"top\">\r"},
        {TextChunk::kInternalLink, 0, "<a href=\"#top\">T&amp;</a>\r"},
        {TextChunk::kExternalLink, 0, "<a href=\"top\">T&amp;</a>\r"},
        {TextChunk::kParagraph, 0, "<p>\rT&amp;</p>\r"},
        {TextChunk::kListItem, 0, "<li>T&amp;</li>\r"},
        {TextChunk::kListBegin, 1, "<ul>\r"},
        {TextChunk::kListBegin, 0, "<ol>\r"},
        {TextChunk::kListEnd, 2, "</ul>\r"},
        {TextChunk::kListEnd, 0, "</ol>\r"},
        {TextChunk::kHorizontalRule, 0, "<hr>\r"},
    };
    AutoPtr<ITextBuilder> builder (createWriter<IHtmlWriter> ()->createBuilder ());
    for (const auto& c : cases)
    {
        TextChunk chunk = chunkOf (c.kind, "T&", true, c.flags);
        chunk.target = String ("top");
        String result;
        EXPECT_EQ (builder->renderChunk (result, chunk), kResultOk) << "kind " << c.kind;
        EXPECT_EQ (utf8 (result), c.expected) << "kind " << c.kind << " flags " << c.flags;
    }

    // Titles, program listings and kind 13 have no HTML rendering here and are refused.
    for (uint32 refused : {uint32 (TextChunk::kTitle), uint32 (TextChunk::kProgramListing), 13u})
    {
        String result;
        EXPECT_EQ (builder->renderChunk (result, chunkOf (refused, "T")), kInvalidArgument) << "kind " << refused;
    }
}

TEST (HtmlBuilder, RendersTables)
{
    AutoPtr<IHtmlWriter> writer = createWriter<IHtmlWriter> ();
    AutoPtr<ITextBuilder> builder (writer->createBuilder ());
    AutoPtr<ITextBuilder> other (writer->createBuilder ());
    // Unlike the DocBook writer's getBuilder, each createBuilder call makes a separate builder.
    EXPECT_NE (builder.get (), other.get ());

    AutoPtr<ITextTable> table (builder->createTable ());
    // The chunk refers to the table, so the later setSize and content changes show in each render.
    TextChunk chunk = tableChunk (table);
    String result;

    // Two rows with no columns still write their row tags.
    table->setSize (2, 0);
    EXPECT_EQ (builder->renderChunk (result, chunk), kResultOk);
    EXPECT_EQ (utf8 (result), "<table>\r<tr>\r</tr>\r<tr>\r</tr>\r</table>\r");

    table->setSize (1, 1);
    // The caption is marked for escaping, but the cell content is not, so its <i> tags pass
    // through as markup.
    table->setCaption (chunkOf (TextChunk::kText, "<Keys>", true));
    table->getRow (0)->getCell (0)->setContent (chunkOf (TextChunk::kText, "<i>x</i>"));
    EXPECT_EQ (builder->renderChunk (result, chunk), kResultOk);
    EXPECT_EQ (utf8 (result), "<table>\r<caption>&lt;Keys&gt;</caption>\r<tr>\r<td><i>x</i></td>\r</tr>\r</table>\r");
}

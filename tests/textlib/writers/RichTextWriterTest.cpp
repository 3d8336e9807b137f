/*
 * Pins down the rich-text writer, its encoder and its builder by exact output. A document is
 * written by beginning it on a memory stream, handing a builder's joined chunks to writeRaw and
 * ending it, and the test then compares the stream's text with the expected RTF. Encoder cases
 * check how braces, backslashes, characters beyond ASCII and line breaks are escaped, and that
 * decode gives the input back. Builder cases check which chunk kinds render and which are refused.
 * A last test feeds a written document to the unrtf tool, when it is installed, and looks for the
 * text it reads back.
 */
#include "support/MemoryStream.h"
#include "support/OutsideTool.h"
#include "textlib/writers/WriterTestSupport.h"
#include "support/Printers.h"

#include "tyx/TextLib.h"
#include "tyx/encodings/TextEncoding.h"
#include "tyx/strings/CString.h"
#include "tyx/writers/IRichTextWriter.h"
#include "tyx/writers/ITextBuilder.h"

#include <gtest/gtest.h>

#include <string>

using namespace Tyx;
using Tyx::Testing::chunkOf;
using Tyx::Testing::createWriter;
using Tyx::Testing::fromUnits;
using Tyx::Testing::MemoryStream;
using Tyx::Testing::tableChunk;
using Tyx::Testing::utf8;

namespace {

// Every expected document starts with this header, whatever encoding beginDocument was given, and
// ends with the one closing brace that endDocument adds.
const std::string kHeader = "{\\rtf1\\ansi\\ansicpg1252\r";

/// A shortcut list: a heading and a table of (action, key) rows.
std::string richShortcutDocument (const String& heading, const std::vector<std::pair<String, String>>& rows)
{
    // Builds a whole document through the public interfaces and returns what reached the stream; a
    // failed EXPECT inside it is reported in the calling test.
    AutoPtr<IRichTextWriter> writer = createWriter<IRichTextWriter> ();
    AutoPtr<MemoryStream> stream (new MemoryStream);
    EXPECT_EQ (writer->beginDocument (stream, TextEncoding::kUTF8), kResultOk);
    AutoPtr<ITextBuilder> builder (writer->createBuilder ());
    // TextBuilderString joins rendered chunks into one string and holds the builder while it
    // lives.
    TextBuilderString content (builder);
    content.append (chunkOf (TextChunk::kHeading, heading, true, 1));
    AutoPtr<ITextTable> table (builder->createTable ());
    // Column 0 holds the action and column 1 the key; the row count is cast to the int32 that
    // setSize takes.
    table->setSize (static_cast<int32> (rows.size ()), 2);
    for (size_t r = 0; r < rows.size (); r++)
    {
        table->getRow (static_cast<int32> (r))->getCell (0)->setContent (chunkOf (TextChunk::kText, rows[r].first, true));
        table->getRow (static_cast<int32> (r))->getCell (1)->setContent (chunkOf (TextChunk::kText, rows[r].second, true));
    }
    // The table is rendered when it is appended, so every cell must be filled before this line.
    content.append (tableChunk (table));
    // With false, the joined RTF goes out unescaped and, as the second test's output shows, with
    // no line end after it.
    writer->writeRaw (content.getText (), false);
    // endDocument adds the closing brace; it reports whether every byte reached the stream, as the
    // full-stream case below shows.
    EXPECT_EQ (writer->endDocument (), kResultOk);
    return stream->text ();
}

} // namespace

// A single row shows the table layout: a row definition, the cells in one group with each closed
// by \cell, then the definition again inside a group that ends with \row.
TEST (RichTextWriter, ShortcutListByteForByte)
{
    // Whatever the encoding asked for, the document is ASCII without a byte order mark.
    EXPECT_EQ (richShortcutDocument (String ("Shortcuts"), {{String ("Copy"), String ("Cmd+K")}}),
               kHeader + "\\par\\b Shortcuts\\b0\\par\r"
                         "\\trowd\\trautofit1\r\\intbl\r\\cellx1000\r\\cellx1001\r{Copy\\cell Cmd+K\\cell }\r"
                         "{\\trowd\\trautofit1\r\\intbl\r\\cellx1000\r\\cellx1001\r\\row }\r}");
}

TEST (RichTextWriter, DocumentsAreAsciiWhateverTheEncoding)
{
    // One expected string serves all three encodings, including 0, so the encoding must not change
    // a single byte of the output.
    for (uint32 encoding : {uint32 (0), uint32 (TextEncoding::kUTF8), uint32 (TextEncoding::kUTF16LE)})
    {
        AutoPtr<IRichTextWriter> writer = createWriter<IRichTextWriter> ();
        AutoPtr<MemoryStream> stream (new MemoryStream);
        ASSERT_EQ (writer->beginDocument (stream, encoding), kResultOk) << encoding;
        // A second begin on an open document is refused and must leave the first one intact,
        // because the output below still matches.
        EXPECT_EQ (writer->beginDocument (stream, encoding), kUnexpected);
        EXPECT_EQ (writer->writeLine (fromUnits (u"\u00e9{x}")), kResultOk);
        EXPECT_EQ (writer->writeRaw (String ("\\par"), false), kResultOk);
        EXPECT_EQ (writer->endDocument (), kResultOk);
        EXPECT_EQ (stream->text (), kHeader + "\\u233\\'e9\\{x\\}\r\\par}") << encoding;
    }
}

TEST (RichTextWriter, ClosedWriterWritesNothing)
{
    // Before beginDocument, writes are refused with kUnexpected, yet ending a writer that never
    // began succeeds and writes nothing.
    AutoPtr<IRichTextWriter> writer = createWriter<IRichTextWriter> ();
    EXPECT_EQ (writer->writeLine (String ("x")), kUnexpected);
    EXPECT_EQ (writer->writeRaw (String ("x"), true), kUnexpected);
    EXPECT_EQ (writer->endDocument (), kResultOk);

    // Text that does not reach a full stream is reported when the document ends; until then it stays open.
    AutoPtr<MemoryStream> full (new MemoryStream);
    // The stream takes only 5 bytes, so the header is cut off after "{\rtf".
    full->writeLimit = 5;
    ASSERT_EQ (writer->beginDocument (full, 0), kResultOk);
    EXPECT_EQ (writer->beginDocument (full, 0), kUnexpected);
    // The lost bytes are reported here as kResultFalse; beginDocument succeeded even though the
    // stream was already full.
    EXPECT_EQ (writer->endDocument (), kResultFalse);
    EXPECT_EQ (full->text (), "{\\rtf");
}

TEST (RichTextEncoder, EscapesBeyondAsciiAndTheSpecialCharacters)
{
    struct Case
    {
        std::u16string input;
        const char* expected;
    };
    const Case cases[] = {
        {u"\\", "\\\\"},
        {u"a}b", "a\\}b"},
        {u"{", "\\{"},
        {u"\u00ff", "\\u255\\'ff"},
        {u"\u00e9t\u00e9", "\\u233\\'e9t\\u233\\'e9"},
        {u"\u20ac\u2122\u0178", "\\u8364\\'80\\u8482\\'99\\u376\\'9f"},     // code page 1252's own letters
        {u"\u0081\u0416", "\\u129?\\u1046?"},     // not in the code page
        {u"\ufeff", "\\u65279?"},                   // unsigned, not -257
        {u"\U0001F600", "\\u55357?\\u56832?"},      // each surrogate half on its own
        {u"<&\t", "<&\t"},
        {u"l1\nl2", "l1\\line l2"},              // RTF would run the lines together
        {u"l1\r\nl2\rl3", "l1\\line l2\\line l3"},  // CR LF is one break, a lone CR one too
        {u"\n\n", "\\line \\line "},
        {u"", ""},
    };
    // One writer serves every case, so encode must carry no state from one call to the next.
    AutoPtr<IRichTextWriter> writer = createWriter<IRichTextWriter> ();
    for (const auto& c : cases)
    {
        const String input = fromUnits (c.input);
        String encoded;
        // encode fills a String and encodeToCString fills an ASCII string; both must give the same
        // bytes, and decode must return the unescaped input as it was.
        EXPECT_EQ (writer->encode (encoded, input), kResultOk);
        EXPECT_EQ (utf8 (encoded), c.expected) << utf8 (input);
        MutableCString ascii;
        EXPECT_EQ (writer->encodeToCString (ascii, input), kResultOk);
        EXPECT_STREQ (ascii.str (), c.expected) << utf8 (input);
        String decoded;
        EXPECT_EQ (writer->decode (decoded, input), kResultOk);
        EXPECT_EQ (utf8 (decoded), utf8 (input));
    }
}

TEST (RichTextBuilder, RendersTextHeadingsStylesAndTablesOnly)
{
    struct Case
    {
        uint32 kind;
        uint32 flags;
        const char* expected;
    };
    // Styled flags combine: 3 gives bold and italic, 4 underline, 7 all three, opened as bold,
    // italic, underline and closed in reverse order. Headings with flags 1 and 2 render alike.
    const Case cases[] = {
        {TextChunk::kText, 0, "T\\{"},
        {TextChunk::kLineBreak, 0, "\\line\r"},
        {TextChunk::kHeading, 1, "\\par\\b T\\{\\b0\\par\r"},
        {TextChunk::kHeading, 2, "\\par\\b T\\{\\b0\\par\r"},
        {TextChunk::kStyledText, 3, "\\b \\i T\\{\\i0 \\b0 "},
        {TextChunk::kStyledText, 4, "\\ul T\\{\\ulnone "},
        {TextChunk::kStyledText, 7, "\\b \\i \\ul T\\{\\ulnone \\i0 \\b0 "},
    };
    AutoPtr<ITextBuilder> builder (createWriter<IRichTextWriter> ()->createBuilder ());
    for (const auto& c : cases)
    {
        String result;
        // Every chunk carries the text "T{" with encode set, so each kind that shows text escapes
        // the brace.
        EXPECT_EQ (builder->renderChunk (result, chunkOf (c.kind, String ("T{"), true, c.flags)), kResultOk);
        EXPECT_EQ (utf8 (result), c.expected) << "kind " << c.kind << " flags " << c.flags;
    }
    // Kinds the rich-text builder does not render; each must give kInvalidArgument and leave the
    // result empty.
    for (uint32 refused : {4u, 5u, 6u, 7u, 8u, 9u, 10u, 12u, 1001u, 1002u})
    {
        String result;
        EXPECT_EQ (builder->renderChunk (result, chunkOf (refused, String ("T"))), kInvalidArgument) << refused;
        EXPECT_TRUE (result.isEmpty ());
    }
}

TEST (RichTextBuilder, TablesHaveNoCaptionAndEmptyTablesNoRows)
{
    AutoPtr<ITextBuilder> builder (createWriter<IRichTextWriter> ()->createBuilder ());
    AutoPtr<ITextTable> table (builder->createTable ());
    // The caption is set, but nothing of it appears in either expected output.
    table->setCaption (chunkOf (TextChunk::kText, String ("Caption")));
    TextChunk chunk = tableChunk (table);
    // The result starts out non-empty to show that renderChunk replaces it: a table with no rows
    // renders as empty text.
    String result ("x");
    EXPECT_EQ (builder->renderChunk (result, chunk), kResultOk);
    EXPECT_TRUE (result.isEmpty ());

    // The chunk only borrows the table, so resizing the table afterwards changes what the same
    // chunk renders.
    table->setSize (1, 3);
    EXPECT_EQ (builder->renderChunk (result, chunk), kResultOk);
    const std::string definition = "\\trowd\\trautofit1\r\\intbl\r\\cellx1000\r\\cellx1001\r\\cellx1002\r";
    // Each column adds one \cellx line to the definition, and the three empty cells give three
    // bare \cell marks.
    EXPECT_EQ (utf8 (result), definition + "{\\cell \\cell \\cell }\r{" + definition + "\\row }\r");
}

TEST (RichTextWriter, UnrtfReadsTheTextBack)
{
    // The test is skipped, not failed, on machines without the tool.
    if (!Tyx::Testing::isInstalled ("unrtf"))
        GTEST_SKIP () << "unrtf is not installed";
    // The texts hold braces, a backslash and letters beyond ASCII, so a separate parser reads back
    // each kind of escape the encoder makes.
    const std::string document = richShortcutDocument (
        fromUnits (u"Tastenk\u00fcrzel"),
        {{fromUnits (u"Kopieren {alles}"), String ("Strg+C")}, {fromUnits (u"Stra\u00dfe \u00e9t\u00e9"), String ("Alt+\\")}});
    Tyx::Testing::TempFolder folder;
    ASSERT_TRUE (folder.isValid ());
    const std::string path = folder.write ("shortcuts.rtf", document);
    std::string bytes;
    // The path is quoted for the shell; the tool's output is captured in bytes and printed if the
    // command fails.
    ASSERT_EQ (Tyx::Testing::runCommand ("unrtf --text '" + path + "'", bytes), 0) << bytes;

    // unrtf leaves the document's code page: its Latin letters as bytes of their own.
    std::string output;
    // Turns each byte at or above 0xA0 into UTF-8 so that the UTF-8 literals below can match. For
    // example ü, byte 0xFC, becomes 0xC0|3 = 0xC3, then 0x80|0x3C = 0xBC.
    for (unsigned char c : bytes)
    {
        if (c >= 0xA0)
        {
            output += static_cast<char> (0xC0 | (c >> 6));
            output += static_cast<char> (0x80 | (c & 0x3F));
        }
        else
            output += static_cast<char> (c);
    }
    // Each piece is searched for on its own, so the tool's layout and the line breaks between
    // cells do not matter.
    for (const char* expected : {"Tastenk\xc3\xbcrzel", "Kopieren {alles}", "Strg+C", "Stra\xc3\x9f" "e \xc3\xa9t\xc3\xa9", "Alt+\\"})
        EXPECT_NE (output.find (expected), std::string::npos) << expected << " missing from:\n" << output;
}

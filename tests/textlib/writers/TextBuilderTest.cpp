/*
 * Checks behaviour that the HTML, DocBook and rich-text builders share, building each one directly
 * from its builder and escaping class with CR line ends. renderChunk must replace its result, and
 * must empty it when the kind is refused. The encode flag must send text through the format's own
 * escaping, link targets must be escaped for their attribute whatever the flag, and a table chunk
 * with no table renders nothing. A last test checks that TextBuilderString joins rendered chunks,
 * keeps appending after a refused one, and retains its builder for as long as it lives.
 */
#include "textlib/writers/WriterTestSupport.h"
#include "support/Printers.h"

#include "tyx/streams/ITextStreamer.h"
#include "tyx/writers/ITextBuilder.h"
#include "writers/DocBookBuilder.h"
#include "writers/HtmlBuilder.h"
#include "writers/HtmlEntities.h"
#include "writers/RichTextBuilder.h"
#include "writers/RichTextEncoder.h"

#include <gtest/gtest.h>

using namespace Tyx;
using Tyx::Testing::chunkOf;
using Tyx::Testing::utf8;

namespace {

enum class Format { kHtml, kDocBook, kRichText };

const char* nameOf (Format format)
{
    return format == Format::kHtml ? "HTML" : format == Format::kDocBook ? "DocBook" : "rich text";
}

AutoPtr<ITextBuilder> builderFor (Format format)
{
    switch (format)
    {
        case Format::kHtml: return adopt (makeTextBuilder<HtmlBuilder, HtmlEntities> (ITextStreamer::kCR));
        case Format::kDocBook: return adopt (makeTextBuilder<DocBookBuilder, XmlEntities> (ITextStreamer::kCR));
        // The rich-text case breaks out of the switch, so the return after it covers this case and
        // any value outside the enum.
        case Format::kRichText: break;
    }
    return adopt (makeTextBuilder<RichTextBuilder, RichTextEncoder> (ITextStreamer::kCR));
}

} // namespace

TEST (TextBuilder, RenderChunkReplacesTheResult)
{
    for (Format format : {Format::kHtml, Format::kDocBook, Format::kRichText})
    {
        AutoPtr<ITextBuilder> builder = builderFor (format);
        String result ("earlier text");
        EXPECT_EQ (builder->renderChunk (result, chunkOf (TextChunk::kText, "new")), kResultOk) << nameOf (format);
        EXPECT_EQ (utf8 (result), "new") << nameOf (format);

        // A refused kind leaves the result empty, not as it was.
        result = String ("earlier text");
        // 4711 is a kind that none of the three builders renders.
        EXPECT_EQ (builder->renderChunk (result, chunkOf (4711, "x")), kInvalidArgument) << nameOf (format);
        EXPECT_TRUE (result.isEmpty ()) << nameOf (format);
    }
}

TEST (TextBuilder, TheEncodeFlagHandsTheTextToTheFormatsEncoder)
{
    struct Case
    {
        Format format;
        bool encode;
        const char* expected;
    };
    // The same text goes to every format. HTML and DocBook escape < but keep é and the braces;
    // rich text escapes é and the braces but keeps <. Without encoding, every format keeps the
    // UTF-8 bytes as they are.
    const Case cases[] = {
        {Format::kHtml, true, "a&lt;b{\xc3\xa9}"},
        {Format::kHtml, false, "a<b{\xc3\xa9}"},
        {Format::kDocBook, true, "a&lt;b{\xc3\xa9}"},
        {Format::kDocBook, false, "a<b{\xc3\xa9}"},
        {Format::kRichText, true, "a<b\\{\\u233\\'e9\\}"},     // "<" needs no escape in RTF
        {Format::kRichText, false, "a<b{\xc3\xa9}"},
    };
    String text ("a<b{");
    text.appendChars (u"\u00e9}");
    for (const auto& c : cases)
    {
        AutoPtr<ITextBuilder> builder = builderFor (c.format);
        // The chunk starts with empty text, and the prepared String holding é is then set on it
        // directly.
        TextChunk chunk = chunkOf (TextChunk::kText, "");
        chunk.text = text;
        chunk.encode = c.encode;
        String result;
        EXPECT_EQ (builder->renderChunk (result, chunk), kResultOk);
        EXPECT_EQ (utf8 (result), c.expected) << nameOf (c.format) << (c.encode ? " encoded" : " as it stands");
    }
}

TEST (TextBuilder, LinkTargetsAreAlwaysEscapedForTheirAttribute)
{
    struct Case
    {
        Format format;
        uint32 kind;
        const char* target;
        const char* expected;
    };
    // A URL with a query holds "&": unescaped, the document is not well-formed. Line ends in a DocBook
    // attribute must be character references, else the parser reads them as spaces.
    const Case cases[] = {
        {Format::kHtml, TextChunk::kInternalLink, "a&b", "<a href=\"#a&amp;b\">x&amp;y</a>\r"},
        {Format::kHtml, TextChunk::kExternalLink, "/find?q=a&lang=\"en\"", "<a href=\"/find?q=a&amp;lang=&quot;en&quot;\">x&amp;y</a>\r"},
        {Format::kHtml, TextChunk::kAnchor, "a&b", "<a name=\"a&amp;b\">\r"},
        {Format::kDocBook, TextChunk::kInternalLink, "a<b", "<link linkend=\"a&lt;b\">x&amp;y</link>\r"},
        {Format::kDocBook, TextChunk::kExternalLink, "http://example.org/?a=1&b=2", "<ulink url=\"http://example.org/?a=1&amp;b=2\">x&amp;y</ulink>\r"},
        {Format::kDocBook, TextChunk::kExternalLink, "a\"b\nc", "<ulink url=\"a&quot;b&#10;c\">x&amp;y</ulink>\r"},
        {Format::kDocBook, TextChunk::kAnchor, "a&b", "<anchor id=\"a&amp;b\"/>\r"},
    };
    for (const auto& c : cases)
    {
        // The link text x&y is always encoded, so it shows as x&amp;y; only the target changes
        // from case to case.
        TextChunk chunk = chunkOf (c.kind, "x&y", true);
        chunk.target = String (c.target);
        String result;
        EXPECT_EQ (builderFor (c.format)->renderChunk (result, chunk), kResultOk);
        EXPECT_EQ (utf8 (result), c.expected) << nameOf (c.format) << " kind " << c.kind;
    }
}

TEST (TextBuilder, TableChunkWithoutATableRendersNothing)
{
    for (Format format : {Format::kHtml, Format::kDocBook, Format::kRichText})
    {
        String result ("x");
        // The kind is a table, but no table is set. The text is ignored, the "x" is cleared, and
        // the call still succeeds.
        EXPECT_EQ (builderFor (format)->renderChunk (result, chunkOf (TextChunk::kTable, "ignored")), kResultOk);
        EXPECT_TRUE (result.isEmpty ()) << nameOf (format);
    }
}

TEST (TextBuilderString, JoinsRenderedChunksAndHoldsItsBuilder)
{
    AutoPtr<ITextBuilder> builder = builderFor (Format::kHtml);
    // The cast reaches the retain count, which the interface does not show; it relies on
    // builderFor returning a TextBuilder.
    auto* implementation = static_cast<TextBuilder*> (builder.get ());
    const int32 before = implementation->getRetainCount ();
    {
        // The joined string retains the builder once and gives that retain back when the block
        // ends.
        TextBuilderString joined (builder);
        EXPECT_EQ (implementation->getRetainCount (), before + 1);
        TextChunk heading = chunkOf (TextChunk::kHeading, "Keys & more", true);
        heading.flags = 1;
        EXPECT_EQ (joined.append (heading), kResultOk);
        // A refused chunk adds nothing to the text, and the next append still works.
        EXPECT_EQ (joined.append (chunkOf (TextChunk::kTitle, "refused")), kInvalidArgument);
        EXPECT_EQ (joined.append (chunkOf (TextChunk::kText, "tail")), kResultOk);
        // The heading's & is escaped because encode is set, and the heading ends with the CR line
        // end the builder was made with.
        EXPECT_EQ (utf8 (joined.getText ()), "<h1>Keys &amp; more</h1>\rtail");
    }
    EXPECT_EQ (implementation->getRetainCount (), before);

    // With no builder, append fails with kUnexpected and the text stays empty.
    TextBuilderString without (nullptr);
    EXPECT_EQ (without.append (chunkOf (TextChunk::kText, "x")), kUnexpected);
    EXPECT_TRUE (without.getText ().isEmpty ());
}

/*
 * Turns text chunks and tables into HTML for the HTML writer's builder. renderKind appends one
 * chunk's markup to out and returns false for kinds it has no case for. renderTable writes a table
 * with an optional caption through the base class's caption and row helpers.
 */
#include "writers/HtmlBuilder.h"

namespace Tyx {

bool HtmlBuilder::renderKind (String& out, const TextChunk& chunk) const
{
    static constexpr StyleMarks kStyles = {{"<b>", "<i>", "<u>"}, {"</b>", "</i>", "</u>"}};

    const String& L = lineEnd ();
    switch (chunk.kind)
    {
        case TextChunk::kLineBreak:
            out.appendASCII ("<br>").append (L);
            break;
        case TextChunk::kHeading:
            // The heading level comes from the chunk's flags: for example, flags 2 give
            // <h2>text</h2>.
            out.appendASCII ("<h").appendIntValue (static_cast<int64> (chunk.flags)).appendASCII (">").append (chunkText (chunk));
            out.appendASCII ("</h").appendIntValue (static_cast<int64> (chunk.flags)).appendASCII (">").append (L);
            break;
        case TextChunk::kStyledText:
            appendStyled (out, chunk, kStyles);
            break;
        case TextChunk::kAnchor:
            out.appendASCII ("<a name=\"").append (targetText (chunk)).appendASCII ("\">").append (L);
            break;
        case TextChunk::kInternalLink:
            // The target names an anchor in the same page, so it is prefixed with "#". An external
            // link's target is used as it is.
            out.appendASCII ("<a href=\"#").append (targetText (chunk)).appendASCII ("\">").append (chunkText (chunk));
            out.appendASCII ("</a>").append (L);
            break;
        case TextChunk::kExternalLink:
            out.appendASCII ("<a href=\"").append (targetText (chunk)).appendASCII ("\">").append (chunkText (chunk));
            out.appendASCII ("</a>").append (L);
            break;
        case TextChunk::kParagraph:
            out.appendASCII ("<p>").append (L).append (chunkText (chunk)).appendASCII ("</p>").append (L);
            break;
        case TextChunk::kListItem:
            appendElement (out, "li", chunkText (chunk));
            break;
        case TextChunk::kListBegin:
            // Nonzero flags give an unordered list and zero an ordered one. kListEnd needs the
            // same flags to close the matching tag.
            out.appendASCII (chunk.flags ? "<ul>" : "<ol>").append (L);
            break;
        case TextChunk::kListEnd:
            out.appendASCII (chunk.flags ? "</ul>" : "</ol>").append (L);
            break;
        case TextChunk::kHorizontalRule:
            out.appendASCII ("<hr>").append (L);
            break;
        default:
            return false;
    }
    return true;
}

void HtmlBuilder::renderTable (String& out, ITextTable& table, int32 rows, int32 columns) const
{
    const String& L = lineEnd ();
    out.appendASCII ("<table>").append (L);
    appendCaption (out, table, "caption");
    appendRows (out, table, rows, columns, "tr", "td");
    out.appendASCII ("</table>").append (L);
}

} // namespace Tyx

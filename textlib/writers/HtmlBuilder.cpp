#include "writers/HtmlBuilder.h"

namespace Tyx {

tresult HtmlBuilder::renderChunk (String& result, const TextChunk& chunk)
{
    String out;
    const String& L = lineEnd ();
    switch (chunk.kind)
    {
        case TextChunk::kText:
            out = chunkText (chunk);
            break;
        case TextChunk::kLineBreak:
            out.appendASCII ("<br>").append (L);
            break;
        case TextChunk::kHeading:
            out.appendASCII ("<h").appendIntValue (static_cast<int64> (chunk.flags)).appendASCII (">").append (chunkText (chunk));
            out.appendASCII ("</h").appendIntValue (static_cast<int64> (chunk.flags)).appendASCII (">").append (L);
            break;
        case TextChunk::kStyledText:
            if (chunk.flags & TextChunk::kBold)
                out.appendASCII ("<b>");
            if (chunk.flags & TextChunk::kItalic)
                out.appendASCII ("<i>");
            if (chunk.flags & TextChunk::kUnderline)
                out.appendASCII ("<u>");
            out.append (chunkText (chunk));
            if (chunk.flags & TextChunk::kUnderline)
                out.appendASCII ("</u>");
            if (chunk.flags & TextChunk::kItalic)
                out.appendASCII ("</i>");
            if (chunk.flags & TextChunk::kBold)
                out.appendASCII ("</b>");
            break;
        case TextChunk::kAnchor:
            out.appendASCII ("<a name=\"").append (chunk.target).appendASCII ("\">").append (L);
            break;
        case TextChunk::kInternalLink:
            out.appendASCII ("<a href=\"#").append (chunk.target).appendASCII ("\">").append (chunkText (chunk));
            out.appendASCII ("</a>").append (L);
            break;
        case TextChunk::kExternalLink:
            out.appendASCII ("<a href=\"").append (chunk.target).appendASCII ("\">").append (chunkText (chunk));
            out.appendASCII ("</a>").append (L);
            break;
        case TextChunk::kParagraph:
            out.appendASCII ("<p>").append (L).append (chunkText (chunk)).appendASCII ("</p>").append (L);
            break;
        case TextChunk::kListItem:
            out.appendASCII ("<li>").append (chunkText (chunk)).appendASCII ("</li>").append (L);
            break;
        case TextChunk::kListBegin:
            out.appendASCII (chunk.flags ? "<ul>" : "<ol>").append (L);
            break;
        case TextChunk::kListEnd:
            out.appendASCII (chunk.flags ? "</ul>" : "</ol>").append (L);
            break;
        case TextChunk::kTable:
            if (chunk.table)
                renderTable (out, *chunk.table);
            break;
        case TextChunk::kHorizontalRule:
            out.appendASCII ("<hr>").append (L);
            break;
        default:
            result.clear ();
            return kInvalidArgument;
    }
    result = out;
    return kResultOk;
}

void HtmlBuilder::renderTable (String& out, ITextTable& table) const
{
    const String& L = lineEnd ();
    int32 rows, columns;
    tableSize (table, rows, columns);
    out.appendASCII ("<table>").append (L);
    if (!table.getCaption ().isEmpty ())
        out.appendASCII ("<caption>").append (table.getCaption ()).appendASCII ("</caption>").append (L);
    for (int32 r = 0; r < rows; r++)
    {
        ITextTable::IRow* row = table.getRow (r);
        out.appendASCII ("<tr>").append (L);
        for (int32 c = 0; c < columns; c++)
            out.appendASCII ("<td>").append (row->getCell (c)->getText ()).appendASCII ("</td>").append (L);
        out.appendASCII ("</tr>").append (L);
    }
    out.appendASCII ("</table>").append (L);
}

} // namespace Tyx

#include "writers/RichTextBuilder.h"

namespace Tyx {

tresult RichTextBuilder::renderChunk (String& result, const TextChunk& chunk)
{
    String out;
    const String& L = lineEnd ();
    switch (chunk.kind)
    {
        case TextChunk::kText:
            out = chunkText (chunk);
            break;
        case TextChunk::kLineBreak:
            out.appendASCII ("\\line").append (L);
            break;
        case TextChunk::kHeading:
            out.appendASCII ("\\par\\b ").append (chunkText (chunk)).appendASCII ("\\b0\\par").append (L);
            break;
        case TextChunk::kStyledText:
            if (chunk.flags & TextChunk::kBold)
                out.appendASCII ("\\b ");
            if (chunk.flags & TextChunk::kItalic)
                out.appendASCII ("\\i ");
            if (chunk.flags & TextChunk::kUnderline)
                out.appendASCII ("\\ul ");
            out.append (chunkText (chunk));
            if (chunk.flags & TextChunk::kUnderline)
                out.appendASCII ("\\ulnone ");
            if (chunk.flags & TextChunk::kItalic)
                out.appendASCII ("\\i0 ");
            if (chunk.flags & TextChunk::kBold)
                out.appendASCII ("\\b0 ");
            break;
        case TextChunk::kTable:
            if (chunk.table)
                renderTable (out, *chunk.table);
            break;
        default:
            result.clear ();
            return kInvalidArgument;
    }
    result = out;
    return kResultOk;
}

void RichTextBuilder::renderTable (String& out, ITextTable& table) const
{
    const String& L = lineEnd ();
    int32 rows, columns;
    tableSize (table, rows, columns);

    // Every row repeats the row definition; the cell boundaries only need to rise, since autofit sizes the
    // columns to their content.
    String definition ("\\trowd\\trautofit1");
    definition.append (L).appendASCII ("\\intbl").append (L);
    for (int32 c = 0; c < columns; c++)
        definition.appendASCII ("\\cellx").appendIntValue (1000 + static_cast<int64> (c)).append (L);

    for (int32 r = 0; r < rows; r++)
    {
        ITextTable::IRow* row = table.getRow (r);
        out.append (definition).appendASCII ("{");
        for (int32 c = 0; c < columns; c++)
            out.append (row->getCell (c)->getText ()).appendASCII ("\\cell ");
        out.appendASCII ("}").append (L);
        out.appendASCII ("{").append (definition).appendASCII ("\\row }").append (L);
    }
}

} // namespace Tyx

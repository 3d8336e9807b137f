/*
 * Turns text chunks and tables into RTF for the rich-text writer's builder. renderKind handles
 * only line breaks, headings and styled text, and returns false for every other kind.
 */
#include "writers/RichTextBuilder.h"

namespace Tyx {

bool RichTextBuilder::renderKind (String& out, const TextChunk& chunk) const
{
    static constexpr StyleMarks kStyles = {{"\\b ", "\\i ", "\\ul "}, {"\\b0 ", "\\i0 ", "\\ulnone "}};

    const String& L = lineEnd ();
    switch (chunk.kind)
    {
        case TextChunk::kLineBreak:
            out.appendASCII ("\\line").append (L);
            break;
        case TextChunk::kHeading:
            // A heading is bold text set off as its own paragraph, with bold switched off again
            // before the closing paragraph mark.
            out.appendASCII ("\\par\\b ").append (chunkText (chunk)).appendASCII ("\\b0\\par").append (L);
            break;
        case TextChunk::kStyledText:
            appendStyled (out, chunk, kStyles);
            break;
        default:
            return false;
    }
    return true;
}

void RichTextBuilder::renderTable (String& out, ITextTable& table, int32 rows, int32 columns) const
{
    const String& L = lineEnd ();

    // Every row repeats the row definition; the cell boundaries only need to rise, since autofit sizes the
    // columns to their content.
    String definition ("\\trowd\\trautofit1");
    definition.append (L).appendASCII ("\\intbl").append (L);
    for (int32 c = 0; c < columns; c++)
        definition.appendASCII ("\\cellx").appendIntValue (1000 + static_cast<int64> (c)).append (L);

    for (int32 r = 0; r < rows; r++)
    {
        ITextTable::IRow* row = table.getRow (r);
        // Each row writes its cells in one group, then repeats the definition with the row end in
        // a second group.
        out.append (definition).appendASCII ("{");
        for (int32 c = 0; c < columns; c++)
            out.append (row->getCell (c)->getText ()).appendASCII ("\\cell ");
        out.appendASCII ("}").append (L);
        out.appendASCII ("{").append (definition).appendASCII ("\\row }").append (L);
    }
}

} // namespace Tyx

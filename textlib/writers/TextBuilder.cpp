/*
 * Implements the part of the format builders that every format shares. renderChunk turns a chunk
 * into finished markup: it handles plain text and tables itself and passes every other kind to the
 * derived renderKind. Tables are sized here and drawn by the derived renderTable. The append
 * helpers give derived builders the common pieces: styled text, one-line elements, captions and
 * grids of row and cell elements. Tables this builder creates refer back to it, so their cells
 * render with the same builder.
 */
#include "writers/TextBuilder.h"

#include "writers/TextTable.h"

namespace Tyx {

TextBuilder::TextBuilder (int32 lineFormat, MarkupEncoder* encoder)
: lineFormat (lineFormat),
  encoder (encoder)
{
}

String TextBuilder::chunkText (const TextChunk& chunk) const
{
    return chunk.encode ? encoder->encode (chunk.text) : chunk.text;
}

tresult TextBuilder::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<ITextBuilder> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

// result is written only on success. For an unknown kind it is cleared and kInvalidArgument is
// returned. A table chunk with no table renders as an empty string and returns kResultOk.
tresult TextBuilder::renderChunk (String& result, const TextChunk& chunk)
{
    // Rendered aside, so that the chunk may hold the result itself and a refused kind leaves nothing behind.
    String out;
    bool known = true;
    switch (chunk.kind)
    {
        case TextChunk::kText:
            out = chunkText (chunk);
            break;
        case TextChunk::kTable:
            if (chunk.table)
            {
                int32 rows, columns;
                tableSize (*chunk.table, rows, columns);
                renderTable (out, *chunk.table, rows, columns);
            }
            break;
        default:
            known = renderKind (out, chunk);
            break;
    }
    if (!known)
    {
        result.clear ();
        return kInvalidArgument;
    }
    result = out;
    return kResultOk;
}

ITextTable* TextBuilder::createTable ()
{
    return new TextTable (this);
}

void TextBuilder::appendStyled (String& out, const TextChunk& chunk, const StyleMarks& marks) const
{
    static constexpr uint32 kStyles[] = {TextChunk::kBold, TextChunk::kItalic, TextChunk::kUnderline};
    for (int32 i = 0; i < 3; i++)
        if (chunk.flags & kStyles[i])
            out.appendASCII (marks.open[i]);
    out.append (chunkText (chunk));
    // The marks close in reverse, so they stay nested: bold plus underline gives open[0] open[2]
    // text close[2] close[0].
    for (int32 i = 3; i-- > 0;)
        if (chunk.flags & kStyles[i])
            out.appendASCII (marks.close[i]);
}

void TextBuilder::appendElement (String& out, const char* name, const String& content) const
{
    out.appendASCII ("<").appendASCII (name).appendASCII (">").append (content);
    out.appendASCII ("</").appendASCII (name).appendASCII (">").append (lineEnd ());
}

void TextBuilder::appendCaption (String& out, ITextTable& table, const char* name) const
{
    if (!table.getCaption ().isEmpty ())
        appendElement (out, name, table.getCaption ());
}

void TextBuilder::appendRows (String& out, ITextTable& table, int32 rows, int32 columns, const char* rowName,
                              const char* cellName) const
{
    const String& L = lineEnd ();
    for (int32 r = 0; r < rows; r++)
    {
        ITextTable::IRow* row = table.getRow (r);
        out.appendASCII ("<").appendASCII (rowName).appendASCII (">").append (L);
        for (int32 c = 0; c < columns; c++)
            appendElement (out, cellName, row->getCell (c)->getText ());
        out.appendASCII ("</").appendASCII (rowName).appendASCII (">").append (L);
    }
}

// Both counts start at 0, so a table that leaves them unset reads as empty. Negative counts are
// clamped, which lets renderTable rely on neither count being below 0.
void TextBuilder::tableSize (ITextTable& table, int32& rows, int32& columns)
{
    rows = 0;
    columns = 0;
    table.getSize (rows, columns);
    if (rows < 0)
        rows = 0;
    if (columns < 0)
        columns = 0;
}

} // namespace Tyx

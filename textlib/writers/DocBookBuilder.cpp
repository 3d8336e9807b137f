#include "writers/DocBookBuilder.h"

namespace Tyx {

tresult DocBookBuilder::renderChunk (String& result, const TextChunk& chunk)
{
    static const char* const kEmphasis[] = {
        "<emphasis role=\"bold\">", "<emphasis role=\"italic\">", "<emphasis role=\"underline\">"};

    String out;
    const String& L = lineEnd ();
    switch (chunk.kind)
    {
        case TextChunk::kText:
            out = chunkText (chunk);
            break;
        case TextChunk::kLineBreak:
            out = L;
            break;
        case TextChunk::kHeading:
            out.append (chunkText (chunk)).append (L);
            break;
        case TextChunk::kStyledText:
        {
            int32 open = 0;
            for (int32 bit = 0; bit < 3; bit++)
                if (chunk.flags & (1u << bit))
                {
                    out.appendASCII (kEmphasis[bit]);
                    open++;
                }
            out.append (chunkText (chunk));
            while (open-- > 0)
                out.appendASCII ("</emphasis>");
            break;
        }
        case TextChunk::kAnchor:
            out.appendASCII ("<anchor id=\"").append (chunk.target).appendASCII ("\"/>").append (L);
            break;
        case TextChunk::kInternalLink:
            out.appendASCII ("<link linkend=\"").append (chunk.target).appendASCII ("\">");
            out.append (chunkText (chunk)).appendASCII ("</link>").append (L);
            break;
        case TextChunk::kExternalLink:
            out.appendASCII ("<ulink url=\"").append (chunk.target).appendASCII ("\">");
            out.append (chunkText (chunk)).appendASCII ("</ulink>").append (L);
            break;
        case TextChunk::kParagraph:
            out.appendASCII ("<para>").append (L).append (chunkText (chunk)).appendASCII ("</para>").append (L);
            break;
        case TextChunk::kListItem:
            out.appendASCII ("<listitem>").append (chunkText (chunk)).appendASCII ("</listitem>").append (L);
            break;
        case TextChunk::kListBegin:
            out.appendASCII (chunk.flags ? "<itemizedlist>" : "<orderedlist>").append (L);
            break;
        case TextChunk::kListEnd:
            out.appendASCII (chunk.flags ? "</itemizedlist>" : "</orderedlist>").append (L);
            break;
        case TextChunk::kTable:
            if (chunk.table)
                renderTable (out, *chunk.table);
            break;
        case TextChunk::kTitle:
            out.appendASCII ("<title>").append (chunkText (chunk)).appendASCII ("</title>").append (L);
            break;
        case TextChunk::kProgramListing:
            out.appendASCII ("<programlisting>").append (L).append (chunkText (chunk));
            out.appendASCII ("</programlisting>").append (L);
            break;
        default:
            result.clear ();
            return kInvalidArgument;
    }
    result = out;
    return kResultOk;
}

void DocBookBuilder::renderTable (String& out, ITextTable& table) const
{
    const String& L = lineEnd ();
    int32 rows, columns;
    tableSize (table, rows, columns);
    out.appendASCII ("<table>").append (L);
    if (!table.getCaption ().isEmpty ())
        out.appendASCII ("<title>").append (table.getCaption ()).appendASCII ("</title>").append (L);
    out.appendASCII ("<tgroup cols=\"").appendIntValue (columns).appendASCII ("\">").append (L);
    out.appendASCII ("<tbody>").append (L);
    for (int32 r = 0; r < rows; r++)
    {
        ITextTable::IRow* row = table.getRow (r);
        out.appendASCII ("<row>").append (L);
        for (int32 c = 0; c < columns; c++)
            out.appendASCII ("<entry>").append (row->getCell (c)->getText ()).appendASCII ("</entry>").append (L);
        out.appendASCII ("</row>").append (L);
    }
    out.appendASCII ("</tbody>").append (L).appendASCII ("</tgroup>").append (L).appendASCII ("</table>").append (L);
}

} // namespace Tyx

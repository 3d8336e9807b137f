/*
 * Turns text chunks and tables into DocBook markup for the DocBook writer's builder. renderKind
 * appends one chunk's element to out, taking the chunk's text and target through the base class's
 * chunkText and targetText and ending lines with lineEnd. renderTable wraps the base class's
 * caption and row helpers in DocBook's table structure. Both methods are const and keep no state
 * of their own.
 */
#include "writers/DocBookBuilder.h"

namespace Tyx {

// Returns false for any kind that has no case here, which tells the caller this builder does not
// render that kind; every handled kind returns true.
bool DocBookBuilder::renderKind (String& out, const TextChunk& chunk) const
{
    static constexpr StyleMarks kEmphasis = {
        {"<emphasis role=\"bold\">", "<emphasis role=\"italic\">", "<emphasis role=\"underline\">"},
        {"</emphasis>", "</emphasis>", "</emphasis>"}};

    const String& L = lineEnd ();
    switch (chunk.kind)
    {
        case TextChunk::kLineBreak:
            out = L;
            break;
        // A heading gets no element of its own here: its text stands on a line by itself.
        case TextChunk::kHeading:
            out.append (chunkText (chunk)).append (L);
            break;
        case TextChunk::kStyledText:
            appendStyled (out, chunk, kEmphasis);
            break;
        case TextChunk::kAnchor:
            out.appendASCII ("<anchor id=\"").append (targetText (chunk)).appendASCII ("\"/>").append (L);
            break;
        case TextChunk::kInternalLink:
            out.appendASCII ("<link linkend=\"").append (targetText (chunk)).appendASCII ("\">");
            out.append (chunkText (chunk)).appendASCII ("</link>").append (L);
            break;
        case TextChunk::kExternalLink:
            out.appendASCII ("<ulink url=\"").append (targetText (chunk)).appendASCII ("\">");
            out.append (chunkText (chunk)).appendASCII ("</ulink>").append (L);
            break;
        case TextChunk::kParagraph:
            out.appendASCII ("<para>").append (L).append (chunkText (chunk)).appendASCII ("</para>").append (L);
            break;
        case TextChunk::kListItem:
            appendElement (out, "listitem", chunkText (chunk));
            break;
        // Nonzero flags give a bulleted list and zero a numbered one. kListEnd needs the same
        // flags to close the matching element: for example, flags 1 opens and closes itemizedlist.
        case TextChunk::kListBegin:
            out.appendASCII (chunk.flags ? "<itemizedlist>" : "<orderedlist>").append (L);
            break;
        case TextChunk::kListEnd:
            out.appendASCII (chunk.flags ? "</itemizedlist>" : "</orderedlist>").append (L);
            break;
        case TextChunk::kTitle:
            appendElement (out, "title", chunkText (chunk));
            break;
        case TextChunk::kProgramListing:
            out.appendASCII ("<programlisting>").append (L).append (chunkText (chunk));
            out.appendASCII ("</programlisting>").append (L);
            break;
        default:
            return false;
    }
    return true;
}

void DocBookBuilder::renderTable (String& out, ITextTable& table, int32 rows, int32 columns) const
{
    const String& L = lineEnd ();
    // DocBook's "table" must have a title; a table without a caption is an "informaltable", which has none.
    const char* element = table.getCaption ().isEmpty () ? "informaltable" : "table";
    out.appendASCII ("<").appendASCII (element).appendASCII (">").append (L);
    appendCaption (out, table, "title");
    // The column count goes into the group, so 3 columns give <tgroup cols="3">. The caption's
    // title is written before this group.
    out.appendASCII ("<tgroup cols=\"").appendIntValue (columns).appendASCII ("\">").append (L);
    out.appendASCII ("<tbody>").append (L);
    appendRows (out, table, rows, columns, "row", "entry");
    out.appendASCII ("</tbody>").append (L).appendASCII ("</tgroup>").append (L);
    out.appendASCII ("</").appendASCII (element).appendASCII (">").append (L);
}

} // namespace Tyx

#pragma once

// What the HTML, DocBook, rich-text and builder tests set up alike: a writer made by its interface, and
// the chunks handed to builders.

#include "tyx/TextLib.h"
#include "tyx/base/Unknown.h"
#include "tyx/writers/ITextBuilder.h"
#include "tyx/writers/ITextTable.h"
#include "tyx/writers/ITextWriter.h"

namespace Tyx::Test {

/// A new writer of interface I from CreateTextWriter, or null when it makes none or the writer lacks I.
template <class I>
AutoPtr<I> createWriter ()
{
    AutoPtr<ITextWriter> writer (CreateTextWriter (I::iid));
    void* object = nullptr;
    if (!writer || writer->queryInterface (I::iid, &object) != kResultOk)
        return {};
    return adopt (static_cast<I*> (object));
}

/// A chunk of the given kind and text.
inline TextChunk chunkOf (uint32 kind, const String& text, bool encode = false, uint32 flags = 0)
{
    TextChunk chunk;
    chunk.kind = kind;
    chunk.text = text;
    chunk.encode = encode;
    chunk.flags = flags;
    return chunk;
}

/// A chunk that renders the table (borrowed).
inline TextChunk tableChunk (ITextTable* table)
{
    TextChunk chunk;
    chunk.kind = TextChunk::kTable;
    chunk.table = table;
    return chunk;
}

} // namespace Tyx::Test

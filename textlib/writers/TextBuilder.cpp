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

ITextTable* TextBuilder::createTable ()
{
    return new TextTable (this);
}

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

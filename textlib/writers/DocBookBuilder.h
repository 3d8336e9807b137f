#pragma once

// Library-internal: renders text chunks as DocBook 4.2 elements.

#include "writers/TextBuilder.h"

namespace Tyx {

/// The DocBook writer's builder: every kind from kText to kTable, kTitle and kProgramListing; tables as
/// "<table>" with a "<title>" caption and one "<tgroup>".
class DocBookBuilder : public TextBuilder
{
public:
    using TextBuilder::TextBuilder;

private:
    // TextBuilder
    bool renderKind (String& out, const TextChunk& chunk) const override;
    void renderTable (String& out, ITextTable& table, int32 rows, int32 columns) const override;
};

} // namespace Tyx

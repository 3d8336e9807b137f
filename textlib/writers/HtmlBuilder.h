#pragma once

// Library-internal: renders text chunks as HTML 4.01.

#include "writers/TextBuilder.h"

namespace Tyx {

/// The HTML writer's builder: every kind from kText to kHorizontalRule; tables as "<table>" with an
/// optional "<caption>".
class HtmlBuilder : public TextBuilder
{
public:
    using TextBuilder::TextBuilder;

private:
    // TextBuilder
    bool renderKind (String& out, const TextChunk& chunk) const override;
    void renderTable (String& out, ITextTable& table, int32 rows, int32 columns) const override;
};

} // namespace Tyx

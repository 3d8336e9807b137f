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

    // ITextBuilder
    tresult renderChunk (String& result, const TextChunk& chunk) override;

private:
    void renderTable (String& out, ITextTable& table) const;
};

} // namespace Tyx

#pragma once

// Library-internal: renders text chunks as RTF.

#include "writers/TextBuilder.h"

namespace Tyx {

/// The rich-text writer's builder: text, line breaks, headings, styled text and tables; every other kind
/// is refused. Tables have no caption in RTF.
class RichTextBuilder : public TextBuilder
{
public:
    using TextBuilder::TextBuilder;

    // ITextBuilder
    tresult renderChunk (String& result, const TextChunk& chunk) override;

private:
    void renderTable (String& out, ITextTable& table) const;
};

} // namespace Tyx

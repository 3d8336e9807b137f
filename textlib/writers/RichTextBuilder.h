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

private:
    // TextBuilder
    bool renderKind (String& out, const TextChunk& chunk) const override;
    void renderTable (String& out, ITextTable& table, int32 rows, int32 columns) const override;
};

} // namespace Tyx

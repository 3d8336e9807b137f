#pragma once

// Library-internal: the rich-text writer that CreateTextWriter makes for IRichTextWriter.

#include "tyx/writers/IRichTextWriter.h"
#include "writers/MarkupWriter.h"

namespace Tyx {

/// RTF documents in ASCII: the header declaring the ANSI character set (code page 1252), the caller's
/// content, and the closing brace at endDocument. No elements and no indentation.
class RichTextWriter : public MarkupWriterT<IRichTextWriter>
{
public:
    RichTextWriter ();

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;

    // ITextWriter
    /// Opens the document in ASCII whatever the encoding asked for, and writes the header.
    tresult beginDocument (IStream* stream, uint32 encoding) override;
    /// Writes the closing brace and closes the document.
    tresult endDocument () override;

    // IRichTextWriter
    ITextBuilder* createBuilder () override;
};

} // namespace Tyx

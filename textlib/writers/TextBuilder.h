#pragma once

// Library-internal: the base of the HTML, DocBook and rich-text builders.

#include "tyx/base/Unknown.h"
#include "tyx/writers/ITextBuilder.h"
#include "xml/MarkupEncoder.h"

namespace Tyx {

/// Renders text chunks for one format; the derived builders implement renderChunk. Tables made here hold a
/// reference to the builder and render their cells and caption with it.
class TextBuilder : public Unknown, public ITextBuilder
{
public:
    TextBuilder (int32 lineFormat, MarkupEncoder* encoder);    ///< takes the encoder's reference

    /// False when the encoder could not be made (the writer's createBuilder then answers null).
    bool isValid () const { return encoder != nullptr; }

    /// The chunk's text, escaped with the encoder when the chunk asks for it.
    String chunkText (const TextChunk& chunk) const;
    /// The line end of the builder's line format.
    const String& lineEnd () const { return String::lineEnd (lineFormat); }

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // ITextBuilder
    ITextTable* createTable () override;

protected:
    int32 lineFormat;
    AutoPtr<MarkupEncoder> encoder;

    /// The table's size as rendered: rows, and the cells of its first row.
    static void tableSize (ITextTable& table, int32& rows, int32& columns);
};

/// A new builder B with a new encoder E, or null when either could not be made.
template <class B, class E>
ITextBuilder* makeTextBuilder (int32 lineFormat)
{
    B* builder = new B (lineFormat, new E);
    if (builder && !builder->isValid ())
    {
        builder->release ();
        return nullptr;
    }
    return builder;
}

} // namespace Tyx

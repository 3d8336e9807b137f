#pragma once

// Library-internal: the base of the HTML, DocBook and rich-text builders.

#include "tyx/base/Unknown.h"
#include "tyx/writers/ITextBuilder.h"
#include "xml/MarkupEncoder.h"

namespace Tyx {

/// Renders text chunks for one format. The base renders what every format writes alike (plain text, the
/// way a table is sized) and hands the rest to the derived builder's renderKind and renderTable. Tables made
/// here hold a reference to the builder and render their cells and caption with it.
class TextBuilder : public Unknown, public ITextBuilder
{
public:
    TextBuilder (int32 lineFormat, MarkupEncoder* encoder);    ///< takes the encoder's reference

    /// False when the encoder could not be made (the writer's createBuilder then answers null).
    bool isValid () const { return encoder != nullptr; }

    /// The chunk's text, escaped with the encoder when the chunk asks for it.
    String chunkText (const TextChunk& chunk) const;
    /// The chunk's target escaped for an attribute value, always: a URL with a query holds "&".
    String targetText (const TextChunk& chunk) const { return encoder->encodeAttribute (chunk.target); }
    /// The line end of the builder's line format.
    const String& lineEnd () const { return String::lineEnd (lineFormat); }

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // ITextBuilder
    tresult renderChunk (String& result, const TextChunk& chunk) override;
    ITextTable* createTable () override;

protected:
    int32 lineFormat;
    AutoPtr<MarkupEncoder> encoder;

    /// What opens and closes each style, in the order bold, italic, underline.
    struct StyleMarks
    {
        const char* open[3];
        const char* close[3];
    };

    /// Renders a chunk of any kind but kText and kTable into the empty out; false for a kind the format lacks.
    virtual bool renderKind (String& out, const TextChunk& chunk) const = 0;
    /// Renders a table whose size has been read (neither count below 0) into the empty out.
    virtual void renderTable (String& out, ITextTable& table, int32 rows, int32 columns) const = 0;

    /// The chunk's text inside the marks of the styles in its flags, closed in the reverse order.
    void appendStyled (String& out, const TextChunk& chunk, const StyleMarks& marks) const;
    /// "<name>content</name>" and a line end.
    void appendElement (String& out, const char* name, const String& content) const;
    /// The table's caption as an element of the given name, or nothing when it has none.
    void appendCaption (String& out, ITextTable& table, const char* name) const;
    /// The table's rows as markup elements, each row and each cell on a line of its own.
    void appendRows (String& out, ITextTable& table, int32 rows, int32 columns, const char* rowName,
                     const char* cellName) const;

private:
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

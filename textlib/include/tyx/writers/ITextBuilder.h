#pragma once

#include "tyx/base/IUnknown.h"
#include "tyx/strings/String.h"
#include "tyx/writers/ITextTable.h"

namespace Tyx {

/// A format-neutral piece of a document that a text builder turns into the markup of its format.
/// The caller fills it; builders neither keep nor change it.
struct TextChunk
{
    /// What the chunk is. Each builder renders some of them and refuses the others.
    enum Kind : uint32
    {
        kText = 0,              ///< text
        kLineBreak = 1,         ///< no fields
        kHeading = 2,           ///< text; flags = level
        kStyledText = 3,        ///< text; flags: kBold, kItalic, kUnderline
        kAnchor = 4,            ///< target = anchor name
        kInternalLink = 5,      ///< text; target = anchor name
        kExternalLink = 6,      ///< text; target = address
        kParagraph = 7,         ///< text
        kListItem = 8,          ///< text
        kListBegin = 9,         ///< flags non-zero: bulleted, 0: numbered
        kListEnd = 10,          ///< flags as for the matching begin
        kTable = 11,            ///< table
        kHorizontalRule = 12,   ///< no fields
        kTitle = 1001,          ///< text
        kProgramListing = 1002  ///< text
    };

    /// Flags of kStyledText.
    enum Style : uint32
    {
        kBold = 1 << 0,
        kItalic = 1 << 1,
        kUnderline = 1 << 2
    };

    uint32 kind = kText;                ///< a Kind
    String text;                        ///< the text of the kinds that have one
    bool encode = false;                ///< escape the text with the builder's encoder; false: it is markup already
    uint32 flags = 0;                   ///< heading level, styles or list type
    String target;                      ///< anchor name or address, never escaped
    ITextTable* table = nullptr;        ///< the table of kTable, borrowed; null renders nothing
};

/// Renders text chunks as the markup of one format (HTML, DocBook, rich text) and makes tables whose cells
/// are rendered chunks.
class ITextBuilder : public IUnknown
{
public:
    /// A new empty table bound to this builder (which it retains); the caller owns the table.
    virtual ITextTable* createTable () = 0;
    /// Replaces result by the chunk's markup; kInvalidArgument and an empty result for a kind this builder
    /// does not render.
    virtual tresult renderChunk (String& result, const TextChunk& chunk) = 0;

    static constexpr UIDBytes iid = uidFromText ("{ac9b00b4-866c-4001-8cb8-74c239d826a7}");
};

/// Joins rendered chunks into one text, for the writer's writeRaw. Holds a reference to its builder.
class TextBuilderString
{
public:
    explicit TextBuilderString (ITextBuilder* builder) : builder (builder)    ///< retains the builder
    {
        if (builder)
            builder->retain ();
    }
    ~TextBuilderString ()
    {
        if (builder)
            builder->release ();
    }
    TextBuilderString (const TextBuilderString&) = delete;
    TextBuilderString& operator= (const TextBuilderString&) = delete;

    /// Renders the chunk and appends it; the builder's result (nothing is appended for a refused kind).
    tresult append (const TextChunk& chunk)
    {
        if (!builder)
            return kUnexpected;
        String rendered;
        tresult result = builder->renderChunk (rendered, chunk);
        text.append (rendered);
        return result;
    }

    const String& getText () const { return text; }    ///< what was joined so far
    void clear () { text.clear (); }                    ///< starts over with the same builder

private:
    ITextBuilder* builder;
    String text;
};

} // namespace Tyx

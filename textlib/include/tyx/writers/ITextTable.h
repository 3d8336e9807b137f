#pragma once

#include "tyx/base/IUnknown.h"

namespace Tyx {

class String;
struct TextChunk;

/// A grid of cells holding finished markup, made by a text builder and rendered by it as a table chunk.
/// Rows and cells belong to the table: their pointers are valid while the caller holds the table.
class ITextTable : public IUnknown
{
public:
    /// One cell: a rendered chunk.
    class ICell : public IUnknown
    {
    public:
        /// Renders the chunk through the table's builder into the cell (replacing its text).
        virtual void setContent (const TextChunk& chunk) = 0;
        /// The cell's markup.
        virtual const String& getText () = 0;

        static constexpr UIDBytes iid = uidFromText ("{82db20bb-3d39-4b82-91d3-7f1d0fbe95dc}");
    };

    /// One row of cells.
    class IRow : public IUnknown
    {
    public:
        /// The cell (no new reference); a shared empty cell outside the row.
        virtual ICell* getCell (int32 index) = 0;

        static constexpr UIDBytes iid = uidFromText ("{70ef9eed-0b02-4943-937e-9e0ca55fa16e}");
    };

    /// Replaces the grid by rows of columns empty cells; the caption stays. A count below 1 makes no rows
    /// or rows without cells. kInvalidArgument for a grid too large to hold, kOutOfMemory when it could
    /// not be made (the table is then empty).
    virtual tresult setSize (int32 rows, int32 columns) = 0;
    /// The number of rows, and the cells of the first row (0 without rows).
    virtual void getSize (int32& rows, int32& columns) = 0;
    /// The caption becomes the chunk's text, escaped when the chunk asks for it.
    virtual void setCaption (const TextChunk& chunk) = 0;
    /// The caption's markup.
    virtual const String& getCaption () = 0;
    /// The row (no new reference); a shared empty row outside the table.
    virtual IRow* getRow (int32 index) = 0;

    static constexpr UIDBytes iid = uidFromText ("{b9d7d6ab-7a70-48b4-8e47-fd9f12714694}");
};

} // namespace Tyx

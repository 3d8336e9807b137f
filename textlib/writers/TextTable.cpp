/*
 * Implements the builder's table. setSize builds a fresh grid of rows and cells that point back to
 * the table without holding a reference to it. A resize or the destructor detaches them, so cells
 * still held elsewhere stop rendering. setContent renders a chunk through the table's builder,
 * while the caption keeps only the chunk's text. Out-of-range indexes get static empty objects
 * whose counts do nothing, so callers always receive a usable pointer.
 */
#include "writers/TextTable.h"

#include <new>

namespace Tyx {

namespace {

/// A row or cell that lives as long as the library: handed out without a reference, so it keeps no count
/// and a stray release cannot destroy it.
template <class T>
class Everlasting : public T
{
public:
    // The null table makes setContent on the shared empty cell do nothing, so writes into
    // out-of-range cells are dropped.
    Everlasting () : T (nullptr) {}
    uint32 retain () override { return 1; }
    uint32 release () override { return 1; }
};

/// The empty row; its cells are all the shared empty cell.
class EmptyRow : public Unknown, public ITextTable::IRow
{
public:
    tresult queryInterface (UIDRef iid, void** object) override
    {
        if (answerInterface<IRow> (this, iid, object))
            return kResultOk;
        return Unknown::queryInterface (iid, object);
    }
    uint32 retain () override { return 1; }
    uint32 release () override { return 1; }

    ITextTable::ICell* getCell (int32) override { return TextTable::emptyCell (); }
};

} // namespace

//------------------------------------------------------------------------------------------------------------
// TextTable::Cell
//------------------------------------------------------------------------------------------------------------

tresult TextTable::Cell::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<ICell> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

void TextTable::Cell::setContent (const TextChunk& chunk)
{
    if (!table)
        return;
    // Rendered aside first: a table chunk may render this very table, whose cells include this one.
    String rendered;
    table->builder->renderChunk (rendered, chunk);
    // A refused chunk kind leaves rendered empty, so the cell's old text is cleared rather than
    // kept.
    text = rendered;
}

//------------------------------------------------------------------------------------------------------------
// TextTable::Row
//------------------------------------------------------------------------------------------------------------

TextTable::Row* TextTable::Row::make (TextTable* table, int32 columns)
{
    // The row stays in an AutoPtr until detach hands it out, so any early return releases the
    // partial row and its cells.
    AutoPtr<Row> row (new Row (table));
    if (!row)
        return nullptr;
    try
    {
        // A negative column count makes an empty row instead of a huge reservation.
        row->cells.reserve (static_cast<size_t> (columns > 0 ? columns : 0));
        for (int32 i = 0; i < columns; i++)
        {
            AutoPtr<Cell> cell (new Cell (table));
            if (!cell)
                return nullptr;
            row->cells.push_back (std::move (cell));
        }
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
    return row.detach ();
}

void TextTable::Row::detach ()
{
    table = nullptr;
    for (auto& cell : cells)
        cell->detach ();
}

tresult TextTable::Row::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<IRow> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

ITextTable::ICell* TextTable::Row::getCell (int32 index)
{
    // Every index on a row made without columns lands here.
    if (index < 0 || index >= static_cast<int32> (cells.size ()))
        return emptyCell ();
    return cells[static_cast<size_t> (index)];
}

//------------------------------------------------------------------------------------------------------------
// TextTable
//------------------------------------------------------------------------------------------------------------

TextTable::TextTable (TextBuilder* builder)
{
    this->builder.share (builder);
}

TextTable::~TextTable ()
{
    removeRows ();
}

void TextTable::removeRows ()
{
    for (auto& row : rows)
        row->detach ();
    rows.clear ();
}

tresult TextTable::queryInterface (UIDRef iid, void** object)
{
    if (answerInterface<ITextTable> (this, iid, object))
        return kResultOk;
    return Unknown::queryInterface (iid, object);
}

tresult TextTable::setSize (int32 rowCount, int32 columns)
{
    // The old rows go first, so a failed or zero-row call leaves the table empty. The size check
    // is done in int64, and a row without columns counts as one cell: 1024 rows of 1024 columns
    // make exactly kMaxCells and pass, while 1025 rows fail.
    removeRows ();
    if (rowCount < 1)
        return kResultOk;
    const int64 cellsPerRow = columns > 1 ? columns : 1;
    if (static_cast<int64> (rowCount) * cellsPerRow > kMaxCells)
        return kInvalidArgument;
    try
    {
        rows.reserve (static_cast<size_t> (rowCount));
        for (int32 i = 0; i < rowCount; i++)
        {
            AutoPtr<Row> row (Row::make (this, columns));
            if (!row)
            {
                // Undoing the partial grid keeps the table from being left half-sized.
                removeRows ();
                return kOutOfMemory;
            }
            rows.push_back (std::move (row));
        }
    }
    catch (const std::bad_alloc&)
    {
        removeRows ();
        return kOutOfMemory;
    }
    return kResultOk;
}

void TextTable::getSize (int32& rowCount, int32& columns)
{
    rowCount = static_cast<int32> (rows.size ());
    columns = 0;
    // Every row is made with the same count, so the first row speaks for all of them: a table of 3
    // rows and 0 columns reports 3 and 0.
    if (!rows.empty ())
        columns = rows.front ()->cellCount ();
}

void TextTable::setCaption (const TextChunk& chunk)
{
    caption = builder->chunkText (chunk);
}

ITextTable::IRow* TextTable::getRow (int32 index)
{
    if (index < 0 || index >= static_cast<int32> (rows.size ()))
        return emptyRow ();
    return rows[static_cast<size_t> (index)];
}

ITextTable::IRow* TextTable::emptyRow ()
{
    // Made on first use and never freed by a release.
    static EmptyRow row;
    return &row;
}

ITextTable::ICell* TextTable::emptyCell ()
{
    static Everlasting<Cell> cell;
    return &cell;
}

} // namespace Tyx

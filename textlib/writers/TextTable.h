#pragma once

// Library-internal: the table that the text builders make and render.

#include "tyx/base/Unknown.h"
#include "tyx/writers/ITextTable.h"
#include "writers/TextBuilder.h"

#include <vector>

namespace Tyx {

/// A grid of rendered chunks. The table owns its rows and they own their cells; rows and cells point back to
/// the table without a reference and forget it when the table dies, so a cell kept beyond its table only
/// ignores setContent.
class TextTable : public Unknown, public ITextTable
{
public:
    /// The most cells (rows times columns, a row without columns counting one) a table holds.
    static constexpr int64 kMaxCells = 1 << 20;

    class Row;

    /// A cell: a string of finished markup.
    class Cell : public Unknown, public ICell
    {
    public:
        explicit Cell (TextTable* table) : table (table) {}     ///< null: the shared empty cell

        void detach () { table = nullptr; }                     ///< the table is gone

        // IUnknown
        tresult queryInterface (UIDRef iid, void** object) override;
        uint32 retain () override { return Unknown::retain (); }
        uint32 release () override { return Unknown::release (); }

        // ICell
        void setContent (const TextChunk& chunk) override;
        const String& getText () override { return text; }

    private:
        TextTable* table;
        String text;
    };

    /// A row of cells.
    class Row : public Unknown, public IRow
    {
    public:
        /// A row of columns new cells, or null when it could not be made whole.
        static Row* make (TextTable* table, int32 columns);

        void detach ();                                         ///< the table is gone
        int32 cellCount () const { return static_cast<int32> (cells.size ()); }    ///< the row's cells

        // IUnknown
        tresult queryInterface (UIDRef iid, void** object) override;
        uint32 retain () override { return Unknown::retain (); }
        uint32 release () override { return Unknown::release (); }

        // IRow
        ICell* getCell (int32 index) override;

    private:
        explicit Row (TextTable* table) : table (table) {}

        TextTable* table;
        std::vector<AutoPtr<Cell>> cells;
    };

    explicit TextTable (TextBuilder* builder);                  ///< retains the builder
    ~TextTable () override;

    // IUnknown
    tresult queryInterface (UIDRef iid, void** object) override;
    uint32 retain () override { return Unknown::retain (); }
    uint32 release () override { return Unknown::release (); }

    // ITextTable
    tresult setSize (int32 rows, int32 columns) override;
    void getSize (int32& rows, int32& columns) override;
    void setCaption (const TextChunk& chunk) override;
    const String& getCaption () override { return caption; }
    IRow* getRow (int32 index) override;

    /// The shared empty row and cell that out-of-range indexes give; they live as long as the library.
    static IRow* emptyRow ();
    static ICell* emptyCell ();

private:
    AutoPtr<TextBuilder> builder;
    std::vector<AutoPtr<Row>> rows;
    String caption;

    void removeRows ();
};

} // namespace Tyx

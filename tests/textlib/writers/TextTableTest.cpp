/*
 * Tests a table created by an HTML builder. setSize builds a grid of empty cells, treats negative
 * counts as zero and refuses grids too large to hold. A cell or caption stores text that the
 * builder renders when the content is set. Indexes out of range give one shared empty row and cell
 * that take no content. A table retains its builder, a cell can hold a nested table, and a cell
 * kept alive after its table is gone stops taking content.
 */
#include "support/Printers.h"

#include "tyx/streams/ITextStreamer.h"
#include "tyx/writers/ITextBuilder.h"
#include "writers/HtmlBuilder.h"
#include "writers/HtmlEntities.h"
#include "writers/TextTable.h"

#include <gtest/gtest.h>

using namespace Tyx;
using Tyx::Testing::utf8;

namespace {

// A plain-text chunk for cell and caption content; it is left unescaped unless encode is asked
// for.
TextChunk textChunk (const char* text, bool encode = false)
{
    TextChunk chunk;
    chunk.kind = TextChunk::kText;
    chunk.text = String (text);
    chunk.encode = encode;
    return chunk;
}

/// A table made by an HTML builder, which renders its cells.
struct TableFixture : ::testing::Test
{
    // builder is declared before table, so it exists when the table is created from it; cells then
    // render as HTML with CR line ends.
    AutoPtr<ITextBuilder> builder {makeTextBuilder<HtmlBuilder, HtmlEntities> (ITextStreamer::kCR)};
    AutoPtr<ITextTable> table {builder->createTable ()};
};

using TextTableTest = TableFixture;

// The size passed to setSize, and the size getSize must then report.
struct SizeCase
{
    int32 rows, columns;
    int32 expectedRows, expectedColumns;
};

} // namespace

TEST_F (TextTableTest, SetSizeMakesRowsOfEmptyCells)
{
    // Negative counts act as zero: -1 rows gives 0 by 0, and -2 columns gives 3 by 0.
    const SizeCase cases[] = {
        {2, 3, 2, 3},
        {1, 1, 1, 1},
        {0, 3, 0, 0},       // no rows: nothing can tell the columns
        {2, 0, 2, 0},
        {-1, 5, 0, 0},
        {3, -2, 3, 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (table->setSize (c.rows, c.columns), kResultOk) << c.rows << "x" << c.columns;
        // Both start at -7, so a getSize that left its outputs unset would fail.
        int32 rows = -7, columns = -7;
        table->getSize (rows, columns);
        EXPECT_EQ (rows, c.expectedRows) << c.rows << "x" << c.columns;
        EXPECT_EQ (columns, c.expectedColumns) << c.rows << "x" << c.columns;
        for (int32 r = 0; r < rows; r++)
            for (int32 col = 0; col < columns; col++)
                EXPECT_TRUE (table->getRow (r)->getCell (col)->getText ().isEmpty ());
    }
}

TEST_F (TextTableTest, SetSizeReplacesTheGridAndKeepsTheCaption)
{
    table->setSize (2, 2);
    table->getRow (0)->getCell (0)->setContent (textChunk ("old"));
    table->setCaption (textChunk ("Keys"));

    // Resizing drops every cell, together with any content set before, but keeps the caption.
    ASSERT_EQ (table->setSize (1, 3), kResultOk);
    int32 rows, columns;
    table->getSize (rows, columns);
    EXPECT_EQ (rows, 1);
    EXPECT_EQ (columns, 3);
    EXPECT_TRUE (table->getRow (0)->getCell (0)->getText ().isEmpty ());
    EXPECT_EQ (utf8 (table->getCaption ()), "Keys");
}

TEST_F (TextTableTest, AGridTooLargeToHoldIsRefused)
{
    table->setSize (2, 2);
    // A grid of 2^20 by 2^20 cells is refused, and so is the largest int32 row count with no
    // columns. After the refusal the table reads 0 by 0, not its earlier 2 by 2.
    EXPECT_EQ (table->setSize (1 << 20, 1 << 20), kInvalidArgument);
    EXPECT_EQ (table->setSize (0x7fffffff, 0), kInvalidArgument);
    int32 rows, columns;
    table->getSize (rows, columns);
    EXPECT_EQ (rows, 0);
    EXPECT_EQ (columns, 0);
}

TEST_F (TextTableTest, OutOfRangeIndexesGiveTheSharedEmptyRowAndCell)
{
    table->setSize (2, 2);
    // Any index out of range, below or above, gives the same row object.
    ITextTable::IRow* empty = table->getRow (-1);
    EXPECT_EQ (table->getRow (2), empty);
    EXPECT_NE (table->getRow (1), empty);

    ITextTable::ICell* emptyCell = empty->getCell (0);
    EXPECT_EQ (table->getRow (0)->getCell (2), emptyCell);
    EXPECT_EQ (table->getRow (0)->getCell (-1), emptyCell);

    // The shared cell belongs to no table: it takes no content, and a stray release cannot destroy it.
    emptyCell->setContent (textChunk ("lost"));
    EXPECT_TRUE (emptyCell->getText ().isEmpty ());
    // Releasing the shared row and cell must leave them usable, as the next line checks.
    emptyCell->release ();
    empty->release ();
    EXPECT_TRUE (table->getRow (5)->getCell (0)->getText ().isEmpty ());
}

TEST_F (TextTableTest, CellsAndCaptionAreRenderedByTheBuilder)
{
    table->setSize (1, 2);
    // With encode set, the builder escapes the < in both the cell and the caption.
    table->getRow (0)->getCell (0)->setContent (textChunk ("a<b", true));
    TextChunk styled = textChunk ("b");
    styled.kind = TextChunk::kStyledText;
    styled.flags = TextChunk::kBold;
    table->getRow (0)->getCell (1)->setContent (styled);
    table->setCaption (textChunk ("x<y", true));
    EXPECT_EQ (utf8 (table->getRow (0)->getCell (0)->getText ()), "a&lt;b");
    EXPECT_EQ (utf8 (table->getRow (0)->getCell (1)->getText ()), "<b>b</b>");
    EXPECT_EQ (utf8 (table->getCaption ()), "x&lt;y");

    // The caption takes the text whatever the kind; a refused kind empties a cell.
    TextChunk heading = textChunk ("plain");
    heading.kind = TextChunk::kHeading;
    table->setCaption (heading);
    EXPECT_EQ (utf8 (table->getCaption ()), "plain");
    TextChunk refused = textChunk ("gone");
    refused.kind = TextChunk::kTitle;
    // The builder refuses kTitle, so the cell ends up empty.
    table->getRow (0)->getCell (0)->setContent (refused);
    EXPECT_TRUE (table->getRow (0)->getCell (0)->getText ().isEmpty ());
}

TEST_F (TextTableTest, ACellCanHoldANestedTable)
{
    // The inner table comes from the same builder as the outer one.
    AutoPtr<ITextTable> inner (builder->createTable ());
    inner->setSize (1, 1);
    inner->getRow (0)->getCell (0)->setContent (textChunk ("x"));

    table->setSize (1, 1);
    TextChunk nested;
    nested.kind = TextChunk::kTable;
    nested.table = inner;
    table->getRow (0)->getCell (0)->setContent (nested);
    EXPECT_EQ (utf8 (table->getRow (0)->getCell (0)->getText ()), "<table>\r<tr>\r<td>x</td>\r</tr>\r</table>\r");

    // A table rendered into one of its own cells sees the cell as it was before.
    nested.table = table;
    // The cell text is rendered at setContent, so the table nests only one level deep rather than
    // endlessly.
    table->getRow (0)->getCell (0)->setContent (nested);
    EXPECT_EQ (utf8 (table->getRow (0)->getCell (0)->getText ()),
               "<table>\r<tr>\r<td><table>\r<tr>\r<td>x</td>\r</tr>\r</table>\r</td>\r</tr>\r</table>\r");
}

TEST_F (TextTableTest, TheTableHoldsItsBuilder)
{
    // The cast reaches the builder's retain count, which the interface does not show.
    auto* implementation = static_cast<TextBuilder*> (builder.get ());
    const int32 before = implementation->getRetainCount ();
    // Creating a table retains the builder once, and releasing the table gives that retain back.
    AutoPtr<ITextTable> second (builder->createTable ());
    EXPECT_EQ (implementation->getRetainCount (), before + 1);
    second.release ();
    EXPECT_EQ (implementation->getRetainCount (), before);
}

TEST_F (TextTableTest, ACellKeptBeyondItsTableIgnoresContent)
{
    table->setSize (1, 1);
    ITextTable::ICell* cell = table->getRow (0)->getCell (0);
    cell->setContent (textChunk ("kept"));
    // The extra retain keeps the cell alive after its table is released; from then on setContent
    // is ignored and the old text stays.
    cell->retain ();
    table.release ();
    cell->setContent (textChunk ("new"));
    EXPECT_EQ (utf8 (cell->getText ()), "kept");
    cell->release ();
}

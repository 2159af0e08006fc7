/*
 * Checks a table of text cells through small fixed cases: its counts and headers, current cell,
 * swaps, column widths, change count, row rewrites and the space it holds. Each test builds its
 * own table, giving columns, rows, header columns and header rows in that order. Loaded rows take
 * another path: records are added to a NewCells, which takes rows before columns, and Replace
 * moves them in. Such a row is split into cells by reading it, so a read made before a rewrite
 * decides which state the rewrite meets.
 */
#include "data/StringGrid.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

TEST(StringGrid, CountsNeverGoBelowOne) {
  StringGrid grid(4, 4, 0, 0);
  grid.SetRowCount(0);
  grid.SetColCount(-7);
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.ColCount(), 1);
}

TEST(StringGrid, ShrinkingPastTheHeadersLowersThem) {
  StringGrid grid(5, 5, 3, 2);
  grid.SetRowCount(2);  // as many rows as header rows
  EXPECT_EQ(grid.FixedRows(), 1);
  // Three header columns do not fit in two columns, so they drop to one less than the new count.
  grid.SetColCount(2);
  EXPECT_EQ(grid.FixedCols(), 1);
  grid.SetRowCount(1);
  EXPECT_EQ(grid.FixedRows(), 0);
  // Growing again does not bring the headers back.
  grid.SetRowCount(10);
  EXPECT_EQ(grid.FixedRows(), 0);
  // A count above the headers leaves them alone.
  StringGrid other(5, 5, 1, 2);
  other.SetRowCount(3);
  EXPECT_EQ(other.FixedRows(), 2);
}

TEST(StringGrid, ShrinkingDiscardsTheCellsOutside) {
  StringGrid grid(3, 3, 0, 0);
  grid.SetCell(2, 2, "corner");
  grid.SetCell(0, 0, "kept");
  grid.SetRowCount(2);
  grid.SetColCount(2);
  // Growing back comes before the check because a cell outside reads empty anyway; only a cell
  // inside again shows that its text is gone.
  grid.SetRowCount(3);
  grid.SetColCount(3);
  EXPECT_EQ(grid.Cell(2, 2), "");
  EXPECT_EQ(grid.Cell(0, 0), "kept");
}

TEST(StringGrid, CellsOutsideReadEmptyAndIgnoreWrites) {
  StringGrid grid(2, 2, 0, 0);
  grid.SetCell(5, 0, "x");
  grid.SetCell(0, -1, "x");
  EXPECT_EQ(grid.Cell(5, 0), "");
  EXPECT_EQ(grid.Cell(0, -1), "");
  EXPECT_EQ(grid.ColCount(), 2);
  EXPECT_EQ(grid.RowCount(), 2);
}

TEST(StringGrid, CurrentCellStartsAfterTheHeadersAndStaysInside) {
  StringGrid grid(6, 10, 3, 2);
  EXPECT_EQ(grid.Col(), 3);
  EXPECT_EQ(grid.Row(), 2);
  grid.SetRow(9);
  // The current row 9 no longer exists among 5 rows, so it moves to the last one, 4.
  grid.SetRowCount(5);
  EXPECT_EQ(grid.Row(), 4);
  grid.SetRow(0);  // header rows cannot be current
  EXPECT_EQ(grid.Row(), 2);
}

TEST(StringGrid, SwapRowsExchangesEveryCell) {
  StringGrid grid(3, 3, 0, 0);
  for (int c = 0; c < 3; ++c) {
    grid.SetCell(c, 1, "a" + std::to_string(c));
    grid.SetCell(c, 2, "b" + std::to_string(c));
  }
  grid.SwapRows(1, 2);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(grid.Cell(c, 1), "b" + std::to_string(c));
    EXPECT_EQ(grid.Cell(c, 2), "a" + std::to_string(c));
  }
}

TEST(StringGrid, ColumnWidthsFollowTheColumnCount) {
  StringGrid grid(2, 2, 0, 0);
  grid.SetDefaultColWidth(65);
  grid.SetColWidth(1, -1);
  grid.SetColCount(4);
  EXPECT_EQ(grid.ColWidth(1), -1);
  EXPECT_EQ(grid.ColWidth(3), 65);
}

// What a view shows besides the cells: the current cell and the column
// widths. (Cell texts, counts and row order are covered by the model test.)
TEST(StringGrid, TheChangeCountMovesForWhatAViewShowsAndOnlyThen) {
  StringGrid grid(4, 6, 1, 1);
  const struct {
    const char* what;
    void (*change)(StringGrid&);
    bool moves;
  } cases[] = {
      {"current row", [](StringGrid& g) { g.SetRow(3); }, true},
      {"current column", [](StringGrid& g) { g.SetCol(2); }, true},
      {"a column's width", [](StringGrid& g) { g.SetColWidth(1, 80); }, true},
      {"every width", [](StringGrid& g) { g.SetDefaultColWidth(50); }, true},
      {"a width outside", [](StringGrid& g) { g.SetColWidth(9, 80); }, false},
      {"a cell outside", [](StringGrid& g) { g.SetCell(9, 0, "x"); }, false},
      {"a row outside", [](StringGrid& g) { g.ClearRow(-1); }, false},
      {"a swap with itself", [](StringGrid& g) { g.SwapRows(2, 2); }, false},
      {"the sort settings", [](StringGrid& g) { g.SortAscending = !g.SortAscending; }, false},
  };
  // The cases run in turn on one table, so the count is read afresh before each. The current cell
  // starts at (1, 1), after the headers, which makes row 3 and column 2 real moves.
  for (const auto& c : cases) {
    const uint64_t before = grid.Changes();
    c.change(grid);
    EXPECT_EQ(grid.Changes() != before, c.moves) << c.what;
  }
}

// A loaded row rewritten from a column on, with the row not split, partly
// split or split: every new text lands in its cell, the cells before the
// column and the next row keep theirs, whatever the new texts' lengths.
TEST(StringGrid, RewritingALoadedRowChangesOnlyItsCellsFromTheColumn) {
  const std::vector<std::string> record = {"abcdefghij", "k", "", "lmnopqrstu", "vwxyz01234"};
  const std::string text = "abcdefghij\r\nk\r\n\r\nlmnopqrstu\nvwxyz01234";
  const struct {
    const char* what;
    // The old text is at least one byte long, as the empty third line is held as a blank, so "one
    // shorter" always has a byte to cut; "k" becomes empty.
    std::string (*change)(const std::string&);
  } changes[] = {
      {"the same", [](const std::string& old) { return old; }},
      {"one longer", [](const std::string& old) { return old + "+"; }},
      {"one shorter", [](const std::string& old) { return old.substr(0, old.size() - 1); }},
      {"empty", [](const std::string&) { return std::string(); }},
      {"much longer", [](const std::string& old) { return old + std::string(40, '#'); }},
  };
  for (const auto& change : changes) {
    // -1 rewrites the whole row like 0, and 5 lies past the last column, so no cell may change and
    // no call may come.
    for (int from : {-1, 0, 1, 3, 5}) {
      for (int split_to : {-1, 0, 2, 4}) {
        SCOPED_TRACE(std::string(change.what) + " from " + std::to_string(from) + " split to " +
                     std::to_string(split_to));
        StringGrid grid(5, 2, 0, 0);
        StringGrid::NewCells cells(2, 5);
        cells.AddRecord(text);
        cells.AddRecord(text);
        grid.Replace(std::move(cells));
        // The value is dropped: the read is there to split the row, and -1 leaves it as loaded.
        if (split_to >= 0) (void)grid.Cell(split_to, 0);
        std::vector<std::string> expected = record;
        expected[2] = " ";  // an empty line is stored as a blank
        std::vector<std::string> given;
        auto next = [&](int col, std::string_view old) -> std::string_view {
          given.push_back(change.change(std::string(old)));
          expected[static_cast<size_t>(col)] = given.back();
          return given.back();
        };
        // An even sum comes from an odd column with -1, or from column 0 with 0, 2 or 4: 7 of the
        // 20 pairs return plain views, the other 13 padded ones.
        if ((from + split_to) % 2 == 0) {
          grid.RewriteRow(0, from, next);
        } else {
          // Given back padded: with bytes after it that must not get into
          // the cell.
          grid.RewriteRow(0, from, [&](int col, std::string_view old) {
            // The length is taken before the padding is added, and the view is built anew
            // afterwards because appending may move the string. next has already stored the
            // unpadded text in expected.
            const size_t length = next(col, old).size();
            given.back() += "@@@@@@@@";
            return StringGrid::PaddedText{std::string_view(given.back().data(), length)};
          });
        }
        for (int c = 0; c < 5; ++c) {
          EXPECT_EQ(grid.Cell(c, 0), expected[static_cast<size_t>(c)]) << "column " << c;
          EXPECT_EQ(grid.Cell(c, 1), c == 2 ? " " : record[static_cast<size_t>(c)])
              << "column " << c;
        }
      }
    }
  }
}

TEST(StringGrid, SpaceThatCellsNoLongerUseIsGivenBack) {
  StringGrid grid(3, 40, 0, 0);
  const std::string big(100000, 'b');
  for (int r = 0; r < 40; ++r) grid.SetCell(1, r, big + std::to_string(r));
  grid.SetCell(0, 7, "kept");
  // Each text has at least one digit after its 100000 bytes, so 40 of them exceed 4000000 bytes
  // even without overhead.
  EXPECT_GT(grid.BytesHeld(), 40u * 100000u);
  for (int r = 0; r < 40; ++r) grid.SetCell(1, r, std::to_string(r));
  // The limit is less than two of the big texts, so nearly all their space must be gone, though
  // some slack is allowed.
  EXPECT_LT(grid.BytesHeld(), 200000u);
  for (int r = 0; r < 40; ++r) EXPECT_EQ(grid.Cell(1, r), std::to_string(r));
  EXPECT_EQ(grid.Cell(0, 7), "kept");
  EXPECT_EQ(grid.Cell(2, 7), "");
}

}  // namespace
}  // namespace kestrin

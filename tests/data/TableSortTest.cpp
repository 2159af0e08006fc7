#include "data/TableSort.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/NumberText.h"

namespace kestrin {
namespace {

// A grid with `header_rows` header rows; column 0 numbers the rows, column 1
// holds `values`, column 2 tags each row so that moves can be followed.
StringGrid MakeGrid(const std::vector<std::string>& values, int header_rows = 1) {
  StringGrid grid(3, header_rows + static_cast<int>(values.size()), 0, header_rows);
  for (int r = 0; r < header_rows; ++r) grid.SetCell(1, r, "header");
  for (size_t k = 0; k < values.size(); ++k) {
    const int r = header_rows + static_cast<int>(k);
    grid.SetCell(0, r, std::to_string(k + 1));
    grid.SetCell(1, r, values[k]);
    grid.SetCell(2, r, "row" + std::to_string(k));
  }
  return grid;
}

std::vector<std::string> Column(const StringGrid& grid, int col, int first_row = 0) {
  std::vector<std::string> out;
  for (int r = first_row; r < grid.RowCount(); ++r) out.emplace_back(grid.Cell(col, r));
  return out;
}

TEST(SortTable, SortsDescendingOrAscending) {
  StringGrid grid = MakeGrid({"3", "10", "7"});
  SortTable(grid, 1, false);
  EXPECT_EQ(Column(grid, 1, 1), (std::vector<std::string>{"10", "7", "3"}));
  EXPECT_EQ(Column(grid, 2, 1), (std::vector<std::string>{"row1", "row2", "row0"}));
  SortTable(grid, 1, true);
  EXPECT_EQ(Column(grid, 1, 1), (std::vector<std::string>{"3", "7", "10"}));
  EXPECT_EQ(grid.Cell(1, 0), "header");
}

TEST(SortTable, LeavesTheHeaderRowsAlone) {
  StringGrid grid = MakeGrid({"1", "2", "3"}, 2);
  SortTable(grid, 1, false);
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"header", "header", "3", "2", "1"}));
}

TEST(SortTable, StopsSilentlyAtACellThatIsNotANumber) {
  // Pivot 9: rows 1 and 3 are exchanged, then "x" stops the sort.
  StringGrid grid = MakeGrid({"1", "x", "9", "3", "2"});
  EXPECT_FALSE(SortTable(grid, 1, false));
  EXPECT_EQ(Column(grid, 1, 1), (std::vector<std::string>{"9", "x", "1", "3", "2"}));
  EXPECT_EQ(Column(grid, 2, 1), (std::vector<std::string>{"row2", "row1", "row0", "row3", "row4"}));
}

TEST(SortTable, TurnsExactlyEmptyCellsItMeetsIntoZero) {
  StringGrid grid = MakeGrid({"", "5", "-2"});
  EXPECT_TRUE(SortTable(grid, 1, false));
  EXPECT_EQ(Column(grid, 1, 1), (std::vector<std::string>{"5", "0", "-2"}));
  // A blank is not exactly empty: it is not a number and stops the sort.
  StringGrid blank = MakeGrid({" ", "5", "-2"});
  EXPECT_FALSE(SortTable(blank, 1, false));
  EXPECT_EQ(Column(blank, 1, 1), (std::vector<std::string>{" ", "5", "-2"}));
}

TEST(SortTable, ASingleDataRowStaysAsItIs) {
  StringGrid grid = MakeGrid({"4"});
  EXPECT_TRUE(SortTable(grid, 1, true));
  EXPECT_EQ(Column(grid, 1), (std::vector<std::string>{"header", "4"}));
}

TEST(SortTable, AColumnOutsideTheTableSortsNothing) {
  StringGrid grid = MakeGrid({"1", "2"});
  EXPECT_FALSE(SortTable(grid, 7, false));
  EXPECT_EQ(Column(grid, 1, 1), (std::vector<std::string>{"1", "2"}));
}

// The sort exactly as the table's quicksort is described: recursive, each
// cell parsed at each comparison, a conversion error ending everything.
struct NotANumber : std::runtime_error {
  NotANumber() : std::runtime_error("not a number") {}
};
double Parse(std::string_view text) {
  const auto value = ParseNumber(text);
  if (!value) throw NotANumber();
  return *value;
}
void ReferenceRange(StringGrid& g, int c, bool ascending, int lo, int hi) {
  int i = lo, j = hi;
  std::string pivot(g.Cell(c, (lo + hi) / 2));
  do {
    if (g.Cell(c, i).empty()) g.SetCell(c, i, "0");
    if (g.Cell(c, j).empty()) g.SetCell(c, j, "0");
    if (pivot.empty()) pivot = "0";
    if (ascending) {
      while (Parse(g.Cell(c, i)) < Parse(pivot)) ++i;
      while (Parse(g.Cell(c, j)) > Parse(pivot)) --j;
    } else {
      while (Parse(g.Cell(c, i)) > Parse(pivot)) ++i;
      while (Parse(g.Cell(c, j)) < Parse(pivot)) --j;
    }
    if (i <= j) {
      g.SwapRows(i, j);
      ++i;
      --j;
    }
  } while (i <= j);
  if (lo < j) ReferenceRange(g, c, ascending, lo, j);
  if (i < hi) ReferenceRange(g, c, ascending, i, hi);
}
void ReferenceSort(StringGrid& g, int c, bool ascending) {
  try {
    ReferenceRange(g, c, ascending, g.FixedRows(), g.RowCount() - 1);
  } catch (const NotANumber&) {
  }
}

TEST(SortTable, MovesRowsExactlyAsTheTablesQuicksort) {
  std::mt19937 rng(3);
  const std::vector<std::string> pool = {"1",   "2",  "2",   "-3", "0.5", "7", "",  "1e2",
                                         " 4 ", "-0", "abc", "5.", "3",   "8", "-1"};
  for (int round = 0; round < 3000; ++round) {
    const int rows = 1 + static_cast<int>(rng() % 40);
    std::vector<std::string> values;
    const bool clean = round % 3 != 0;  // most tables hold numbers only
    for (int k = 0; k < rows; ++k) {
      std::string v = pool[rng() % pool.size()];
      if (clean && (v == "abc")) v = std::to_string(rng() % 50);
      if (rng() % 5 == 0) v = std::to_string(static_cast<int>(rng() % 20) - 10);
      values.push_back(v);
    }
    const bool ascending = rng() % 2;
    StringGrid actual = MakeGrid(values, 1 + round % 2);
    StringGrid expected = actual;
    SortTable(actual, 1, ascending);
    ReferenceSort(expected, 1, ascending);
    ASSERT_EQ(Column(actual, 1), Column(expected, 1)) << "round " << round;
    ASSERT_EQ(Column(actual, 2), Column(expected, 2)) << "round " << round;
  }
}

TEST(SortTable, SortsLargeTables) {
  // Many equal keys among distinct ones.
  std::vector<std::string> values;
  for (int k = 0; k < 100000; ++k) values.push_back(std::to_string(k % 3 == 0 ? k : 5));
  StringGrid grid = MakeGrid(values);
  EXPECT_TRUE(SortTable(grid, 1, false));
  for (int r = 2; r < grid.RowCount(); ++r) {
    ASSERT_GE(*ParseNumber(grid.Cell(1, r - 1)), *ParseNumber(grid.Cell(1, r)));
  }
}

TEST(NormaliseColumn, TurnsEmptyAndNonNumbersIntoZero) {
  StringGrid grid = MakeGrid({" ", "abc", "", "1.5", " 2 ", "-0"});
  grid.SetCell(1, 0, "caption");
  NormaliseColumn(grid, 1, 1);
  EXPECT_EQ(Column(grid, 1),
            (std::vector<std::string>{"caption", "0", "0", "0", "1.5", " 2 ", "-0"}));
}

TEST(RenumberRows, NumbersFromTheFirstDataRow) {
  StringGrid grid = MakeGrid({"a", "b", "c"}, 2);
  grid.SetCell(0, 1, "caption");
  RenumberRows(grid, 2);
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"", "caption", "1", "2", "3"}));
}

}  // namespace
}  // namespace kestrin

#include "data/TableClick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrin {
namespace {

// Two header rows; columns: number, code, name, then values in 3 to 6.
StringGrid MakeTable(const std::vector<std::vector<std::string>>& values) {
  StringGrid grid(7, 2 + static_cast<int>(values.size()), 3, 2);
  for (size_t k = 0; k < values.size(); ++k) {
    const int r = 2 + static_cast<int>(k);
    grid.SetCell(0, r, "9" + std::to_string(k));
    grid.SetCell(1, r, "60000" + std::to_string(k));
    grid.SetCell(2, r, "name" + std::to_string(k));
    for (size_t c = 0; c < values[k].size(); ++c) {
      grid.SetCell(3 + static_cast<int>(c), r, values[k][c]);
    }
  }
  return grid;
}

std::vector<std::string> Column(const StringGrid& grid, int col) {
  std::vector<std::string> out;
  for (int r = 2; r < grid.RowCount(); ++r) out.emplace_back(grid.Cell(col, r));
  return out;
}

DblClickSettings Settings() {
  DblClickSettings s;
  s.first_data_row = 2;
  s.stops_at_identity = false;
  s.normalises = true;
  s.unsorted = {0, 2};
  s.renumbers = true;
  s.widths = {{0, 30}};
  return s;
}

TEST(TableDblClick, AlternatesDescendingAscendingDescending) {
  StringGrid grid = MakeTable({{"", "3"}, {"", "10"}, {"", "7"}});
  TableSelectCell(grid, 4, 2);
  const std::vector<std::vector<std::string>> expected = {
      {"10", "7", "3"}, {"3", "7", "10"}, {"10", "7", "3"}};
  for (const auto& order : expected) {
    TableDblClick(grid, Settings());
    EXPECT_EQ(Column(grid, 4), order);
  }
}

TEST(TableDblClick, TheDirectionBelongsToTheTable) {
  StringGrid grid = MakeTable({{"", "3", "", "1"}, {"", "10", "", "3"}, {"", "7", "", "2"}});
  TableSelectCell(grid, 4, 2);
  TableDblClick(grid, Settings());  // column 4 descending
  TableSelectCell(grid, 6, 2);
  TableDblClick(grid, Settings());  // column 6 ascending
  EXPECT_EQ(Column(grid, 6), (std::vector<std::string>{"1", "2", "3"}));
}

TEST(TableDblClick, StopsAtIdentityColumnsWithoutFlipping) {
  StringGrid grid = MakeTable({{"1"}, {"2"}});
  DblClickSettings settings = Settings();
  settings.stops_at_identity = true;
  for (int column : {0, 1, 2}) {
    TableSelectCell(grid, column, 2);
    TableDblClick(grid, settings);
    EXPECT_FALSE(grid.SortAscending);
    EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"90", "91"}));
    EXPECT_EQ(grid.ColWidth(0), grid.DefaultColWidth());
  }
  TableSelectCell(grid, 3, 2);
  TableDblClick(grid, settings);  // the first real sort is still descending
  EXPECT_EQ(Column(grid, 3), (std::vector<std::string>{"2", "1"}));
}

TEST(TableDblClick, UnsortedColumnsStillFlipRenumberAndResize) {
  StringGrid grid = MakeTable({{"5"}, {"6"}});
  // Nothing selected yet: column 0, which is never sorted.
  TableDblClick(grid, Settings());
  EXPECT_TRUE(grid.SortAscending);
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(Column(grid, 3), (std::vector<std::string>{"5", "6"}));
  EXPECT_EQ(grid.ColWidth(0), 30);
}

TEST(TableDblClick, NormalisingTablesSortBlanksAndLettersAsZero) {
  StringGrid grid = MakeTable({{" "}, {"-1"}, {"abc"}, {"2"}});
  TableSelectCell(grid, 3, 2);
  TableDblClick(grid, Settings());
  EXPECT_EQ(Column(grid, 3), (std::vector<std::string>{"2", "0", "0", "-1"}));
}

TEST(TableDblClick, WithoutNormalisingALetterStopsTheSortButNotTheRest) {
  StringGrid grid = MakeTable({{"1"}, {"abc"}, {"3"}});
  DblClickSettings settings = Settings();
  settings.normalises = false;
  TableSelectCell(grid, 3, 2);
  TableDblClick(grid, settings);
  EXPECT_EQ(Column(grid, 3), (std::vector<std::string>{"1", "abc", "3"}));
  EXPECT_TRUE(grid.SortAscending);
  EXPECT_EQ(Column(grid, 0), (std::vector<std::string>{"1", "2", "3"}));
}

TEST(TableDblClick, ASingleDataRowStaysButTheDirectionFlips) {
  StringGrid grid = MakeTable({{"4"}});
  TableSelectCell(grid, 3, 2);
  TableDblClick(grid, Settings());
  EXPECT_EQ(Column(grid, 3), (std::vector<std::string>{"4"}));
  EXPECT_TRUE(grid.SortAscending);
}

}  // namespace
}  // namespace kestrin

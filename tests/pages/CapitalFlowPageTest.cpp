#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "data/FileLayout.h"
#include "data/NumberText.h"

namespace kestrin {
namespace {

using test::ClientFixture;
using test::Column;
using test::RowCells;

// A capital file with two header rows and the given data rows (after the
// number, code and name).
TextTable CapitalTable(int cols, const std::vector<std::vector<std::string>>& values) {
  TextTable table(2, std::vector<std::string>(static_cast<size_t>(cols)));
  table[0][0] = "序号";
  table[0][1] = "代码";
  table[0][2] = "名称";
  table[0][3] = "第1日";
  int n = 1;
  for (const auto& v : values) {
    std::vector<std::string> row = {std::to_string(n), "60000" + std::to_string(n),
                                    "股" + std::to_string(n)};
    row.insert(row.end(), v.begin(), v.end());
    row.resize(static_cast<size_t>(cols));
    table.push_back(row);
    ++n;
  }
  return table;
}

// Day groups of four whose first cells hold `firsts`.
std::vector<std::string> Groups(const std::vector<std::string>& firsts) {
  std::vector<std::string> cells;
  for (const std::string& first : firsts) cells.insert(cells.end(), {first, "0", "0", "0"});
  return cells;
}

TEST(CapitalPage, AccumulatesDayGroupsWithCaptions) {
  ClientFixture f;
  f.folder.WriteTable(layout::kCapitalFile.name,
                      CapitalTable(23, {Groups({"1", "2", "3", "4", "5"})}), 23);
  Client& c = f.Start();
  c.main.OpenCapital();
  CapitalPage& page = c.capital;
  page.PGC.TabIndex = 1;
  page.AccumulateTotals();
  EXPECT_EQ(page.PGC.TabIndex, 0);
  const std::vector<int> firsts = {3, 7, 11, 15, 19};
  const char* once[] = {"1.000", "3.000", "6.000", "10.000", "15.000"};
  const char* twice[] = {"1.000", "4.000", "10.000", "20.000", "35.000"};
  for (size_t d = 0; d < firsts.size(); ++d) {
    EXPECT_EQ(page.SG_1.Cell(firsts[d], 2), once[d]);
    EXPECT_EQ(page.SG_1.Cell(firsts[d], 0), std::to_string(d + 1) + "日内资金");
    EXPECT_EQ(page.SG_1.Cell(firsts[d] + 1, 2), "0.000");
  }
  EXPECT_EQ(page.SG_1.Cell(4, 0), "");  // only the first column of a group
  page.AccumulateTotals();
  for (size_t d = 0; d < firsts.size(); ++d) EXPECT_EQ(page.SG_1.Cell(firsts[d], 2), twice[d]);
  page.Load();  // the file's values again
  EXPECT_EQ(page.SG_1.Cell(7, 2), "2");
}

TEST(CapitalPage, AccumulatesWholeGroupsOnlyAndSkipsEmptyCells) {
  ClientFixture f;
  std::vector<std::string> values = Groups({"1", "2", "3", "4", "5"});
  values[4] = " ";                          // group 1, first column: empty adds nothing
  values.insert(values.end(), {"7", "8"});  // columns 23 and 24: no whole group
  f.folder.WriteTable(layout::kCapitalFile.name, CapitalTable(25, {values}), 25);
  f.folder.Write(layout::kLineListFileName, EncodeLineList({"600001=10000=x"}));
  Client& c = f.Start();
  c.main.OpenCapital();
  c.capital.AccumulateTotals();
  EXPECT_EQ(c.capital.SG_1.Cell(7, 2), "1.000");
  EXPECT_EQ(c.capital.SG_1.Cell(11, 2), "4.000");
  EXPECT_EQ(c.capital.SG_1.Cell(23, 2), "7");
  EXPECT_EQ(c.capital.SG_1.Cell(24, 2), "8");
  c.capital.ShowCapitalRatios();  // the ratio divides every column
  EXPECT_EQ(c.capital.SG_1.Cell(23, 2), "7.00");
  EXPECT_EQ(c.capital.SG_1.Cell(11, 2), "4.00");
}

TEST(CapitalPage, FewerThanOneDayGroupChangesNothing) {
  ClientFixture f;
  f.folder.WriteTable(layout::kCapitalFile.name, CapitalTable(6, {{"1", "2", "3"}}), 6);
  Client& c = f.Start();
  c.main.OpenCapital();
  c.capital.PGC.TabIndex = 1;
  c.capital.AccumulateTotals();
  EXPECT_EQ(RowCells(c.capital.SG_1, 2),
            (std::vector<std::string>{"1", "600001", "股1", "1", "2", "3"}));
  EXPECT_EQ(c.capital.PGC.TabIndex, 1);
}

TEST(CapitalPage, ALetterStopsTheAccumulationWithAnError) {
  ClientFixture f;
  std::vector<std::string> bad = Groups({"1", "2"});
  bad[4] = "abc";
  f.folder.WriteTable(layout::kCapitalFile.name,
                      CapitalTable(11, {Groups({"1", "2"}), bad, Groups({"5", "6"})}), 11);
  Client& c = f.Start();
  c.main.OpenCapital();
  c.capital.PGC.TabIndex = 1;
  EXPECT_THROW(c.capital.AccumulateTotals(), ConversionError);
  EXPECT_EQ(c.capital.SG_1.Cell(7, 2), "3.000");  // the finished row stays
  EXPECT_EQ(c.capital.SG_1.Cell(7, 3), "abc");    // the failing group is not written
  EXPECT_EQ(c.capital.SG_1.Cell(7, 4), "6");      // later rows are not reached
  EXPECT_EQ(c.capital.PGC.TabIndex, 1);
}

TEST(CapitalPage, RatioToCirculatingCapital) {
  ClientFixture f;
  f.folder.WriteTable(layout::kCapitalFile.name,
                      CapitalTable(7, {{"0.25", "-1", "x", ""},
                                       {"1", "2", "3", "4"},
                                       {"1", "2", "3", "4"},
                                       {"1", "2", "3", "4"},
                                       {"5", "5", "5", "5"}}),
                      7);
  f.folder.Write(layout::kLineListFileName,
                 EncodeLineList({"600001=50=a", "600002=0=b", "600003=abc=c", "600005=3=e"}));
  Client& c = f.Start();
  c.main.OpenCapital();
  c.capital.PGC.TabIndex = 1;
  c.capital.ShowCapitalRatios();
  EXPECT_EQ(c.capital.PGC.TabIndex, 0);
  const StringGrid& g = c.capital.SG_1;
  EXPECT_EQ(RowCells(g, 2),
            (std::vector<std::string>{"1", "600001", "股1", "50.00", "-200.00", "0.00", "0.00"}));
  EXPECT_EQ(RowCells(g, 3),  // capital 0
            (std::vector<std::string>{"2", "600002", "股2", "0.00", "0.00", "0.00", "0.00"}));
  EXPECT_EQ(RowCells(g, 4),  // capital not a number
            (std::vector<std::string>{"3", "600003", "股3", "0.00", "0.00", "0.00", "0.00"}));
  EXPECT_EQ(RowCells(g, 5),  // no entry
            (std::vector<std::string>{"4", "600004", "股4", "0.00", "0.00", "0.00", "0.00"}));
  EXPECT_EQ(g.Cell(3, 6), "16666.67");  // 10000 x 5 / 3, 32-bit operands
  c.capital.ShowCapitalRatios();        // twice divides twice
  EXPECT_EQ(g.Cell(3, 2), "10000.00");
}

TEST(CapitalPage, RatioDividesByThe32BitCapital) {
  ClientFixture f;
  f.folder.WriteTable(layout::kCapitalFile.name, CapitalTable(4, {{"100"}}), 4);
  f.folder.Write(layout::kLineListFileName, EncodeLineList({"600001=0.3=a"}));
  Client& c = f.Start();
  c.main.OpenCapital();
  c.capital.ShowCapitalRatios();
  // 10000 x 100 / 0.3f; with a 64-bit capital it would be 3333333.33.
  EXPECT_EQ(c.capital.SG_1.Cell(3, 2), "3333333.20");
}

TEST(CapitalPage, RatioWithoutTheLineListDoesNothing) {
  ClientFixture f;
  f.folder.WriteTable(layout::kCapitalFile.name, CapitalTable(4, {{"5"}}), 4);
  Client& c = f.Start();
  c.main.OpenCapital();
  c.capital.PGC.TabIndex = 1;
  c.capital.ShowCapitalRatios();
  EXPECT_EQ(c.capital.SG_1.Cell(3, 2), "5");
  EXPECT_EQ(c.capital.PGC.TabIndex, 1);
}

TextTable Strength(const std::vector<std::string>& codes) {
  TextTable table{{"序号", "代码", "名称", "涨幅", "概率"}};
  int n = 1;
  for (const std::string& code : codes) {
    table.push_back({std::to_string(n), code, "名" + code, std::to_string(n) + ".5", "50"});
    ++n;
  }
  return table;
}

TEST(CapitalPage, TopHundredComparisonRanksTheStrengthRows) {
  ClientFixture f;
  // Capital order: 600003, 600001, 600002; the strength file in its own order,
  // with one record holding 600002 in another field.
  f.folder.WriteTable(layout::kCapitalFile.name, TextTable{{"序号", "代码", "名称", "d1"},
                                                           {"", "", "", ""},
                                                           {"1", "600003", "丙", "9"},
                                                           {"2", "600001", "甲", "5"},
                                                           {"3", "600002", "乙", "1"}});
  TextTable strength = Strength({"600001", "000001", "600003", "000002"});
  strength[4][4] = "600002";
  f.folder.WriteTable(layout::kStrengthFile.name, strength);
  Client& c = f.Start();
  c.main.OpenCapital();
  c.capital.CompareTopHundredGains();
  const StringGrid& g = c.capital.SG_2;
  EXPECT_EQ(c.capital.PGC.TabIndex, 1);
  ASSERT_EQ(g.RowCount(), 4);
  EXPECT_EQ(RowCells(g, 0), (std::vector<std::string>{"流向排名", "代码", "名称", "涨幅", "概率"}));
  EXPECT_EQ(RowCells(g, 1), (std::vector<std::string>{"2", "600001", "名600001", "1.5", "50"}));
  EXPECT_EQ(RowCells(g, 2), (std::vector<std::string>{"1", "600003", "名600003", "3.5", "50"}));
  EXPECT_EQ(RowCells(g, 3), (std::vector<std::string>{"3", "000002", "名000002", "4.5", "600002"}));

  // After a re-sort (ascending: 600002, 600001, 600003) the ranks follow the
  // new order, and nothing of the longer earlier result remains.
  c.capital.SG_1SelectCell(3, 2);
  c.capital.SG_1.SortAscending = true;
  c.capital.SG_1DblClick();
  f.folder.WriteTable(layout::kStrengthFile.name, Strength({"600003"}));
  c.capital.CompareTopHundredGains();
  ASSERT_EQ(g.RowCount(), 2);
  EXPECT_EQ(RowCells(g, 1), (std::vector<std::string>{"3", "600003", "名600003", "1.5", "50"}));
  EXPECT_EQ(g.Cell(1, 3), "");
}

TEST(CapitalPage, TopHundredTakesTheFirstHundredRowsOnly) {
  ClientFixture f;
  // 101 ranked capital rows; the strength file holds every one of them.
  TextTable capital{{"序号", "代码", "名称", "d1"}, {"", "", "", ""}};
  std::vector<std::string> codes;
  for (int n = 1; n <= 101; ++n) {
    codes.push_back(std::to_string(600000 + n));
    capital.push_back({std::to_string(n), codes.back(), "股", std::to_string(200 - n)});
  }
  f.folder.WriteTable(layout::kCapitalFile.name, capital);
  f.folder.WriteTable(layout::kStrengthFile.name, Strength(codes));
  Client& c = f.Start();
  c.main.OpenCapital();
  c.capital.CompareTopHundredGains();
  const StringGrid& g = c.capital.SG_2;
  ASSERT_EQ(g.RowCount(), 101);
  EXPECT_EQ(RowCells(g, 100)[0], "100");
  EXPECT_EQ(RowCells(g, 100)[1], "600100");
  for (int r = 1; r < g.RowCount(); ++r) EXPECT_NE(g.Cell(1, r), "600101");
}

TEST(CapitalPage, DoubleClickBeforeAnySelectionRenumbersAndFlips) {
  ClientFixture f;
  f.folder.WriteTable(layout::kCapitalFile.name, CapitalTable(4, {{"1"}, {"2"}}), 4);
  Client& c = f.Start();
  c.main.OpenCapital();
  c.capital.SG_1.SetCell(0, 2, "9");
  c.capital.SG_1DblClick();
  EXPECT_EQ(Column(c.capital.SG_1, 0, 2), (std::vector<std::string>{"1", "2"}));
  EXPECT_TRUE(c.capital.SG_1.SortAscending);
  EXPECT_EQ(c.capital.SG_1.ColWidth(0), 30);
}

TEST(MainForcePage, RunningTotalsRestartAtNonNumbers) {
  ClientFixture f;
  f.folder.WriteTable(layout::kMainForceFile.name,
                      CapitalTable(7, {{"0.5", "0.25", "-1", "2"}, {"1", "x", "2", " "}}), 7);
  Client& c = f.Start();
  c.main.OpenMainForce();
  EXPECT_EQ(c.main_force.SG_1.ColWidth(0), 30);
  c.main_force.AccumulateTotals();
  EXPECT_EQ(RowCells(c.main_force.SG_1, 0),
            (std::vector<std::string>{"序号", "代码", "名称", "1日资金", "2日资金", "3日资金",
                                      "4日资金"}));
  EXPECT_EQ(Column(c.main_force.SG_1, 3, 2), (std::vector<std::string>{"0.500", "1.000"}));
  EXPECT_EQ(RowCells(c.main_force.SG_1, 2),
            (std::vector<std::string>{"1", "600001", "股1", "0.500", "0.750", "-0.250", "1.750"}));
  EXPECT_EQ(RowCells(c.main_force.SG_1, 3),
            (std::vector<std::string>{"2", "600002", "股2", "1.000", "0.000", "2.000", "0.000"}));
}

TEST(MainForcePage, TotalsThenRatioDiffersFromRatioThenTotals) {
  ClientFixture f;
  f.folder.WriteTable(layout::kMainForceFile.name, CapitalTable(5, {{"1", "2"}}), 5);
  f.folder.Write(layout::kLineListFileName, EncodeLineList({"600001=30000=a"}));
  Client& c = f.Start();
  c.main.OpenMainForce();
  c.main_force.AccumulateTotals();
  c.main_force.ShowCapitalRatios();
  EXPECT_EQ(RowCells(c.main_force.SG_1, 2)[4], "1.00");  // 10000 x 3 / 30000
  c.main_force.Load();
  c.main_force.ShowCapitalRatios();
  c.main_force.AccumulateTotals();
  EXPECT_EQ(RowCells(c.main_force.SG_1, 2)[4], "1.000");  // 0.33 + 0.67
}

TEST(MainForcePage, DoubleClickSortsInTheDirectionSetBeforehand) {
  ClientFixture f;
  f.folder.WriteTable(
      layout::kMainForceFile.name,
      CapitalTable(
          8, {{"0", "0", "0", "0", "3"}, {"0", "0", "0", "0", "-1"}, {"0", "0", "0", "0", "2"}}),
      8);
  Client& c = f.Start();
  c.main.OpenMainForce();
  c.main_force.SG_1.SelectedColumn = 7;
  c.main_force.SG_1.SortAscending = true;
  c.main_force.SG_1DblClick();
  EXPECT_EQ(Column(c.main_force.SG_1, 7, 2), (std::vector<std::string>{"-1", "2", "3"}));
  EXPECT_EQ(Column(c.main_force.SG_1, 1, 2),
            (std::vector<std::string>{"600002", "600003", "600001"}));
  EXPECT_EQ(Column(c.main_force.SG_1, 0, 2), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_FALSE(c.main_force.SG_1.SortAscending);
}

}  // namespace
}  // namespace kestrin

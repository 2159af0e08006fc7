#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "data/FileLayout.h"

namespace kestrin {
namespace {

using test::ClientFixture;
using test::Column;
using test::Looks;
using test::RowCells;

TextTable Growth(const std::vector<std::vector<std::string>>& rows) {
  TextTable table{{"序号", "代码", "名称", "第1日", "第2日", "第3日"},
                  {"T", "", "", "a", "b", "c"}};
  for (const auto& row : rows) table.push_back(row);
  return table;
}

TEST(GrowthPage, RunningTotalsWithCaptions) {
  ClientFixture f;
  f.folder.WriteTable(layout::kGrowthFile.name, Growth({{"1", "600001", "甲", "2", "-3", "1.5"}}));
  Client& c = f.Start();
  c.main.OpenGrowth();
  EXPECT_EQ(c.growth.SG_1.ColWidth(0), 30);
  c.growth.AccumulateTotals();
  EXPECT_EQ(RowCells(c.growth.SG_1, 0),
            (std::vector<std::string>{"序号", "代码", "名称", "1日累计", "2日累计", "3日累计"}));
  EXPECT_EQ(RowCells(c.growth.SG_1, 2),
            (std::vector<std::string>{"1", "600001", "甲", "2.000", "-1.000", "0.500"}));
}

TEST(GrowthPage, PaintsTheLastColumnTwice) {
  ClientFixture f;
  f.folder.WriteTable(layout::kGrowthFile.name, Growth({{"1", "600001", "甲", "2", "-3", "-1.5"}}));
  Client& c = f.Start();
  c.main.OpenGrowth();
  EXPECT_EQ(Looks(c, "frmZengShi.SG_2", 0), "PPPP");  // the empty comparison table
  EXPECT_EQ(Looks(c, "frmZengShi.SG_1", 0), "PPPPPP");
  EXPECT_EQ(Looks(c, "frmZengShi.SG_1", 1), "YYYOOP");
  EXPECT_EQ(Looks(c, "frmZengShi.SG_1", 2), "YYYRGG");
}

TEST(GrowthPage, DoubleClickStopsAtIdentityColumnsAndRenumbersFromRowTwo) {
  ClientFixture f;
  f.folder.WriteTable(
      layout::kGrowthFile.name,
      Growth({{"5", "600001", "甲", "1"}, {"6", "600002", "乙", "3"}, {"7", "600003", "丙", "2"}}));
  Client& c = f.Start();
  c.main.OpenGrowth();
  c.growth.SG_1SelectCell(1, 2);
  c.growth.SG_1DblClick();
  EXPECT_EQ(Column(c.growth.SG_1, 0, 2), (std::vector<std::string>{"5", "6", "7"}));
  c.growth.SG_1SelectCell(3, 2);
  c.growth.SG_1DblClick();
  EXPECT_EQ(Column(c.growth.SG_1, 1, 2), (std::vector<std::string>{"600002", "600003", "600001"}));
  EXPECT_EQ(Column(c.growth.SG_1, 0, 2), (std::vector<std::string>{"1", "2", "3"}));
}

TextTable Capital(const std::vector<std::string>& codes) {
  TextTable table{{"序号", "代码", "名称", "第1日资金"}, {"日期", " ", " ", "超大单"}};
  int n = 1;
  for (const std::string& code : codes) {
    table.push_back({std::to_string(n), code, "名" + code, std::to_string(n)});
    ++n;
  }
  return table;
}

TEST(GrowthPage, TopHundredCapitalTableFollowsTheGrowthOrder) {
  ClientFixture f;
  f.folder.WriteTable(
      layout::kGrowthFile.name,
      Growth({{"1", "600001", "甲", "1"}, {"2", "600002", "乙", "3"}, {"3", "600003", "丙", "2"}}));
  f.folder.WriteTable(layout::kCapitalFile.name, Capital({"600003", "000001", "600002"}));
  Client& c = f.Start();
  c.main.OpenGrowth();
  c.growth.SG_1SelectCell(3, 2);
  c.growth.SG_1DblClick();  // 600002, 600003, 600001
  c.growth.CompareTopHundredCapital();
  const StringGrid& g = c.growth.SG_2;
  EXPECT_EQ(c.growth.PGC.TabIndex, 1);
  ASSERT_EQ(g.RowCount(), 4);
  EXPECT_EQ(RowCells(g, 0), (std::vector<std::string>{"序号", "代码", "名称", "第1日资金"}));
  EXPECT_EQ(RowCells(g, 1), (std::vector<std::string>{"日期", " ", " ", "超大单"}));
  EXPECT_EQ(RowCells(g, 2), (std::vector<std::string>{"2", "600003", "名600003", "1"}));
  EXPECT_EQ(RowCells(g, 3), (std::vector<std::string>{"1", "600002", "名600002", "3"}));
}

TEST(GrowthPage, TopHundredWithoutMatchesHoldsTheTwoHeaderRows) {
  ClientFixture f;
  f.folder.WriteTable(layout::kGrowthFile.name, Growth({{"1", "600001", "甲", "1"}}));
  f.folder.WriteTable(layout::kCapitalFile.name, Capital({"000001", "000002"}));
  Client& c = f.Start();
  c.main.OpenGrowth();
  c.growth.CompareTopHundredCapital();
  EXPECT_EQ(c.growth.SG_2.RowCount(), 2);
  EXPECT_EQ(c.growth.SG_2.Cell(0, 0), "序号");
}

}  // namespace
}  // namespace kestrin

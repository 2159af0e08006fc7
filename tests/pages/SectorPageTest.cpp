#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "analysis/SectorMembers.h"
#include "data/FileLayout.h"

namespace kestrin {
namespace {

using test::ClientFixture;
using test::Column;
using test::RowCells;

TextTable Sectors(const std::vector<std::vector<std::string>>& rows) {
  TextTable table{{"序号", "板块名称", "第1日", "第2日", "第3日"}, {"日期", "", "a", "b", "c"}};
  for (const auto& row : rows) table.push_back(row);
  return table;
}

// Stocks 600001..600004: 600001, 600002, 600003 in industry "银行" (and
// 600003 also in concept "银行"), 600004 in industry "钢铁".
void WriteStockTypes(const test::TempFolder& folder) {
  folder.WriteTable(layout::kBandFileName, {{"代码", "名称", "简称"}}, 3);
  folder.WriteTable(layout::kStockTypeFileName,
                    {{"代码", "0_银行", "0_钢铁", "1_银行"},
                     {"600001", "8", "", ""},
                     {"600002", "8", "", ""},
                     {"600003", " 8 ", "", "8"},
                     {"600004", "", "8", ""}},
                    4);
}

TEST(SectorPage, MembersAreTheRowsMarkedEight) {
  StringGrid types(3, 7, 0, 1);
  const char* rows[][3] = {{"代码", " 0_银行 ", "0_钢铁"}, {"600001", "8", "8"},
                           {" 600002 ", " 8 ", ""},        {"600003", "9", "8"},
                           {"600004", "88", ""},           {"600005", "", "8"},
                           {"600006", "18", "8"}};
  for (int r = 0; r < 7; ++r) {
    for (int c = 0; c < 3; ++c) types.SetCell(c, r, rows[r][c]);
  }
  EXPECT_EQ(SectorMemberCodes(types, "0_银行"), (std::vector<std::string>{"600001", "600002"}));
  EXPECT_EQ(SectorMemberCodes(types, " 0_钢铁"),
            (std::vector<std::string>{"600001", "600003", "600005", "600006"}));
  EXPECT_TRUE(SectorMemberCodes(types, "0_煤炭").empty());
}

TextTable Strength() {
  return {{"序号", "代码", "名称", "涨幅", "概率"},
          {"1", "600004", "丁", "4", "1"},
          {"2", "600001", "甲", "1", "1"},
          {"3", "000009", "戊", "9", "600002"},  // a member's code in another field
          {"4", "600003", "丙", "3", "1"},
          {"5", "000008", "己", "8", "1"}};
}

void WriteAll(const test::TempFolder& folder) {
  WriteStockTypes(folder);
  folder.WriteTable(layout::kIndustryFile.name,
                    Sectors({{"1", "银行", "1", "-2", "3"}, {"2", "钢铁", "x", "2", "1"}}));
  folder.WriteTable(layout::kConceptFile.name,
                    Sectors({{"1", "新能源", "5", "5", "5"}, {"2", "银行", "1", "1", "1"}}));
  folder.WriteTable(layout::kStrengthFile.name, Strength());
}

TEST(SectorPage, TheToolbarAlwaysOpensTheIndustrySectorsOnTheFirstTab) {
  ClientFixture f;
  WriteAll(f.folder);
  Client& c = f.Start();
  EXPECT_EQ(c.sectors.Kind, SectorKind::kConcept);
  c.main.OpenSectors();
  EXPECT_EQ(c.sectors.SG_1.Cell(1, 2), "银行");
  c.sectors.ShowConceptSectors();
  EXPECT_EQ(c.sectors.Kind, SectorKind::kConcept);
  EXPECT_EQ(c.sectors.SG_1.Cell(1, 2), "新能源");
  c.sectors.PGC.TabIndex = 2;
  c.main.OpenSectors();
  EXPECT_EQ(c.sectors.Kind, SectorKind::kIndustry);
  EXPECT_EQ(c.sectors.SG_1.Cell(1, 2), "银行");
  EXPECT_EQ(c.sectors.PGC.TabIndex, 0);
}

TEST(SectorPage, RunningTotalsFromColumnTwo) {
  ClientFixture f;
  WriteAll(f.folder);
  Client& c = f.Start();
  c.main.OpenSectors();
  c.sectors.AccumulateTotals();
  EXPECT_EQ(RowCells(c.sectors.SG_1, 0),
            (std::vector<std::string>{"序号", "板块名称", "1日资金", "2日资金", "3日资金"}));
  EXPECT_EQ(RowCells(c.sectors.SG_1, 2),
            (std::vector<std::string>{"1", "银行", "1.000", "-1.000", "2.000"}));
  // Letters restart the total: their column shows 0.000, the next its own value.
  EXPECT_EQ(RowCells(c.sectors.SG_1, 3),
            (std::vector<std::string>{"2", "钢铁", "0.000", "2.000", "3.000"}));
}

TEST(SectorPage, MemberGainsListTheMembersStrengthRows) {
  ClientFixture f;
  WriteAll(f.folder);
  Client& c = f.Start();
  c.main.OpenSectors();
  c.sectors.SG_1SelectCell(1, 2);  // 银行
  EXPECT_EQ(c.sectors.SelectedSectorRow, 2);
  c.sectors.ShowMemberGains();
  const StringGrid& g = c.sectors.SG_2;
  EXPECT_EQ(c.sectors.PGC.TabIndex, 1);
  ASSERT_EQ(g.RowCount(), 4);
  EXPECT_EQ(RowCells(g, 0), (std::vector<std::string>{"银行", "代码", "名称", "涨幅", "概率"}));
  EXPECT_EQ(Column(g, 1, 1), (std::vector<std::string>{"600001", "000009", "600003"}));
  EXPECT_EQ(Column(g, 0, 1), (std::vector<std::string>{"1", "2", "3"}));
}

TEST(SectorPage, ConceptKeysAndTheHotSectorKey) {
  ClientFixture f;
  WriteAll(f.folder);
  f.folder.WriteTable(layout::kTurnoverFile.name, Strength());
  Client& c = f.Start();
  c.main.OpenSectors();
  c.sectors.ShowConceptSectors();  // concept sectors: 新能源, 银行
  c.sectors.SelectedSectorRow = 3;
  c.sectors.ShowMemberGains();  // "1_银行": 600003 only
  EXPECT_EQ(Column(c.sectors.SG_2, 1, 1), (std::vector<std::string>{"600003"}));
  c.sectors.ShowHotMemberTurnover();  // always "0_银行"
  EXPECT_EQ(Column(c.sectors.SG_2, 1, 1), (std::vector<std::string>{"600001", "000009", "600003"}));
}

// The page keeps the hot members' code index between operations; a file
// changed in place (same size) or a changed stock-type table is seen.
TEST(SectorPage, TheKeptMemberIndexFollowsTheFileAndTheStockTypes) {
  ClientFixture f;
  WriteAll(f.folder);
  f.folder.WriteTable(layout::kTurnoverFile.name, Strength());
  Client& c = f.Start();
  c.main.OpenSectors();  // industry sectors: 银行, 钢铁
  c.sectors.SelectedSectorRow = 2;
  c.sectors.ShowHotMemberTurnover();
  EXPECT_EQ(Column(c.sectors.SG_2, 1, 1), (std::vector<std::string>{"600001", "000009", "600003"}));

  TextTable changed = Strength();
  changed[2][1] = "000007";  // 600001 is gone, the file keeps its size
  changed[5][1] = "600002";
  f.folder.WriteTable(layout::kTurnoverFile.name, changed);
  c.sectors.ShowHotMemberTurnover();
  EXPECT_EQ(Column(c.sectors.SG_2, 1, 1), (std::vector<std::string>{"000009", "600003", "600002"}));

  f.folder.WriteTable(layout::kStockTypeFileName,
                      {{"代码", "0_银行", "0_钢铁", "1_银行"},
                       {"600001", "8", "", ""},
                       {"600002", "", "", ""},
                       {"600003", " 8 ", "", "8"},
                       {"600004", "8", "8", ""}},
                      4);
  c.main.LoadStockType();
  c.sectors.ShowHotMemberTurnover();
  EXPECT_EQ(Column(c.sectors.SG_2, 1, 1), (std::vector<std::string>{"600004", "600003"}));
}

TEST(SectorPage, MemberCapitalKeepsTheTwoHeaderRowsAndNumbersFromRowTwo) {
  ClientFixture f;
  WriteAll(f.folder);
  f.folder.WriteTable(layout::kCapitalFile.name, TextTable{{"序号", "代码", "名称", "第1日资金"},
                                                           {"日期", " ", " ", "超大单"},
                                                           {"1", "600002", "乙", "1"},
                                                           {"2", "600004", "丁", "2"}});
  Client& c = f.Start();
  c.main.OpenSectors();
  c.sectors.SelectedSectorRow = 2;  // 银行
  c.sectors.ShowMemberCapital();
  const StringGrid& g = c.sectors.SG_3;
  EXPECT_EQ(c.sectors.PGC.TabIndex, 2);
  ASSERT_EQ(g.RowCount(), 3);
  EXPECT_EQ(RowCells(g, 2), (std::vector<std::string>{"1", "600002", "乙", "1"}));
  EXPECT_EQ(g.Cell(0, 0), "银行");

  // A sector without members: the two header rows and one empty row numbered 1.
  f.folder.WriteTable(layout::kStockTypeFileName, {{"代码"}}, 1);
  c.main.LoadCode();
  c.sectors.ShowMemberCapital();
  ASSERT_EQ(g.RowCount(), 3);
  EXPECT_EQ(RowCells(g, 2), (std::vector<std::string>{"1", "", "", ""}));
}

TEST(SectorPage, NoSectorSelectedEmptiesTheMemberTable) {
  for (int row : {0, 1000}) {
    SCOPED_TRACE(row);
    ClientFixture f;
    WriteAll(f.folder);
    Client& c = f.Start();
    c.main.OpenSectors();
    c.sectors.SelectedSectorRow = 2;
    c.sectors.ShowMemberGains();
    c.sectors.PGC.TabIndex = 0;
    c.sectors.SelectedSectorRow = row;
    c.sectors.ShowMemberGains();
    EXPECT_EQ(c.sectors.SG_2.RowCount(), 3);
    EXPECT_EQ(c.sectors.SG_2.ColCount(), 5);
    EXPECT_EQ(Column(c.sectors.SG_2, 1), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(c.sectors.PGC.TabIndex, 0);
  }
}

TEST(SectorPage, MemberTablesAreNotCleanedBeforeSorting) {
  ClientFixture f;
  WriteAll(f.folder);
  TextTable strength = Strength();
  strength[4][3] = "n/a";  // 600003
  f.folder.WriteTable(layout::kStrengthFile.name, strength);
  Client& c = f.Start();
  c.main.OpenSectors();
  c.sectors.SelectedSectorRow = 2;
  c.sectors.ShowMemberGains();
  c.sectors.SG_2SelectCell(3, 1);
  c.sectors.SG_2DblClick();  // stops at "n/a": nothing moves
  EXPECT_EQ(Column(c.sectors.SG_2, 3, 1), (std::vector<std::string>{"1", "9", "n/a"}));
  EXPECT_TRUE(c.sectors.SG_2.SortAscending);
}

}  // namespace
}  // namespace kestrin

#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "SampleData.h"
#include "data/FileLayout.h"
#include "data/NumberText.h"

namespace kestrin {
namespace {

using test::ClientFixture;
using test::Column;
using test::RowCells;

std::string Code(int n) {
  return std::to_string(600000 + n);
}

// Growth rows: number, code, name, coefficient.
TextTable Growth(const std::vector<std::pair<std::string, std::string>>& stocks) {
  TextTable table{{"序号", "代码", "名称", "第1日", "第2日", "第3日"}, {"", "", "", "", "", ""}};
  int n = 1;
  for (const auto& [code, coefficient] : stocks) {
    table.push_back({std::to_string(n++), code, "名" + code, coefficient, "0", "0"});
  }
  return table;
}

// Capital rows: number, code, name, flow.
TextTable Capital(const std::vector<std::pair<std::string, std::string>>& stocks) {
  TextTable table{{"序号", "代码", "名称", "第1日资金"}, {"", "", "", ""}};
  int n = 1;
  for (const auto& [code, flow] : stocks) {
    table.push_back({std::to_string(n++), code, "名" + code, flow});
  }
  return table;
}

TEST(ShortTermPick, RanksTheTopGrowthStocksByCapitalRatio) {
  ClientFixture f;
  // Ten stocks: growth 10 (stock 1) down to 1 (stock 10).
  std::vector<std::pair<std::string, std::string>> growth, capital;
  std::vector<std::string> lines;
  for (int n = 1; n <= 10; ++n) {
    growth.emplace_back(Code(n), std::to_string(11 - n));
    capital.emplace_back(Code(n), std::to_string(n) + ".5");
    lines.push_back(Code(n) + "=3000=x");
  }
  growth.emplace_back(" " + Code(11) + " ", "abc");  // blank-padded code, non-number
  capital.emplace_back(Code(11) + " ", "1.5");
  capital[0].second = "-1.5";     // stock 1 flows out
  lines[1] = Code(2) + "=0=x";    // capital 0
  lines[2] = Code(3) + "=abc=x";  // capital not a number
  lines[3] = Code(4) + "=3000";   // no second "="
  lines.push_back(Code(11) + "=3000=x");
  lines.push_back(Code(5) + "=1=first line of a code is not this one");
  f.folder.WriteTable(layout::kGrowthFile.name, Growth(growth));
  f.folder.WriteTable(layout::kCapitalFile.name, Capital(capital));
  f.folder.Write(layout::kLineListFileName, EncodeLineList(lines));
  Client& c = f.Start();
  c.auto_pick.RunShortPick();

  const StringGrid& result = c.short_pick.SG_1;
  ASSERT_EQ(result.RowCount(), 31);
  ASSERT_EQ(result.ColCount(), 6);
  EXPECT_EQ(RowCells(result, 0), (std::vector<std::string>{"排名", "股票代码", "股票名称",
                                                           "资金流向", "增势系数", "资金流比"}));
  // Ratios: stock n has 10000 x (n + 0.5) / 3000; stock 11 (growth "abc"
  // cleaned to 0) 5.00; stocks 2, 3, 4 get 0.00; stock 1 is negative.
  EXPECT_EQ(RowCells(result, 1),
            (std::vector<std::string>{"1", Code(10), "名" + Code(10), "10.5", "1", "35.00"}));
  EXPECT_EQ(RowCells(result, 5)[1], Code(6));
  EXPECT_EQ(RowCells(result, 6)[5], "18.33");  // stock 5: 5.5 / 3000
  EXPECT_EQ(RowCells(result, 7)[1], " " + Code(11) + " ");
  EXPECT_EQ(RowCells(result, 7)[4], "0");
  EXPECT_EQ(RowCells(result, 7)[5], "5.00");
  // Ranks 8 to 30: ratio 0.00 (stocks 2 to 4 and the empty candidates, in
  // the order the sort leaves them); stock 1's negative ratio ranks below.
  for (int r = 8; r <= 30; ++r) {
    EXPECT_EQ(result.Cell(0, r), std::to_string(r));
    EXPECT_EQ(result.Cell(5, r), "0.00");
    EXPECT_NE(result.Cell(1, r), Code(1));
  }

  // The automatic-picking page shows the same 31 rows, rank, code and name.
  const StringGrid& shown = c.auto_pick.SG_2;
  ASSERT_EQ(shown.RowCount(), 31);
  ASSERT_EQ(shown.ColCount(), 6);
  for (int r = 0; r < 31; ++r) EXPECT_EQ(RowCells(shown, r), RowCells(result, r));
  for (int col : {3, 4, 5}) EXPECT_EQ(shown.ColWidth(col), -1);
  EXPECT_EQ(shown.ColWidth(2), 70);
  EXPECT_TRUE(c.auto_pick.ShortPickButton.enabled);
}

TEST(ShortTermPick, AFlowThatIsNotANumberStopsThePickSilently) {
  ClientFixture f;
  f.folder.WriteTable(layout::kGrowthFile.name, Growth({{Code(1), "5"}, {Code(2), "4"}}));
  f.folder.WriteTable(layout::kCapitalFile.name, Capital({{Code(1), "1"}, {Code(2), "1"}}));
  f.folder.Write(layout::kLineListFileName,
                 EncodeLineList({Code(1) + "=100=a", Code(2) + "=100=b"}));
  Client& c = f.Start();
  c.auto_pick.RunShortPick();
  const std::vector<std::string> before = Column(c.auto_pick.SG_2, 1);
  ASSERT_EQ(before.size(), 31u);

  f.folder.WriteTable(layout::kCapitalFile.name, Capital({{Code(1), "x"}, {Code(2), "1"}}));
  EXPECT_NO_THROW(c.auto_pick.RunShortPick());
  EXPECT_EQ(Column(c.auto_pick.SG_2, 1), before);  // the grid keeps its content
  EXPECT_THROW(c.short_pick.RunPick(), ConversionError);
  EXPECT_FALSE(c.short_pick.Running());
}

TEST(ShortTermPick, FewerCandidatesThanOneHundred) {
  ClientFixture f;
  f.folder.WriteTable(layout::kGrowthFile.name, Growth({{Code(1), "1"}}));
  f.folder.WriteTable(layout::kCapitalFile.name, Capital({{Code(1), "-3"}}));
  f.folder.Write(layout::kLineListFileName, EncodeLineList({Code(1) + "=1000=a"}));
  Client& c = f.Start();
  c.auto_pick.RunShortPick();
  const StringGrid& result = c.auto_pick.SG_2;
  ASSERT_EQ(result.RowCount(), 31);
  // The empty candidates get 0.00 and rank above the negative ratio.
  for (int r = 1; r <= 30; ++r) {
    EXPECT_EQ(result.Cell(5, r), "0.00");
    EXPECT_EQ(result.Cell(1, r), "");
  }
}

TEST(ShortTermPick, TakesTheHundredHighestGrowthStocksOnly) {
  ClientFixture f;
  // Growth falls from stock 1 to stock 101. Stock 100 (the last candidate)
  // and stock 101 (the first that is not one) have the largest flows.
  std::vector<std::pair<std::string, std::string>> growth, capital;
  std::vector<std::string> lines;
  for (int n = 1; n <= 101; ++n) {
    growth.emplace_back(Code(n), std::to_string(500 - n));
    capital.emplace_back(Code(n), n == 100 ? "9999" : n == 101 ? "99999" : "1");
    lines.push_back(Code(n) + "=1000=x");
  }
  f.folder.WriteTable(layout::kGrowthFile.name, Growth(growth));
  f.folder.WriteTable(layout::kCapitalFile.name, Capital(capital));
  f.folder.Write(layout::kLineListFileName, EncodeLineList(lines));
  Client& c = f.Start();
  c.auto_pick.RunShortPick();
  const StringGrid& result = c.auto_pick.SG_2;
  ASSERT_EQ(result.RowCount(), 31);
  EXPECT_EQ(result.Cell(1, 1), Code(100));
  for (int r = 1; r < result.RowCount(); ++r) EXPECT_NE(result.Cell(1, r), Code(101));
}

TEST(MidTermPick, TakesTheHundredSmallestRatiosOnly) {
  ClientFixture f;
  // Five-day totals rise from stock 1 to stock 101; stock 100 (the last
  // candidate) and stock 101 (the first that is not one) grow the most.
  TextTable main_force{{"序号", "代码", "名称", "1", "2", "3", "4", "5"},
                       {"", "", "", "", "", "", "", ""}};
  std::vector<std::pair<std::string, std::string>> growth;
  std::vector<std::string> lines;
  for (int n = 1; n <= 101; ++n) {
    main_force.push_back(
        {std::to_string(n), Code(n), "名", "0", "0", "0", "0", std::to_string(n - 200)});
    lines.push_back(Code(n) + "=10000=x");
    growth.emplace_back(Code(n), n == 100 ? "9999" : n == 101 ? "99999" : "1");
  }
  f.folder.WriteTable(layout::kMainForceFile.name, main_force);
  f.folder.Write(layout::kLineListFileName, EncodeLineList(lines));
  f.folder.WriteTable(layout::kGrowthFile.name, Growth(growth));
  Client& c = f.Start();
  c.auto_pick.RunMidPick();
  const StringGrid& result = c.mid_pick.SG_1;
  ASSERT_EQ(result.RowCount(), 31);
  EXPECT_EQ(result.Cell(1, 1), Code(100));
  for (int r = 1; r < result.RowCount(); ++r) EXPECT_NE(result.Cell(1, r), Code(101));
}

TEST(MidTermPick, RanksTheSmallestFiveDayRatiosByGrowth) {
  ClientFixture f;
  // Main-force rows with a five-day total in column 7 of n - 6 (ascending:
  // stock 1 first).
  TextTable main_force{{"序号", "代码", "名称", "1", "2", "3", "4", "5"},
                       {"", "", "", "", "", "", "", ""}};
  std::vector<std::string> lines;
  for (int n = 1; n <= 6; ++n) {
    main_force.push_back({std::to_string(n), Code(n), " 名" + std::to_string(n) + " ", "0", "0",
                          "0", "0", std::to_string(n - 6)});
    lines.push_back(Code(n) + "=10000=x");
  }
  f.folder.WriteTable(layout::kMainForceFile.name, main_force);
  f.folder.Write(layout::kLineListFileName, EncodeLineList(lines));
  f.folder.WriteTable(layout::kGrowthFile.name,
                      Growth({{Code(2), "3"}, {Code(4), " "}, {Code(5), "9"}, {Code(6), "abc"}}));
  Client& c = f.Start();
  c.auto_pick.RunMidPick();

  const StringGrid& result = c.mid_pick.SG_1;
  ASSERT_EQ(result.RowCount(), 31);
  EXPECT_EQ(RowCells(result, 1), (std::vector<std::string>{"1", Code(5), "名5", "-1.00", "9", ""}));
  EXPECT_EQ(RowCells(result, 2), (std::vector<std::string>{"2", Code(2), "名2", "-4.00", "3", ""}));
  for (int r = 3; r <= 30; ++r) {
    EXPECT_EQ(result.Cell(4, r), "0");
    EXPECT_EQ(result.Cell(5, r), "");
  }
  // The main-force page is left cumulated, converted and in ascending order.
  EXPECT_EQ(Column(c.main_force.SG_1, 1, 2)[0], Code(1));
  EXPECT_EQ(c.main_force.SG_1.Cell(7, 2), "-5.00");
  EXPECT_FALSE(c.main_force.SG_1.SortAscending);
  EXPECT_EQ(RowCells(c.auto_pick.SG_3, 1), RowCells(result, 1));
}

TEST(HotSectorPick, RanksIndustrySectorsByAverageTurnover) {
  ClientFixture f;
  f.folder.WriteTable(layout::kBandFileName, {{"代码"}}, 1);
  f.folder.WriteTable(layout::kStockTypeFileName,
                      {{"代码", "0_甲", "0_乙", "0_丙", "1_甲"},
                       {Code(1), "8", "", "", "8"},
                       {Code(2), "8", "8", "", ""},
                       {Code(3), "8", "", "", ""},
                       {Code(4), "", "8", "", ""}},
                      5);
  f.folder.WriteTable(layout::kIndustryFile.name,
                      TextTable{{"序号", "板块"}, {"", ""}, {"1", "甲"}, {"2", "乙"}, {"3", "丙"}});
  f.folder.WriteTable(layout::kConceptFile.name,
                      TextTable{{"序号", "板块"}, {"", ""}, {"1", "概念"}});
  auto turnover = [](int n, const std::string& rate) {
    return std::vector<std::string>{"1", Code(n), "x", "1", "1", "1", "1", "1", rate};
  };
  f.folder.WriteTable(layout::kTurnoverFile.name,
                      TextTable{{"序号", "代码", "名称", "a", "b", "c", "d", "e", "换手"},
                                turnover(1, "1"),
                                turnover(2, "2"),
                                turnover(3, "4"),
                                turnover(4, "abc")});
  Client& c = f.Start();
  c.main.OpenSectors();
  c.sectors.ShowConceptSectors();  // the user looks at concept sectors
  c.auto_pick.AnalyseHotSectors();

  const StringGrid& g = c.auto_pick.SG_1;
  ASSERT_EQ(g.RowCount(), 4);
  EXPECT_EQ(RowCells(g, 0), (std::vector<std::string>{"排名", "行业名称", "平均换手"}));
  EXPECT_EQ(RowCells(g, 1), (std::vector<std::string>{"1", "甲", "2.33"}));
  EXPECT_EQ(RowCells(g, 2), (std::vector<std::string>{"2", "乙", "1.00"}));  // (2 + 0) / 2
  EXPECT_EQ(RowCells(g, 3), (std::vector<std::string>{"3", "丙", "0.00"}));  // no members
  EXPECT_EQ(c.sectors.Kind, SectorKind::kIndustry);
  EXPECT_EQ(c.sectors.SG_1.Cell(1, 2), "甲");
  EXPECT_EQ(c.sectors.PGC.TabIndex, 1);
  EXPECT_TRUE(c.auto_pick.HotSectorsButton.enabled);

  // A double click re-sorts and renumbers; the order stays.
  c.auto_pick.SG_1DblClick();
  EXPECT_EQ(Column(g, 1, 1), (std::vector<std::string>{"甲", "乙", "丙"}));
}

TEST(HotSectorPick, GivesTheMemberTablesOfTheSectorsOneByOne) {
  // The analysis indexes the turnover file once; the result must be the
  // member tables the sector page builds for each sector on its own.
  ClientFixture f;
  SampleOptions options;
  options.stocks = 300;
  WriteSampleData(f.folder.path().string(), options);
  Client& c = f.Start();
  c.auto_pick.AnalyseHotSectors();
  const StringGrid ranked = c.auto_pick.SG_1;
  ASSERT_EQ(ranked.RowCount(), 31);
  for (int n = 1; n < ranked.RowCount(); ++n) {
    int row = 2;
    while (c.sectors.SG_1.Cell(1, row) != ranked.Cell(1, n)) ++row;
    c.sectors.SelectedSectorRow = row;
    c.sectors.ShowHotMemberTurnover();
    const StringGrid& members = c.sectors.SG_2;
    float sum = 0;
    for (int m = 1; m < members.RowCount(); ++m) {
      sum = AddToTotal(sum, static_cast<float>(NumberOrZero(members.Cell(8, m))));
    }
    const int count = members.RowCount() - 1;
    ASSERT_GT(count, 0);
    EXPECT_EQ(ranked.Cell(2, n), FormatFixed(static_cast<double>(sum) / count, 2));
  }
}

}  // namespace
}  // namespace kestrin

// The picks and the hot-sector analysis run straight on a date's tables, with
// no page: on a market of five stocks worked out by hand, and on the sample,
// where they must give what the pages show.
#include <gtest/gtest.h>

#include "ClientFixture.h"
#include "SampleData.h"
#include "analysis/HotSectors.h"
#include "analysis/Picks.h"
#include "analysis/Tables.h"
#include "data/DataFile.h"
#include "data/FileLayout.h"
#include "data/LineList.h"

namespace kestrin {
namespace analysis {
// How a failing comparison prints the rows.
void PrintTo(const PickRow& row, std::ostream* out) {
  *out << row.rank << "," << row.code << "," << row.name << "," << row.capital_flow << ","
       << row.growth << "," << row.capital_ratio;
}
void PrintTo(const HotSectorRow& row, std::ostream* out) {
  *out << row.rank << "," << row.sector << "," << row.average_turnover;
}
}  // namespace analysis

namespace {

using analysis::HotSectorRow;
using analysis::PickRow;
using test::ClientFixture;
using test::RowCells;

std::string Code(int n) {
  return std::to_string(600000 + n);
}

StringGrid Read(ProgramFolder& files, const layout::TableFile& file) {
  auto table = analysis::ReadTable(files, file);
  EXPECT_TRUE(table) << file.name;
  return table ? *table : StringGrid();
}

StringGrid StockTypes(ProgramFolder& files) {
  StringGrid table;
  EXPECT_EQ(LoadTable(files, layout::kStockTypeFileName, table), ReadResult::kRead);
  return table;
}

// What a page's result table shows, as pick rows.
std::vector<PickRow> Shown(const StringGrid& grid) {
  std::vector<PickRow> rows;
  for (int r = 1; r < grid.RowCount(); ++r) {
    const auto c = RowCells(grid, r);
    rows.push_back({c[0], c[1], c[2], c[3], c[4], c[5]});
  }
  return rows;
}

std::vector<HotSectorRow> ShownSectors(const StringGrid& grid) {
  std::vector<HotSectorRow> rows;
  for (int r = 1; r < grid.RowCount(); ++r) {
    rows.push_back(
        {std::string(grid.Cell(0, r)), std::string(grid.Cell(1, r)), std::string(grid.Cell(2, r))});
  }
  return rows;
}

// The three picks' rows.
struct Picked {
  std::vector<PickRow> short_rows, mid_rows;
  std::vector<HotSectorRow> hot;
};

// Each pick run straight on the folder's tables, with no page.
Picked OnTables(ProgramFolder& files) {
  const StringGrid growth = Read(files, layout::kGrowthFile);
  const auto capitals = CirculatingCapitalList::Load(files);
  EXPECT_TRUE(capitals);
  const CirculatingCapitalList* list = capitals ? &*capitals : nullptr;
  SectorMemberTables members;
  return {
      analysis::ShortPick(growth, Read(files, layout::kCapitalFile), list),
      analysis::MidPick(growth, Read(files, layout::kMainForceFile), list),
      analysis::HotSectors(files, StockTypes(files), Read(files, layout::kIndustryFile), members)};
}

// What the automatic-picking page shows after each pick.
Picked OnPages(ClientFixture& f) {
  Client& c = f.Start();
  c.auto_pick.RunShortPick();
  c.auto_pick.RunMidPick();
  c.auto_pick.AnalyseHotSectors();
  return {Shown(c.auto_pick.SG_2), Shown(c.auto_pick.SG_3), ShownSectors(c.auto_pick.SG_1)};
}

// Five stocks, each with a circulating capital of 3000 (10^4 shares):
//   stock            1      2      3      4      5
//   growth           5      4      3      2      1
//   day's flow     1.5      3     -2      6    0.3   (亿)
//   main force/day   1     -1    0.3      3   -0.6   (five days)
//   industry         甲     甲     乙     (none) (none)
//   换手率%           2      4    1.5      9      9
void WriteFiveStocks(test::TempFolder& folder) {
  const char* growth[] = {"5", "4", "3", "2", "1"};
  const char* flow[] = {"1.5", "3", "-2", "6", "0.3"};
  const char* daily[] = {"1", "-1", "0.3", "3", "-0.6"};
  const char* turnover[] = {"2", "4", "1.5", "9", "9"};
  TextTable growth_table{{"序号", "代码", "名称", "第1日"}, {"", "", "", ""}};
  TextTable capital_table{{"序号", "代码", "名称", "第1日资金"}, {"", "", "", ""}};
  TextTable main_force{{"序号", "代码", "名称", "1", "2", "3", "4", "5"},
                       {"", "", "", "", "", "", "", ""}};
  TextTable turnover_table{{"序号", "代码", "名称", "a", "b", "c", "d", "e", "换手"}};
  std::vector<std::string> lines;
  for (int i = 0; i < 5; ++i) {
    const std::string n = std::to_string(i + 1), code = Code(i + 1), name = "名" + n;
    growth_table.push_back({n, code, name, growth[i]});
    capital_table.push_back({n, code, name, flow[i]});
    main_force.push_back({n, code, name, daily[i], daily[i], daily[i], daily[i], daily[i]});
    turnover_table.push_back({n, code, name, "1", "1", "1", "1", "1", turnover[i]});
    lines.push_back(code + "=3000=x");
  }
  folder.WriteTable(layout::kGrowthFile.name, growth_table);
  folder.WriteTable(layout::kCapitalFile.name, capital_table);
  folder.WriteTable(layout::kMainForceFile.name, main_force);
  folder.WriteTable(layout::kTurnoverFile.name, turnover_table);
  folder.Write(layout::kLineListFileName, EncodeLineList(lines));
  folder.WriteTable(layout::kBandFileName, {{"代码"}}, 1);
  folder.WriteTable(
      layout::kStockTypeFileName,
      {{"代码", "0_甲", "0_乙"}, {Code(1), "8", ""}, {Code(2), "8", ""}, {Code(3), "", "8"}}, 3);
  folder.WriteTable(layout::kIndustryFile.name,
                    TextTable{{"序号", "板块"}, {"", ""}, {"1", "乙"}, {"2", "甲"}});
}

// A row past the five stocks: ranked, the rest as the pick leaves it.
PickRow Empty(int rank, std::string growth, std::string ratio) {
  return {std::to_string(rank), "", "", "", std::move(growth), std::move(ratio)};
}

TEST(AnalysisPicks, RunOnTheTablesOfFiveStocksWorkedOutByHand) {
  ClientFixture f;
  WriteFiveStocks(f.folder);

  // Short: the five by 10000 x flow / 3000, descending; the 95 empty
  // candidates (ratio 0.00) come before stock 3's negative ratio, which
  // falls past the 30th row.
  std::vector<PickRow> short_rows = {
      {"1", Code(4), "名4", "6", "2", "20.00"},
      {"2", Code(2), "名2", "3", "4", "10.00"},
      {"3", Code(1), "名1", "1.5", "5", "5.00"},
      {"4", Code(5), "名5", "0.3", "1", "1.00"},
  };
  for (int r = 5; r <= 30; ++r) short_rows.push_back(Empty(r, "", "0.00"));
  // Mid: the five-day ratios (10000 x 5 x daily / 3000) of all five stocks
  // are among the 100 smallest; ranked by growth, the empty candidates'
  // growth cleaned to 0.
  std::vector<PickRow> mid_rows = {
      {"1", Code(1), "名1", "16.67", "5", ""},  {"2", Code(2), "名2", "-16.67", "4", ""},
      {"3", Code(3), "名3", "5.00", "3", ""},   {"4", Code(4), "名4", "50.00", "2", ""},
      {"5", Code(5), "名5", "-10.00", "1", ""},
  };
  for (int r = 6; r <= 30; ++r) mid_rows.push_back(Empty(r, "0", ""));
  // Hot sectors: 甲 (2 + 4) / 2, 乙 1.5 / 1.
  const std::vector<HotSectorRow> hot = {{"1", "甲", "3.00"}, {"2", "乙", "1.50"}};

  // On the tables, then as the pages show them.
  for (const Picked& picked : {OnTables(f.context().files), OnPages(f)}) {
    EXPECT_EQ(picked.short_rows, short_rows);
    EXPECT_EQ(picked.mid_rows, mid_rows);
    EXPECT_EQ(picked.hot, hot);
  }
}

TEST(AnalysisPicks, GiveWhatThePagesShowOnTheSample) {
  ClientFixture f;
  SampleOptions options;
  options.stocks = 400;
  WriteSampleData(f.folder.path().string(), options);
  const Picked tables = OnTables(f.context().files);
  ASSERT_EQ(tables.short_rows.size(), 30u);
  ASSERT_FALSE(tables.short_rows.front().code.empty());
  ASSERT_FALSE(tables.hot.empty());
  const Picked pages = OnPages(f);
  EXPECT_EQ(pages.short_rows, tables.short_rows);
  EXPECT_EQ(pages.mid_rows, tables.mid_rows);
  EXPECT_EQ(pages.hot, tables.hot);
}

}  // namespace
}  // namespace kestrin

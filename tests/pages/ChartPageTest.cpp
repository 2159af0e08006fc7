#include <gtest/gtest.h>

#include <cmath>

#include "ClientFixture.h"
#include "data/NumberText.h"
#include "pages/ChartModel.h"
#include "pages/StockSeries.h"

namespace kestrin {
namespace {

using test::ClientFixture;

TEST(ChartModel, ScalesAreRoundAndHoldTheirValues) {
  const struct {
    double lo, hi;
    bool zero;
    double low, high, step;
    int decimals;
  } cases[] = {
      {0.3, 7.3, true, 0, 8, 2, 0},
      {-3.2, 5, true, -4, 6, 2, 0},
      {2.5, 2.5, false, 1, 4, 0.5, 1},  // one value: a scale around it
      {0, 0, true, -0.6, 0.6, 0.2, 1},
      {-0.0123, 0.0456, true, -0.02, 0.06, 0.02, 2},
      {1200, 98000, true, 0, 100000, 20000, 0},
      {NAN, NAN, true, 0, 1, 0.2, 1},  // nothing to show
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
    const AxisScale scale = RoundScale(c.lo, c.hi, c.zero);
    EXPECT_NEAR(scale.low, c.low, 1e-9);
    EXPECT_NEAR(scale.high, c.high, 1e-9);
    EXPECT_NEAR(scale.step, c.step, 1e-12);
    EXPECT_EQ(scale.Decimals(), c.decimals);
    if (std::isfinite(c.lo)) {
      EXPECT_LE(scale.low, c.lo);
      EXPECT_GE(scale.high, c.hi);
    }
    EXPECT_LE(scale.Ticks().size(), 7u);
    EXPECT_NEAR(scale.Ticks().back(), scale.high, 1e-9);
  }
  EXPECT_EQ(ChartNumber(-0.001, 2), "0.00");
  EXPECT_EQ(ChartNumber(-1.5, 1), "-1.5");
  EXPECT_EQ(ChartNumber(NAN, 2), "-");
  // As the tables write numbers: the same text as theirs.
  for (const double value : {0.125, -2.5, 1234.5678, 0.0049999}) {
    EXPECT_EQ(ChartNumber(value, 2), FormatFixed(value, 2)) << value;
  }
}

StockSeries::Day Day(std::array<double, StockSeries::kValues> values) {
  StockSeries::Day day;
  day.values = values;
  return day;
}

TEST(ChartModel, StacksTheDaysAndTotalsThemSkippingMissingDays) {
  StockSeries series;
  series.days = {Day({1, -2, 3, NAN, 0.5, NAN}), Day({NAN, NAN, NAN, NAN, NAN, 1}),
                 Day({-1, -1, 4, 0, -0.25, -2})};
  const ChartModel model = ChartModel::From(series);
  ASSERT_EQ(model.days, 3);
  EXPECT_EQ(model.capital_up, (std::vector<double>{4, 0, 4}));
  EXPECT_EQ(model.capital_down, (std::vector<double>{-2, 0, -2}));
  EXPECT_EQ(model.capital_total[0], 2);
  EXPECT_TRUE(std::isnan(model.capital_total[1]));  // a day without values has no point
  EXPECT_EQ(model.capital_total[2], 4);
  EXPECT_EQ(model.main_force_total[0], 0.5);
  EXPECT_TRUE(std::isnan(model.main_force_total[1]));
  EXPECT_EQ(model.main_force_total[2], 0.25);
  // Added as the tables add running totals, each sum a 32-bit float: 2^24
  // and 1 make 2^24 again, where a double would make 2^24 + 1.
  series.days = {Day({0, 0, 0, 0, 16777216, 0}), Day({0, 0, 0, 0, 1, 0})};
  EXPECT_EQ(ChartModel::From(series).main_force_total[1], 16777216.0);
  series.days = {Day({0, 0, 0, 0, 0.1, 0}), Day({0, 0, 0, 0, 0.2, 0})};
  EXPECT_EQ(ChartModel::From(series).main_force_total[1], AddToTotal(AddToTotal(0, 0.1), 0.2));
  EXPECT_LE(model.capital_bars.low, -2);
  EXPECT_GE(model.capital_bars.high, 4);
  EXPECT_LE(model.growth_scale.low, -2);
  // Days split the width; the oldest is at the left.
  for (int day = 0; day < 3; ++day) {
    EXPECT_EQ(model.DayAt(model.CentreOf(day, 100, 300), 100, 300), day);
  }
  EXPECT_EQ(model.DayAt(99, 100, 300), -1);
  EXPECT_EQ(model.DayAt(400, 100, 300), -1);
  EXPECT_EQ(model.DayAt(399.9, 100, 300), 2);
}

// Capital for three days, main force for two (with day names), no growth
// file; 600001 only in the capital file.
void WriteSeriesFiles(const test::TempFolder& folder) {
  folder.WriteTable("xqmband.bin",
                    {{"代码", "名称"}, {"600000", "浦发银行"}, {"600001", "邯郸钢铁"}}, 2,
                    StorageVariant::kReversedCells);
  folder.WriteTable(
      "xqmstockdata_5.bin",
      {{"序号", "代码", "名称"},
       {"", "", ""},
       {"1", "600000", "浦发", "1", "2", "3", "4", "5", "6", "7", "8", "-1", "x", " ", "-4"},
       {"2", "600001", "邯钢", "9"}},
      15);
  folder.WriteTable("xqmstockdata_6.bin", {{"序号", "代码", "名称", "第1日", "第2日"},
                                           {"", "", "", "T-0", "T,1"},
                                           {"1", "600000", "浦发", "0.5", "-0.25"}});
  folder.WriteTable(
      "xqmstockdata_1.bin",
      test::StockTable({"序号", "代码", "名称", "5日", "10日", "20日", "30日", "40日", "60日"},
                       {{"1", "600000", "浦发", "1.5", "2", "3", "4", "5", "-6"}}));
}

TEST(StockSeries, ReadsEachFilesDaysOldestFirst) {
  test::TempFolder folder;
  WriteSeriesFiles(folder);
  StringGrid codes;
  LoadTable(folder.files(), "xqmband.bin", codes, StorageVariant::kReversedCells);
  const StockSeries s = ReadStockSeries(folder.files(), "600000", codes);
  EXPECT_TRUE(s.found);
  EXPECT_EQ(s.name, "浦发银行");
  ASSERT_EQ(s.days.size(), 3u);
  EXPECT_EQ(s.days[0].name, "T-2");  // no name in the files: by its number
  EXPECT_EQ(s.days[1].name, "T,1");
  EXPECT_EQ(s.days[2].name, "T-0");
  EXPECT_EQ(s.days[2].texts, (std::array<std::string, 6>{"1", "2", "3", "4", "0.5", ""}));
  EXPECT_EQ(s.days[0].texts, (std::array<std::string, 6>{"-1", "x", "", "-4", "", ""}));
  EXPECT_TRUE(std::isnan(s.days[0].values[1]));
  EXPECT_EQ(s.days[0].values[3], -4);
  EXPECT_EQ(s.gains, (std::array<std::string, 6>{"1.5", "2", "3", "4", "5", "-6"}));
  EXPECT_EQ(s.notice, "缺少增势系数数据 xqmstockdata_9.bin。");
  EXPECT_EQ(StockSeriesCsv(s), std::string(reinterpret_cast<const char*>(
                                   u8"交易日,超大单,大单,中单,小单,主力资金,增势系数\n")) +
                                   "T-2,-1,x,,-4,,\n\"T,1\",5,6,7,8,-0.25,\nT-0,1,2,3,4,0.5,\n");

  const StockSeries other = ReadStockSeries(folder.files(), "600001", codes);
  ASSERT_EQ(other.days.size(), 3u);  // the file's days, empty where the row ends
  EXPECT_EQ(other.days[2].texts[0], "9");
  EXPECT_EQ(other.days[1].texts[0], "");
  const StockSeries none = ReadStockSeries(folder.files(), "688888", codes);
  EXPECT_FALSE(none.found);
  EXPECT_TRUE(none.days.empty());

  // Tables without day columns: the stock is there, with no days to draw.
  folder.WriteTable("xqmstockdata_5.bin", {{"序号", "代码", "名称"}, {}, {"1", "600000", "浦发"}},
                    3);
  folder.WriteTable("xqmstockdata_6.bin", {{"序号", "代码", "名称"}, {}, {"1", "600000", "浦发"}},
                    3);
  const StockSeries bare = ReadStockSeries(folder.files(), "600000", codes);
  EXPECT_TRUE(bare.found);
  EXPECT_TRUE(bare.days.empty());
  const ChartModel model = ChartModel::From(bare);
  EXPECT_EQ(model.days, 0);
  EXPECT_EQ(model.DayAt(10, 0, 100), -1);
}

TEST(ChartPage, OpensFromAGridRowStepsAndGoesBack) {
  ClientFixture f;
  WriteSeriesFiles(f.folder);
  f.folder.WriteTable("xqmstockdata_1.bin", test::StockTable({"序号", "代码", "名称", "5日"},
                                                             {{"1", "600000", "浦发", "1"},
                                                              {"2", "", "", ""},
                                                              {"3", "600001", "邯钢", "2"}}));
  Client& c = f.Start();
  const std::string strength_before = c.strength.SG_1.Cell(3, 1).data();
  c.main.OpenChart(c.strength.SG_1, 2);  // no stock in that row
  EXPECT_EQ(c.main.FrontPage(), &c.strength);
  c.main.OpenChart(c.strength.SG_1, 1);
  ASSERT_EQ(c.main.FrontPage(), &c.chart);
  EXPECT_EQ(c.chart.Series.code, "600000");
  EXPECT_EQ(c.chart.Cursor, 2);  // the newest day
  EXPECT_EQ(c.chart.Title(), "600000 浦发银行  5日 1%  10日 -  20日 -  30日 -  40日 -  60日 -");
  EXPECT_EQ(c.chart.Readout(),
            "T-0  超大单 1  大单 2  中单 3  小单 4  资金累计 31.0000  主力 0.5  主力累计 0.250  "
            "增势系数 -");
  c.chart.StepDay(1);
  EXPECT_EQ(c.chart.Cursor, 2);
  c.chart.StepDay(-1);
  c.chart.StepDay(-1);
  c.chart.StepDay(-1);
  EXPECT_EQ(c.chart.Cursor, 0);
  // PageDown passes over the row without a stock; the cursor keeps its day.
  EXPECT_TRUE(c.chart.StepStock(1));
  EXPECT_EQ(c.chart.Series.code, "600001");
  EXPECT_EQ(c.chart.Cursor, 0);
  EXPECT_FALSE(c.chart.StepStock(1));
  EXPECT_TRUE(c.chart.StepStock(-1));
  EXPECT_EQ(c.chart.Series.code, "600000");
  c.chart.SetCursor(7);
  EXPECT_EQ(c.chart.Cursor, -1);
  EXPECT_EQ(c.chart.Readout(), "");
  c.chart.btnBackClick();
  EXPECT_EQ(c.main.FrontPage(), &c.strength);
  EXPECT_EQ(c.strength.SG_1.Cell(3, 1), strength_before);
}

}  // namespace
}  // namespace kestrin

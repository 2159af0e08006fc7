#include <gtest/gtest.h>

#include <cmath>

#include "ClientFixture.h"
#include "analysis/StockSeries.h"
#include "data/FileLayout.h"
#include "data/NumberText.h"
#include "pages/ChartModel.h"
#include "pages/ChartPage.h"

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
  const std::pair<double, const char*> volumes[] = {
      {0, "0"},           {9999, "9999"},      {10000, "1万"}, {25000, "2.5万"},
      {4000000, "400万"}, {123456, "12.35万"}, {1e8, "1亿"},   {250000000, "2.5亿"}};
  for (const auto& [hands, text] : volumes) EXPECT_EQ(VolumeNumber(hands), text) << hands;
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
  folder.WriteTable(layout::kBandFileName,
                    {{"代码", "名称"}, {"600000", "浦发银行"}, {"600001", "邯郸钢铁"}}, 2);
  folder.WriteTable(
      layout::kCapitalFile.name,
      {{"序号", "代码", "名称"},
       {"", "", ""},
       {"1", "600000", "浦发", "1", "2", "3", "4", "5", "6", "7", "8", "-1", "x", " ", "-4"},
       {"2", "600001", "邯钢", "9"}},
      15);
  folder.WriteTable(layout::kMainForceFile.name, {{"序号", "代码", "名称", "第1日", "第2日"},
                                                  {"", "", "", "T-0", "T,1"},
                                                  {"1", "600000", "浦发", "0.5", "-0.25"}});
  folder.WriteTable(
      layout::kStrengthFile.name,
      test::StockTable({"序号", "代码", "名称", "5日", "10日", "20日", "30日", "40日", "60日"},
                       {{"1", "600000", "浦发", "1.5", "2", "3", "4", "5", "-6"}}));
}

TEST(StockSeries, ReadsEachFilesDaysOldestFirst) {
  test::TempFolder folder;
  WriteSeriesFiles(folder);
  StringGrid codes;
  LoadTable(folder.files(), layout::kBandFileName, codes);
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
  // Without a price file the price columns are empty, and nothing is said.
  EXPECT_EQ(StockSeriesCsv(s),
            std::string(reinterpret_cast<const char*>(
                u8"交易日,超大单,大单,中单,小单,主力资金,增势系数,开盘,最高,最低,收盘,成交量(手),"
                u8"涨幅%\n")) +
                "T-2,-1,x,,-4,,,,,,,,\n\"T,1\",5,6,7,8,-0.25,,,,,,,\nT-0,1,2,3,4,0.5,,,,,,,\n");
  EXPECT_FALSE(s.days[2].HasPrices());

  const StockSeries other = ReadStockSeries(folder.files(), "600001", codes);
  ASSERT_EQ(other.days.size(), 3u);  // the file's days, empty where the row ends
  EXPECT_EQ(other.days[2].texts[0], "9");
  EXPECT_EQ(other.days[1].texts[0], "");
  const StockSeries none = ReadStockSeries(folder.files(), "688888", codes);
  EXPECT_FALSE(none.found);
  EXPECT_TRUE(none.days.empty());

  // Tables without day columns: the stock is there, with no days to draw.
  folder.WriteTable(layout::kCapitalFile.name,
                    {{"序号", "代码", "名称"}, {}, {"1", "600000", "浦发"}}, 3);
  folder.WriteTable(layout::kMainForceFile.name,
                    {{"序号", "代码", "名称"}, {}, {"1", "600000", "浦发"}}, 3);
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
  f.folder.WriteTable(layout::kStrengthFile.name, test::StockTable({"序号", "代码", "名称", "5日"},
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
  c.chart.GoBack();
  EXPECT_EQ(c.main.FrontPage(), &c.strength);
  EXPECT_EQ(c.strength.SG_1.Cell(3, 1), strength_before);
}

TEST(StockSeries, ADaysPricesAreTakenOnlyWhenTheyMakeASoundDay) {
  const struct {
    std::array<std::string, 5> texts;  // open, high, low, close, volume
    bool sound;
  } cases[] = {
      {{"10.00", "11.00", "9.50", "10.50", "1200"}, true},
      {{"10", "10", "10", "10", "0"}, true},     // a day without a trade's move
      {{"10", "11", "9.5", "", ""}, false},      // a short row
      {{"10", "abc", "9.5", "10", "5"}, false},  // text
      {{"10", "9", "9.5", "9.5", "5"}, false},   // the high below the low
      {{"0", "1", "0", "0.5", "5"}, false},      // a zero price
      {{"-1", "1", "-2", "0.5", "5"}, false},    // a negative one
      {{"12", "11", "9", "10", "5"}, false},     // the open above the high
      {{"10", "11", "9", "8", "5"}, false},      // the close below the low
      {{"10", "11", "9", "10", "-5"}, false},    // a negative volume
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.texts[0] + " " + c.texts[1] + " " + c.texts[2] + " " + c.texts[3]);
    const auto prices = SoundPrices(c.texts);
    for (double price : prices) EXPECT_EQ(std::isnan(price), !c.sound);
  }
  EXPECT_EQ(SoundPrices({"10.00", "11.00", "9.50", "10.50", "1200"}),
            (std::array<double, 5>{10, 11, 9.5, 10.5, 1200}));
}

TEST(StockSeries, ReadsThePriceFileAndPrintsItsColumns) {
  test::TempFolder folder;
  WriteSeriesFiles(folder);
  const layout::TableFile& file = layout::kPriceFile;
  const std::vector<std::string> labels = {"12-15", "12-14", "12-13"};
  auto rows = layout::HeaderRows(file, labels, "2026-12-15");
  std::vector<std::string> row(static_cast<size_t>(file.Columns(3)));
  row[0] = "1";
  row[1] = "600000";
  row[2] = "浦发";
  // Forward-adjusted prices, each day's return as the exchange reckons it
  // (12-15 an ex-rights day: its 8% is not 10.8 against 10).
  const std::array<std::array<const char*, 6>, 3> days = {{
      {"10.5", "11", "10.2", "10.8", "1500", "8.00"},  // 12-15
      {"10", "10.1", "10.2", "10", "900", "0.00"},     // 12-14: the high below the low
      {"9.8", "10.1", "9.7", "10", "1000", "-1.96"},   // 12-13
  }};
  for (int d = 0; d < 3; ++d) {
    for (int k = 0; k < 6; ++k) row[static_cast<size_t>(file.Column(k, d))] = days[d][k];
  }
  rows.push_back(row);
  folder.WriteTable(std::string(file.name), rows, file.Columns(3));
  StringGrid codes;
  LoadTable(folder.files(), layout::kBandFileName, codes);
  const StockSeries s = ReadStockSeries(folder.files(), "600000", codes);
  ASSERT_EQ(s.days.size(), 3u);
  EXPECT_EQ(s.days[2].prices[layout::kPriceClose], 10.8);
  EXPECT_FALSE(s.days[1].HasPrices());  // drawn as a gap
  EXPECT_EQ(s.days[1].price_texts[layout::kHigh], "10.1");
  EXPECT_EQ(s.days[0].prices[layout::kVolume], 1000);
  EXPECT_EQ(s.days[0].name, "12-13");  // the price file names the day the others do not
  const std::string csv = StockSeriesCsv(s);
  EXPECT_NE(csv.find("12-13,-1,x,,-4,,,9.8,10.1,9.7,10,1000,-1.96\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find(",10,10.1,10.2,10,900,\n"), std::string::npos) << csv;  // unsound: no return
  const ChartModel model = ChartModel::From(s);
  EXPECT_TRUE(model.has_prices);
  EXPECT_EQ(model.ChangePercent(2), 8);  // the file's, though the day before is unsound
  EXPECT_TRUE(std::isnan(model.ChangePercent(1)));
  EXPECT_TRUE(std::isnan(model.candles[1][ChartModel::kCandleClose]));
  EXPECT_LE(model.price_scale.low, 9.7);
  EXPECT_GE(model.price_scale.high, 11);

  // A price file of five values a day, as earlier services wrote it: the
  // same prices, and no return (never two closes divided).
  {
    const layout::TableFile& old = layout::kFiveValuePriceFile;
    auto old_rows = layout::HeaderRows(old, labels, "2026-12-15");
    std::vector<std::string> old_row(static_cast<size_t>(old.Columns(3)));
    old_row[1] = "600000";
    for (int d = 0; d < 3; ++d) {
      for (int k = 0; k < 5; ++k) old_row[static_cast<size_t>(old.Column(k, d))] = days[d][k];
    }
    old_rows.push_back(old_row);
    folder.WriteTable(std::string(old.name), old_rows, old.Columns(3));
    const StockSeries earlier = ReadStockSeries(folder.files(), "600000", codes);
    ASSERT_EQ(earlier.days.size(), 3u);
    EXPECT_EQ(earlier.days[2].prices[layout::kPriceClose], 10.8);
    EXPECT_EQ(earlier.days[0].price_texts[layout::kVolume], "1000");
    EXPECT_EQ(earlier.days[2].change_text, "");
    EXPECT_TRUE(std::isnan(ChartModel::From(earlier).ChangePercent(2)));
  }

  // A damaged price file is said; the other files' days stay.
  WriteBytes((folder.path() / std::string(file.name)).string(), "damaged");
  const StockSeries damaged = ReadStockSeries(folder.files(), "600000", codes);
  EXPECT_NE(damaged.notice.find("xqmstockdata_12.bin"), std::string::npos);
  EXPECT_EQ(damaged.days.size(), 3u);
  EXPECT_FALSE(ChartModel::From(damaged).has_prices);
}

TEST(ChartModel, MovingAveragesSkipMissingDaysAndStartWhenTheyHaveEnough) {
  const double x = NAN;
  const std::vector<double> closes = {1, 2, x, 3, 4, 5, x, 9};
  const std::vector<double> ma3 = MovingAverage(closes, 3);
  const std::vector<double> expected = {x, x, x, 2, 3, 4, x, 6};
  ASSERT_EQ(ma3.size(), expected.size());
  for (size_t k = 0; k < ma3.size(); ++k) {
    SCOPED_TRACE(k);
    if (std::isnan(expected[k])) {
      EXPECT_TRUE(std::isnan(ma3[k]));
    } else {
      EXPECT_DOUBLE_EQ(ma3[k], expected[k]);
    }
  }
  EXPECT_TRUE(std::isnan(MovingAverage({1, 2, 3, 4}, 5).back()));
}

// A chart of `days` days with a price each day.
void OpenDays(ChartPage& page, int days) {
  StockSeries series;
  for (int d = 0; d < days; ++d) {
    StockSeries::Day day;
    day.values.fill(NAN);
    day.prices = {10.0 + d, 11.0 + d, 9.0 + d, 10.5 + d, 100};
    day.change = 1.46;
    day.name = "D" + std::to_string(d);
    series.days.push_back(day);
  }
  page.Series = series;
  page.Model = ChartModel::From(series);
  page.Cursor = days - 1;
}

std::string View(const ChartPage& page) {
  return std::to_string(page.Model.first) + "+" + std::to_string(page.Model.shown);
}

TEST(ChartPage, ZoomKeepsTheCursorsDayInPlaceWithinItsBounds) {
  test::TempFolder folder;
  StringGrid codes;
  ChartPage page(folder.files(), [&]() -> const StringGrid& { return codes; });
  OpenDays(page, 60);
  EXPECT_EQ(View(page), "0+60");  // all days at first, as before zooming existed
  // From the newest day: it stays the last on screen.
  const char* const closer[] = {"20+40", "34+26", "43+17", "49+11", "50+10", "50+10"};
  for (const char* view : closer) {
    page.Zoom(1);
    EXPECT_EQ(View(page), view);
  }
  const char* const wider[] = {"44+16", "35+25", "22+38", "2+58", "0+60", "0+60"};
  for (const char* view : wider) {
    page.Zoom(-1);
    EXPECT_EQ(View(page), view);
  }
  // A cursor in the middle keeps its place on screen within a day's width.
  page.SetCursor(30);
  for (int step : {1, 1, 1, -1, -1}) {
    const double before = page.Model.CentreOf(30, 0, 1000);
    page.Zoom(step);
    EXPECT_NEAR(page.Model.CentreOf(30, 0, 1000), before, 1000.0 / page.Model.shown);
  }
  // Fewer days than the fewest zoom shows them all.
  OpenDays(page, 6);
  page.Zoom(1);
  EXPECT_EQ(View(page), "0+6");
}

TEST(ChartPage, HomeEndAndTheArrowsBringTheCursorsDayOnScreen) {
  test::TempFolder folder;
  StringGrid codes;
  ChartPage page(folder.files(), [&]() -> const StringGrid& { return codes; });
  OpenDays(page, 60);
  page.Zoom(1);
  page.Zoom(1);  // 34+26, the cursor on the newest day
  const int views = page.Views;
  page.FirstDay();
  EXPECT_EQ(page.Cursor, 0);
  EXPECT_EQ(View(page), "0+26");
  EXPECT_GT(page.Views, views);  // drawn again
  page.StepDay(-1);
  EXPECT_EQ(page.Cursor, 0);
  for (int k = 0; k < 26; ++k) page.StepDay(1);
  EXPECT_EQ(page.Cursor, 26);
  EXPECT_EQ(View(page), "1+26");  // one day on: the screen follows by one
  page.LastDay();
  EXPECT_EQ(page.Cursor, 59);
  EXPECT_EQ(View(page), "34+26");
  // The mouse picks among the days on screen.
  EXPECT_EQ(page.Model.DayAt(0, 0, 260), 34);
  EXPECT_EQ(page.Model.DayAt(259, 0, 260), 59);
  EXPECT_NE(page.Readout().find("开 69.00  高 70.00  低 68.00  收 69.50  涨幅 1.46%  量 100"),
            std::string::npos)
      << page.Readout();
}

}  // namespace
}  // namespace kestrin

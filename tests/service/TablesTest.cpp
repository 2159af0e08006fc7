// The service's definitions on small markets worked out by hand: every
// value below was computed on paper from the bars and flows given.
#include "service/Tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "MarketDate.h"
#include "data/FileLayout.h"
#include "data/NumberText.h"

namespace kestrin::service {
namespace {

// A bar on date k moving from `preclose` to `close`, opening at `open` (at
// the preclose when negative), with the range of the two and some volume.
Bar MakeBar(int k, double preclose, double close, double volume = 1000, double open = -1) {
  Bar bar;
  bar.date = Date(k);
  bar.preclose = preclose;
  bar.open = open < 0 ? preclose : open;
  bar.close = close;
  bar.high = std::max(bar.open, close);
  bar.low = std::min(bar.open, close);
  bar.volume = volume;
  bar.amount = volume * close;
  bar.float_shares = 1e6;
  return bar;
}

// A stock trading on dates first..last with the returns given for its last
// bars (the others even), each bar's preclose the close before it.
StockHistory Stock(const std::string& code, int first, int last,
                   const std::vector<double>& last_returns = {}) {
  StockHistory stock;
  stock.code = code;
  stock.name = "股" + code.substr(4);
  double price = 10;
  const int count = last - first + 1;
  for (int k = first; k <= last; ++k) {
    const int from_end = last - k;  // 0 for the last bar
    const int index = static_cast<int>(last_returns.size()) - 1 - from_end;
    const double r = index >= 0 ? last_returns[static_cast<size_t>(index)] : 0.0;
    stock.bars.push_back(MakeBar(k, price, price * (1 + r)));
    price *= 1 + r;
  }
  (void)count;
  return stock;
}

// A market whose date D is market date `last`, with the 60 (or fewer)
// market dates up to it.
Market MarketUpTo(int last, std::vector<StockHistory> stocks, std::vector<Sector> sectors = {}) {
  Market market;
  market.date = Date(last);
  for (int k = last; k >= 0 && market.dates.size() < 60; --k) market.dates.push_back(Date(k));
  market.stocks = std::move(stocks);
  market.sectors = std::move(sectors);
  return market;
}

DataFolder Build(const Market& market) {
  return BuildDataFolder(
      market, [](std::string_view name) { return "AB" + std::string(name.substr(0, 0)); });
}

// A table of the folder, copied.
Rows Table(const DataFolder& folder, const layout::TableFile& file) {
  for (const auto& [name, rows] : folder.tables) {
    if (name == file.name) return rows;
  }
  ADD_FAILURE() << "no " << file.name;
  return {};
}

// The row of a code in a stock table.
const std::vector<std::string>& RowOf(const Rows& rows, const std::string& code) {
  for (const auto& row : rows) {
    if (row.size() > 1 && row[1] == code) return row;
  }
  static const std::vector<std::string> kNone;
  ADD_FAILURE() << "no row for " << code;
  return kNone;
}

std::string Cell(const Rows& rows, const std::string& code, const layout::TableFile& file, int k,
                 int day = 0) {
  const auto& row = RowOf(rows, code);
  const size_t col = static_cast<size_t>(file.Column(k, day));
  return col < row.size() ? row[col] : "<none>";
}

TEST(ServiceTables, StrengthGainsAndTheReboundChance) {
  // 60 bars: 50 even, 5 falling 10% each, then 5 rising 10% each. A stock
  // listed for 59 bars has no 60-bar values.
  std::vector<double> returns(5, -0.10);
  returns.insert(returns.end(), 5, 0.10);
  const Market market =
      MarketUpTo(59, {Stock("600001", 0, 59, returns), Stock("600002", 1, 59, returns),
                      Stock("600003", 0, 59, {-0.1, 0, -0.1, 0.1})});
  const Rows rows = Table(Build(market), layout::kStrengthFile);
  const auto& f = layout::kStrengthFile;
  // 1.1^5 - 1 = 61.051%; with the falls (0.99^5 - 1) = -4.90099501%.
  EXPECT_EQ(Cell(rows, "600001", f, layout::kGain5), "61.05");
  EXPECT_EQ(Cell(rows, "600001", f, layout::kGain10), "-4.90");
  EXPECT_EQ(Cell(rows, "600001", f, layout::kGain60), "-4.90");
  // Five down bars; only the last of them is followed by a rise: 1/5.
  EXPECT_EQ(Cell(rows, "600001", f, layout::kRebound), "20.00");
  // 600003: two down bars, the first followed by an even one (no rebound),
  // the second by a rise: 1/2.
  EXPECT_EQ(Cell(rows, "600003", f, layout::kRebound), "50.00");
  EXPECT_EQ(Cell(rows, "600002", f, layout::kGain40), "-4.90");
  EXPECT_EQ(Cell(rows, "600002", f, layout::kGain60), "");
  EXPECT_EQ(Cell(rows, "600002", f, layout::kRebound), "");
  // One header row; rows by code, numbered from 1, with the names.
  EXPECT_EQ(rows[0],
            (std::vector<std::string>{"序号", "代码", "名称", "5日涨幅%", "10日涨幅%", "20日涨幅%",
                                      "30日涨幅%", "40日涨幅%", "60日涨幅%", "反弹概率%"}));
  EXPECT_EQ(rows[1][0], "1");
  EXPECT_EQ(rows[2][0], "2");
  EXPECT_EQ(rows[2][2], "股02");
}

TEST(ServiceTables, AnExRightsDayCountsFromItsReferencePrice) {
  // The close before is 15; the ex-rights reference is 10 and the stock
  // closes at 11: a rise of 10%, not a fall.
  StockHistory stock = Stock("000001", 0, 9);
  stock.bars[8].close = 15;
  stock.bars[9] = MakeBar(9, 10, 11);
  stock.bars[8].preclose = 15;  // even that day
  const Rows rows = Table(Build(MarketUpTo(9, {stock})), layout::kStrengthFile);
  EXPECT_EQ(Cell(rows, "000001", layout::kStrengthFile, layout::kGain5), "10.00");
}

TEST(ServiceTables, TrendStreaksAndTheMonth) {
  // The last 20 bars: 8 up (+5%), 3 down (-2%), the rest even; the last
  // three up, the last two closing above their open.
  std::vector<double> returns = {0.05, 0.05, 0.05, 0.05, 0.05, -0.02, -0.02, -0.02, 0,    0,
                                 0,    0,    0,    0,    0,    0,     0,     0.05,  0.05, 0.05};
  StockHistory a = Stock("600001", 0, 24, returns);
  a.bars[22].open = a.bars[22].close + 0.01;  // the third-last closes below its open
  a.bars[22].high = a.bars[22].open;
  StockHistory b = Stock("600002", 0, 24, std::vector<double>(20, 0.0));  // 20-bar gain 0
  StockHistory c = Stock("600003", 10, 24, {-0.02});                      // 15 bars: no month
  const Market market = MarketUpTo(24, {a, b, c});
  const Rows rows = Table(Build(market), layout::kTrendFile);
  const auto& f = layout::kTrendFile;
  EXPECT_EQ(Cell(rows, "600001", f, layout::kUpStreak), "3");
  EXPECT_EQ(Cell(rows, "600001", f, layout::kRiseStreak), "2");
  EXPECT_EQ(Cell(rows, "600003", f, layout::kUpStreak), "-1");
  EXPECT_EQ(Cell(rows, "600003", f, layout::kRiseStreak), "-1");
  EXPECT_EQ(Cell(rows, "600002", f, layout::kUpStreak), "0");
  // 8 up of the 20 bars, in %.
  EXPECT_EQ(Cell(rows, "600001", f, layout::kUpShare), "40.00");
  // Highs over preclose: 8 bars at +5%, the rest at their open (0%), the
  // third-last 0.01 above a close of ... over 20 bars.
  const double a_price = 10 * std::pow(1.05, 5) * std::pow(0.98, 3) * std::pow(1.05, 2);
  const double top = (8 * 5.0 + (a_price + 0.01) / a_price * 100 - 100) / 20;
  EXPECT_EQ(Cell(rows, "600001", f, layout::kMeanTopGain), FormatFixed(top, 2));
  EXPECT_EQ(Cell(rows, "600002", f, layout::kMonthHigh), "10.00");
  EXPECT_EQ(Cell(rows, "600002", f, layout::kMonthLow), "10.00");
  EXPECT_EQ(Cell(rows, "600003", f, layout::kUpShare), "");
  EXPECT_EQ(Cell(rows, "600003", f, layout::kClose), "9.80");
  // g of a: 1.05^8 * 0.98^3 - 1; of b: 0; the median of the two is half of a's.
  const double g = std::pow(1.05, 8) * std::pow(0.98, 3) - 1;
  EXPECT_EQ(Cell(rows, "600001", f, layout::kStrong), FormatFixed((1 + g) / (1 + g / 2), 2));
  EXPECT_EQ(Cell(rows, "600002", f, layout::kStrong), FormatFixed(1 / (1 + g / 2), 2));
  EXPECT_EQ(Cell(rows, "600003", f, layout::kStrong), "");
}

TEST(ServiceTables, TurnoverRatiosRangeAndAmount) {
  // 60 bars of 100 shares, the last five of 200.
  StockHistory a = Stock("600001", 0, 59);
  for (size_t k = 55; k < 60; ++k) a.bars[k].volume = 200;
  a.bars[59].high = 11;
  a.bars[59].low = 9.5;
  a.bars[59].float_shares = 1e4;
  a.bars[59].amount = 123456789;
  for (size_t k = 0; k < 55; ++k) a.bars[k].volume = 100;
  for (Bar& bar : a.bars) bar.float_shares = 1e4;  // the ratios of turnover are those of volume
  StockHistory b = Stock("600002", 45, 59);        // 15 bars
  StockHistory z = Stock("600003", 0, 59);
  for (Bar& bar : z.bars) bar.volume = 0;
  const Rows rows = Table(Build(MarketUpTo(59, {a, b, z})), layout::kTurnoverFile);
  const auto& f = layout::kTurnoverFile;
  EXPECT_EQ(Cell(rows, "600001", f, layout::kRatio5To10), "1.33");    // 200 / 150
  EXPECT_EQ(Cell(rows, "600001", f, layout::kRatio5To20), "1.60");    // 200 / 125
  EXPECT_EQ(Cell(rows, "600001", f, layout::kRatio10To30), "1.29");   // 150 / (3500/30)
  EXPECT_EQ(Cell(rows, "600001", f, layout::kRatio20To60), "1.15");   // 125 / (6500/60)
  EXPECT_EQ(Cell(rows, "600001", f, layout::kRange), "15.00");        // 1.5 / 10
  EXPECT_EQ(Cell(rows, "600001", f, layout::kTurnoverRate), "2.00");  // 200 / 10^4
  EXPECT_EQ(Cell(rows, "600001", f, layout::kAmount), "1.235");
  EXPECT_EQ(Cell(rows, "600002", f, layout::kRatio5To10), "1.00");
  EXPECT_EQ(Cell(rows, "600002", f, layout::kRatio5To20), "");
  EXPECT_EQ(Cell(rows, "600003", f, layout::kRatio5To10), "");  // no volume at all
}

Flow MakeFlow(double huge_buy, double huge_sell, double large_buy, double large_sell,
              double medium_buy, double medium_sell, double small_buy, double small_sell) {
  Flow flow;
  flow.buy = {huge_buy, large_buy, medium_buy, small_buy};
  flow.sell = {huge_sell, large_sell, medium_sell, small_sell};
  return flow;
}

TEST(ServiceTables, CapitalMainForceAndTheirHeaders) {
  StockHistory a = Stock("600001", 0, 2);
  a.flows[Date(2)] = MakeFlow(3e8, 1e8, 1e8, 1.5e8, 0, 0.25e8, 0.123456e8, 0);
  a.flows[Date(0)] = MakeFlow(0, 0.5e8, 0, 0, 0, 0, 0, 0);
  const DataFolder folder = Build(MarketUpTo(2, {a}));
  const Rows capital = Table(folder, layout::kCapitalFile);
  const auto& c = layout::kCapitalFile;
  EXPECT_EQ(Cell(capital, "600001", c, layout::kSuperLarge, 0), "2.0000");
  EXPECT_EQ(Cell(capital, "600001", c, layout::kLarge, 0), "-0.5000");
  EXPECT_EQ(Cell(capital, "600001", c, layout::kMedium, 0), "-0.2500");
  EXPECT_EQ(Cell(capital, "600001", c, layout::kSmall, 0), "0.1235");
  EXPECT_EQ(Cell(capital, "600001", c, layout::kSuperLarge, 1), "");  // no flow that day
  EXPECT_EQ(Cell(capital, "600001", c, layout::kSuperLarge, 2), "-0.5000");
  EXPECT_EQ(capital[0], (std::vector<std::string>{"序号", "代码", "名称", "01-03", "", "", "",
                                                  "01-02", "", "", "", "01-01", "", "", ""}));
  EXPECT_EQ(capital[1], (std::vector<std::string>{"2026-01-03", "", "", "超大单", "大单", "中单",
                                                  "小单", "超大单", "大单", "中单", "小单",
                                                  "超大单", "大单", "中单", "小单"}));
  const Rows main_force = Table(folder, layout::kMainForceFile);
  const auto& m = layout::kMainForceFile;
  EXPECT_EQ(Cell(main_force, "600001", m, 0, 0), "1.5000");
  EXPECT_EQ(Cell(main_force, "600001", m, 0, 1), "");
  EXPECT_EQ(Cell(main_force, "600001", m, 0, 2), "-0.5000");
  EXPECT_EQ(main_force[0],
            (std::vector<std::string>{"序号", "代码", "名称", "第1日", "第2日", "第3日"}));
  EXPECT_EQ(main_force[1], (std::vector<std::string>{"2026-01-03", "主力资金(亿)", "", "01-03",
                                                     "01-02", "01-01"}));
}

TEST(ServiceTables, GrowthCoefficientAgainstTheFiveBarsBefore) {
  // Seven bars of 100 shares, the last rising 5% on 300. A stock of five
  // bars has none with five before it; one without volume before a day
  // has a mean of 0; a suspended day has no value.
  StockHistory a = Stock("600001", 0, 6, {0.05});
  for (size_t k = 0; k < 6; ++k) a.bars[k].volume = 100;
  a.bars[6].volume = 300;
  StockHistory b = Stock("600002", 2, 6, {0.05});  // 5 bars: none before 5
  StockHistory z = Stock("600003", 0, 6, {0.05});
  for (size_t k = 0; k < 6; ++k) z.bars[k].volume = 0;
  StockHistory s = Stock("600004", 0, 6, {0.01, 0.02});
  s.bars.erase(s.bars.begin() + 5);  // suspended on date 5
  const Rows rows = Table(Build(MarketUpTo(6, {a, b, z, s})), layout::kGrowthFile);
  const auto& g = layout::kGrowthFile;
  EXPECT_EQ(Cell(rows, "600001", g, 0, 0), "15.000");  // 5% x 300 / 100
  EXPECT_EQ(Cell(rows, "600001", g, 0, 1), "0.000");
  EXPECT_EQ(Cell(rows, "600001", g, 0, 2), "");  // date 4: four bars before it
  EXPECT_EQ(Cell(rows, "600002", g, 0, 0), "");
  EXPECT_EQ(Cell(rows, "600003", g, 0, 0), "");       // a mean of 0
  EXPECT_EQ(Cell(rows, "600004", g, 0, 1), "");       // no bar that date
  EXPECT_EQ(Cell(rows, "600004", g, 0, 0), "2.000");  // 2% x 1000 / 1000
}

TEST(ServiceTables, SectorsSumTheirMembersMainForce) {
  StockHistory a = Stock("600001", 0, 1), b = Stock("600002", 0, 1);
  StockHistory suspended = Stock("600003", 0, 0);
  a.flows[Date(1)] = MakeFlow(1e8, 0, 0.5e8, 0, 0, 0, 0, 0);           // main force 1.5
  b.flows[Date(1)] = MakeFlow(0, 0.25e8, 0, 0, 0, 0, 0, 0);            // -0.25
  suspended.flows[Date(0)] = MakeFlow(0, 0, 0.1234e8, 0, 0, 0, 0, 0);  // 0.1234
  const std::vector<Sector> sectors = {
      {false, "银行", {"600001", "600002", "600003"}},
      {true, "概念甲", {"600002", "999999"}},
      {false, "一只", {"600003"}},
  };
  const DataFolder folder = Build(MarketUpTo(1, {a, b, suspended}, sectors));
  const Rows industries = Table(folder, layout::kIndustryFile);
  ASSERT_EQ(industries.size(), 4u);
  EXPECT_EQ(industries[2], (std::vector<std::string>{"1", "银行", "1.250", "0.123"}));
  EXPECT_EQ(industries[3], (std::vector<std::string>{"2", "一只", "", "0.123"}));
  EXPECT_EQ(industries[0], (std::vector<std::string>{"序号", "板块名称", "第1日", "第2日"}));
  EXPECT_EQ(industries[1], (std::vector<std::string>{"2026-01-02", "行业板块", "01-02", "01-01"}));
  const Rows concepts = Table(folder, layout::kConceptFile);
  ASSERT_EQ(concepts.size(), 3u);
  EXPECT_EQ(concepts[2], (std::vector<std::string>{"1", "概念甲", "-0.250", ""}));
  // The stock types: industries, then concepts; rows for the stocks of the
  // tables (the suspended one is not among them).
  EXPECT_EQ(folder.stock_types[0],
            (std::vector<std::string>{"代码", "0_银行", "0_一只", "1_概念甲"}));
  ASSERT_EQ(folder.stock_types.size(), 3u);
  EXPECT_EQ(folder.stock_types[2], (std::vector<std::string>{"600002", "8", "", "8"}));
}

TEST(ServiceTables, TheCodeListKeepsASuspendedStockTheTablesDoNot) {
  StockHistory a = Stock("600001", 0, 3), b = Stock("000002", 0, 2), c = Stock("830003", 0, 3);
  StockHistory gone = Stock("600009", 0, 0);
  a.bars.back().float_shares = 12345678;
  Market market = MarketUpTo(3, {a, b, c, gone});
  market.dates.resize(3);  // the market dates 3, 2, 1: "gone" traded before them
  const DataFolder folder = BuildDataFolder(
      market, [](std::string_view name) { return "PY" + std::to_string(name.size()); });
  ASSERT_EQ(folder.band.size(), 4u);
  EXPECT_EQ(folder.band[0][2], "简称");
  EXPECT_EQ(folder.band[1][0], "000002");
  EXPECT_EQ(folder.band[1][3], "深A");
  EXPECT_EQ(folder.band[2][0], "600001");
  EXPECT_EQ(folder.band[2][2], "PY4");
  EXPECT_EQ(folder.band[2][3], "沪A");
  EXPECT_EQ(folder.band[3][3], "北A");
  EXPECT_EQ(Table(folder, layout::kStrengthFile).size(), 3u);  // header, 600001, 830003
  EXPECT_EQ(folder.line_list,
            (std::vector<std::string>{"600001=1234.57=股01", "830003=100.00=股03"}));
  EXPECT_EQ(folder.date, "2026-01-04");
}

TEST(ServiceTables, PricesPerDateInHands) {
  StockHistory a = Stock("600001", 0, 2, {0.1, 0.1});
  a.bars[1].volume = 12345;
  a.bars.erase(a.bars.begin());
  a.bars[0].preclose = 10;
  const Rows rows = Table(Build(MarketUpTo(2, {a})), layout::kPriceFile);
  const auto& p = layout::kPriceFile;
  EXPECT_EQ(Cell(rows, "600001", p, layout::kOpen, 1), "10.00");
  EXPECT_EQ(Cell(rows, "600001", p, layout::kPriceClose, 1), "11.00");
  EXPECT_EQ(Cell(rows, "600001", p, layout::kVolume, 1), "123");  // 123.45 hands
  EXPECT_EQ(Cell(rows, "600001", p, layout::kHigh, 0), "12.10");
  EXPECT_EQ(Cell(rows, "600001", p, layout::kOpen, 2), "");  // no bar
  EXPECT_EQ(rows[1][3 + 5 * 0 + 4], "成交量(手)");
}

}  // namespace
}  // namespace kestrin::service

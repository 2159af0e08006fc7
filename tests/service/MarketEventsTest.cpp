// A real market's events, each on a small market worked out by hand: ex-rights
// days (a bonus issue, a cash dividend, both), a resumption after a long
// suspension, a listing day, the price limits of every board and of a name
// with the risk warning, the listing facts, and sectors whose members change.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "MarketDate.h"
#include "data/FileLayout.h"
#include "data/MarketCodes.h"
#include "data/NumberText.h"
#include "service/Tables.h"

namespace kestrin::service {
namespace {

// A flat bar on date k: open, high, low and close all `price`.
Bar Flat(int k, double price, double volume = 1000, double float_shares = 1e6) {
  Bar bar;
  bar.date = Date(k);
  bar.open = bar.high = bar.low = bar.close = bar.preclose = price;
  bar.volume = volume;
  bar.amount = volume * price;
  bar.float_shares = float_shares;
  return bar;
}

// A bar on date k moving from `preclose` to `close`, its range the two.
Bar Move(int k, double preclose, double close, double volume = 1000, double float_shares = 1e6) {
  Bar bar = Flat(k, close, volume, float_shares);
  bar.preclose = bar.open = preclose;
  bar.high = std::max(preclose, close);
  bar.low = std::min(preclose, close);
  return bar;
}

// A stock of that name on every bar (the history marks a bar whose name
// carries the risk warning).
StockHistory Stock(const std::string& code, std::vector<Bar> bars, const char* name = "甲") {
  StockHistory stock;
  stock.code = code;
  stock.name = name;
  stock.bars = std::move(bars);
  for (Bar& bar : stock.bars) bar.risk_warning = codes::HasRiskWarning(name);
  return stock;
}

// Flat bars at `price` on dates first..last.
std::vector<Bar> FlatBars(int first, int last, double price) {
  std::vector<Bar> bars;
  for (int k = first; k <= last; ++k) bars.push_back(Flat(k, price));
  return bars;
}

// A market whose date D is market date `last`, every date from 0 a market
// date (the last 60 in the tables).
Market MarketUpTo(int last, std::vector<StockHistory> stocks) {
  Market market;
  market.date = Date(last);
  for (int k = 0; k <= last; ++k) market.all_dates.push_back(Date(k));
  for (int k = last; k >= 0 && market.dates.size() < 60; --k) market.dates.push_back(Date(k));
  market.stocks = std::move(stocks);
  return market;
}

DataFolder Build(const Market& market) {
  return BuildDataFolder(market, [](std::string_view) { return std::string("AB"); });
}

Rows Table(const DataFolder& folder, const layout::TableFile& file) {
  for (const auto& [name, rows] : folder.tables) {
    if (name == file.name) return rows;
  }
  ADD_FAILURE() << "no " << file.name;
  return {};
}

// A cell of a code's row (an identity column's row for a sector table).
std::string Cell(const Rows& rows, const std::string& key, const layout::TableFile& file, int k,
                 int day = 0) {
  const size_t by = file.identity_cols == 3 ? layout::kCodeCol : layout::kSectorNameCol;
  for (const auto& row : rows) {
    if (row.size() > by && row[by] == key) {
      const size_t col = static_cast<size_t>(file.Column(k, day));
      return col < row.size() ? row[col] : "<none>";
    }
  }
  ADD_FAILURE() << "no row for " << key;
  return "<none>";
}

TEST(MarketEvents, AnExRightsDayIsAdjustedForwardAndItsReturnIsTheDays) {
  // 59 flat bars at 20.00 with 1,000 shares traded of a float of 10^6,
  // then the ex-rights day D (date 59), up on its reference price.
  const struct {
    const char* what;
    double reference;  // the exchange's preclose on D
    double close;
    double volume, float_shares;  // on D
    const char* adjusted;         // the close before D, forward-adjusted
    const char* change;           // D's return
    const char* growth;           // D's growth coefficient
  } cases[] = {
      // 10送10: 20 / 2 = 10; shares and volume double.
      {"a bonus issue", 10.00, 10.20, 2000, 2e6, "10.00", "2.00", "2.000"},
      // 10派5: 20 - 0.5 = 19.50.
      {"a cash dividend", 19.50, 19.89, 1000, 1e6, "19.50", "2.00", "2.000"},
      // 10派5送10: (20 - 0.5) / 2 = 9.75; 9.96 / 9.75 = 1.021538...
      {"both on one day", 9.75, 9.96, 2000, 2e6, "9.75", "2.15", "2.154"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Bar> bars = FlatBars(0, 58, 20);
    bars.push_back(Move(59, c.reference, c.close, c.volume, c.float_shares));
    const DataFolder folder = Build(MarketUpTo(59, {Stock("600001", bars)}));

    const Rows prices = Table(folder, layout::kPriceFile);
    const auto& p = layout::kPriceFile;
    EXPECT_EQ(Cell(prices, "600001", p, layout::kPriceClose, 1), c.adjusted);
    EXPECT_EQ(Cell(prices, "600001", p, layout::kHigh, 10), c.adjusted);
    EXPECT_EQ(Cell(prices, "600001", p, layout::kOpen, 0), Cell(prices, "600001", p, layout::kLow));
    EXPECT_EQ(Cell(prices, "600001", p, layout::kPriceClose, 0), FormatFixed(c.close, 2));
    EXPECT_EQ(Cell(prices, "600001", p, layout::kPriceChange, 0), c.change);
    EXPECT_EQ(Cell(prices, "600001", p, layout::kPriceChange, 1), "0.00");
    // Volume in hands as traded: 10 or 20.
    EXPECT_EQ(Cell(prices, "600001", p, layout::kVolume, 0), FormatFixed(c.volume / 100, 0));

    // The month's high is D's close, its low the adjusted closes before.
    const Rows trend = Table(folder, layout::kTrendFile);
    const auto& t = layout::kTrendFile;
    EXPECT_EQ(Cell(trend, "600001", t, layout::kMonthHigh), FormatFixed(c.close, 2));
    EXPECT_EQ(Cell(trend, "600001", t, layout::kMonthLow), c.adjusted);
    EXPECT_EQ(Cell(trend, "600001", t, layout::kClose), FormatFixed(c.close, 2));

    // Turnover never changed: every volume ratio is 1, and the growth
    // coefficient is the day's return times 1.
    const Rows turnover = Table(folder, layout::kTurnoverFile);
    for (int k = layout::kRatio5To10; k <= layout::kRatio20To60; ++k) {
      EXPECT_EQ(Cell(turnover, "600001", layout::kTurnoverFile, k), "1.00") << k;
    }
    EXPECT_EQ(Cell(Table(folder, layout::kGrowthFile), "600001", layout::kGrowthFile, 0), c.growth);
    EXPECT_EQ(
        Cell(Table(folder, layout::kQuoteFile), "600001", layout::kQuoteFile, layout::kQuoteChange),
        c.change);
    EXPECT_EQ(
        Cell(Table(folder, layout::kStrengthFile), "600001", layout::kStrengthFile, layout::kGain5),
        c.change);
  }
}

TEST(MarketEvents, VolumeRatiosFallBackToVolumeWhereFloatSharesAreMissing) {
  // 20 bars of 1,000 shares of 10^6, the last 5 of 2,000 shares of 2 x
  // 10^6 after a bonus issue: their turnover is the same. One bar without
  // float shares makes 5日/20日 one of volume, 2000 / 1250.
  std::vector<Bar> bars = FlatBars(0, 19, 10);
  for (size_t k = 15; k < 20; ++k) {
    bars[k].volume = 2000;
    bars[k].float_shares = 2e6;
  }
  bars[3].float_shares = 0;
  const Rows rows = Table(Build(MarketUpTo(19, {Stock("600001", bars)})), layout::kTurnoverFile);
  EXPECT_EQ(Cell(rows, "600001", layout::kTurnoverFile, layout::kRatio5To20), "1.60");
  EXPECT_EQ(Cell(rows, "600001", layout::kTurnoverFile, layout::kRatio5To10), "1.00");
}

TEST(MarketEvents, AResumptionAndAListingDayHaveTheirReturns) {
  // 600002 trades on dates 0..9, is suspended on 10..29 and resumes on D
  // (date 30) up 5%; 600003 lists on D at 14.40 on an issue price of 10.
  std::vector<Bar> resumed = FlatBars(0, 9, 10);
  resumed.push_back(Move(30, 10, 10.5));
  std::vector<Bar> listed = {Move(30, 10, 14.4, 5e6, 2.5e7)};
  const Market market = MarketUpTo(
      30, {Stock("600001", FlatBars(0, 30, 8)), Stock("600002", resumed), Stock("600003", listed)});
  const DataFolder folder = Build(market);
  const Rows prices = Table(folder, layout::kPriceFile);
  const auto& p = layout::kPriceFile;
  EXPECT_EQ(Cell(prices, "600002", p, layout::kPriceChange, 0), "5.00");
  EXPECT_EQ(Cell(prices, "600002", p, layout::kPriceClose, 1), "");  // suspended
  EXPECT_EQ(Cell(prices, "600002", p, layout::kPriceClose, 21), "10.00");
  EXPECT_EQ(Cell(prices, "600003", p, layout::kPriceChange, 0), "44.00");
  EXPECT_EQ(Cell(prices, "600003", p, layout::kPriceClose, 1), "");
  // The 5-bar gain spans the stock's own last 5 bars: 25 market dates.
  EXPECT_EQ(
      Cell(Table(folder, layout::kStrengthFile), "600002", layout::kStrengthFile, layout::kGain5),
      "5.00");
  const Rows quotes = Table(folder, layout::kQuoteFile);
  const auto& q = layout::kQuoteFile;
  EXPECT_EQ(Cell(quotes, "600002", q, layout::kQuoteChange), "5.00");
  EXPECT_EQ(Cell(quotes, "600002", q, layout::kDaysListed), "11");  // its bars in the history
  EXPECT_EQ(Cell(quotes, "600003", q, layout::kQuoteChange), "44.00");
  EXPECT_EQ(Cell(quotes, "600003", q, layout::kLimitState), "0");  // no limit on a first day
  EXPECT_EQ(Cell(quotes, "600003", q, layout::kDaysListed), "1");
  EXPECT_EQ(Cell(quotes, "600003", q, layout::kFloatValue), "3.60");  // 14.4 x 2.5e7 / 1e8
  EXPECT_EQ(Cell(quotes, "600003", q, layout::kTotalValue), "");      // no total shares
}

TEST(MarketEvents, PriceLimitsOfEveryBoardAndTheBarsInARowAtTheUpperOne) {
  // Each stock's bars: flat at 10 up to its last three, which move from a
  // preclose of 10 (10.05 where said) to the closes given.
  const struct {
    const char* code;
    const char* name;
    int bars;  // in the history, D the last
    double preclose;
    double closes[3];  // of its last three bars
    const char* state;
    const char* streak;
  } cases[] = {
      {"600001", "主板甲", 10, 10, {11, 11, 11}, "1", "3"},  // ±10%
      {"600011", "主板乙", 10, 10, {10.5, 11, 11}, "1", "2"},
      {"600012", "主板丙", 10, 10, {11, 10.99, 11}, "1", "1"},
      {"600013", "主板丁", 10, 10, {11, 11, 9}, "-1", "0"},
      {"600014", "主板戊", 10, 10, {11, 11, 10.9}, "0", "0"},
      {"603015", "取整甲", 10, 10.05, {10, 10, 11.06}, "1", "1"},  // 11.055: half away
      {"603016", "取整乙", 10, 10.05, {10, 10, 11.05}, "0", "0"},
      {"600002", "*ST海鸥", 10, 10, {10.5, 10.5, 10.5}, "1", "3"},  // ±5%
      {"600003", "ST明珠", 10, 10, {10, 10, 9.5}, "-1", "0"},
      {"600004", "ST明珠", 10, 10, {10, 10, 11}, "0", "0"},  // beyond its limit
      {"300001", "创业甲", 10, 10, {11, 12, 12}, "1", "2"},  // ±20%
      {"300002", "ST创业", 10, 10, {10, 10, 12}, "1", "1"},  // ST stays at 20% there
      {"301003", "创业丙", 10, 10, {10, 10, 11}, "0", "0"},
      {"688001", "科创甲", 10, 10, {10, 10, 12}, "1", "1"},
      {"689009", "科创乙", 10, 10, {10, 10, 8}, "-1", "0"},
      {"920001", "北交甲", 10, 10, {10, 13, 13}, "1", "2"},  // ±30%
      {"830001", "北交乙", 10, 10, {10, 10, 12}, "0", "0"},
      {"900901", "B股甲", 10, 10, {10, 10, 11}, "1", "1"},  // B shares: ±10%
      // No limit in the first 5 bars: the 6th is the first with one.
      {"000001", "新股甲", 5, 10, {11, 11, 11}, "0", "0"},
      {"000002", "新股乙", 6, 10, {11, 11, 11}, "1", "1"},
      {"000003", "新股丙", 8, 10, {11, 11, 11}, "1", "3"},
  };
  std::vector<StockHistory> stocks;
  constexpr int kLast = 20;
  for (const auto& c : cases) {
    std::vector<Bar> bars = FlatBars(kLast + 1 - c.bars, kLast - 3, 10);
    for (int k = 0; k < 3; ++k) bars.push_back(Move(kLast - 2 + k, c.preclose, c.closes[k]));
    stocks.push_back(Stock(c.code, bars, c.name));
  }
  const Rows quotes = Table(Build(MarketUpTo(kLast, stocks)), layout::kQuoteFile);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(Cell(quotes, c.code, layout::kQuoteFile, layout::kLimitState), c.state);
    EXPECT_EQ(Cell(quotes, c.code, layout::kQuoteFile, layout::kLimitStreak), c.streak);
    EXPECT_EQ(Cell(quotes, c.code, layout::kQuoteFile, layout::kDaysListed),
              std::to_string(c.bars));
  }
}

TEST(MarketEvents, TheListingDateCountsTradingDaysAndTheBandTakesItsFacts) {
  // Three bars in a history that begins on 2026-01-01 (a Thursday), of a
  // stock listed on Monday 2025-12-29: 3 weekdays before the history, then
  // the history's 10 market dates.
  StockHistory old = Stock("920001", {Move(7, 10, 11), Move(8, 10, 13), Move(9, 13, 16.9)});
  old.list_date = "2025-12-29";
  old.total_shares = 123456789;
  old.first_date = Date(7);
  // Its 3 bars in the history alone would make them its first: no limit.
  StockHistory fresh = Stock("920002", {Move(7, 10, 11), Move(8, 10, 13), Move(9, 13, 16.9)});
  fresh.first_date = "2019-03-04";  // the first bar in the whole history
  StockHistory b_share = Stock("200002", FlatBars(0, 9, 5));
  StockHistory shanghai_b = Stock("900901", FlatBars(0, 9, 0.5));
  const DataFolder folder =
      Build(MarketUpTo(9, {Stock("600001", FlatBars(0, 9, 8)), old, fresh, b_share, shanghai_b}));
  const Rows quotes = Table(folder, layout::kQuoteFile);
  const auto& q = layout::kQuoteFile;
  EXPECT_EQ(Cell(quotes, "920001", q, layout::kDaysListed), "13");
  EXPECT_EQ(Cell(quotes, "920001", q, layout::kLimitState), "1");  // 13 x 1.3 = 16.90
  EXPECT_EQ(Cell(quotes, "920001", q, layout::kLimitStreak), "2");
  EXPECT_EQ(Cell(quotes, "920001", q, layout::kTotalValue), "20.86");  // 16.9 x 123456789 / 1e8
  EXPECT_EQ(Cell(quotes, "920001", q, layout::kFloatValue), "0.17");
  EXPECT_EQ(Cell(quotes, "920002", q, layout::kDaysListed), "3");
  EXPECT_EQ(Cell(quotes, "920002", q, layout::kLimitState), "0");

  // The band: market, board and exchange from the code; the listing year
  // from the listing date, else the first bar in the history; the total
  // shares in 10^4, or nothing.
  const auto row = [&](const std::string& code) {
    for (const auto& r : folder.band) {
      if (r[layout::kBandCode] == code) return r;
    }
    ADD_FAILURE() << code;
    return std::vector<std::string>();
  };
  EXPECT_EQ(row("920001"), (std::vector<std::string>{"920001", "甲", "AB", "北A", "北交所", "2025",
                                                     "12345.68", "100.00", "北证"}));
  EXPECT_EQ(row("920002")[layout::kBandListingYear], "2019");
  EXPECT_EQ(row("920002")[layout::kBandTotalShares], "");
  EXPECT_EQ(row("600001")[layout::kBandListingYear], "2026");  // its first bar here
  EXPECT_EQ(row("600001")[layout::kBandBoard], "主板");
  EXPECT_EQ(row("200002")[layout::kBandMarket], "深B");
  EXPECT_EQ(row("200002")[layout::kBandExchange], "深证");
  EXPECT_EQ(row("900901")[layout::kBandMarket], "沪B");
  EXPECT_EQ(row("900901")[layout::kBandBoard], "B股");
}

Flow MainForce(double yuan) {
  Flow flow;
  flow.buy[kSuperLarge] = yuan;
  return flow;
}

TEST(MarketEvents, EachDatesSectorValueSumsTheMembersInForceThatDate) {
  // Dates 0..2. Given on date 0: 银行 {A}, 旧板块 {A}; given on date 2:
  // 银行 {A, B}, 新板块 {B}. A's main force is 1 亿 a day, B's 2 亿.
  StockHistory a = Stock("600001", FlatBars(0, 2, 10)), b = Stock("600002", FlatBars(0, 2, 10));
  for (int k = 0; k < 3; ++k) {
    a.flows[Date(k)] = MainForce(1e8);
    b.flows[Date(k)] = MainForce(2e8);
  }
  Market market = MarketUpTo(2, {a, b});
  market.sector_sets = {
      {{false, "银行", {"600001"}}, {false, "旧板块", {"600001"}}},
      {{false, "银行", {"600001", "600002"}}, {false, "新板块", {"600002"}}},
  };
  market.set_of_date = {1, 0, 0};  // the dates newest first
  market.sectors = market.sector_sets[1];
  const Rows rows = Table(Build(market), layout::kIndustryFile);
  const auto& f = layout::kIndustryFile;
  ASSERT_EQ(rows.size(), 4u);  // two header rows, the sectors in force on D
  EXPECT_EQ(Cell(rows, "银行", f, 0, 0), "3.000");
  EXPECT_EQ(Cell(rows, "银行", f, 0, 1), "1.000");
  EXPECT_EQ(Cell(rows, "银行", f, 0, 2), "1.000");
  EXPECT_EQ(Cell(rows, "新板块", f, 0, 0), "2.000");
  EXPECT_EQ(Cell(rows, "新板块", f, 0, 1), "");  // no member then
  // Before the first sectors.csv, no sector has members.
  market.set_of_date = {1, 0, -1};
  EXPECT_EQ(Cell(Table(Build(market), layout::kIndustryFile), "银行", f, 0, 2), "");
}

}  // namespace
}  // namespace kestrin::service

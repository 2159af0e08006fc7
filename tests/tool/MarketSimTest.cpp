// The simulated market's day folders, read back as the data service's engine
// reads them: a table of checks over every bar, money-flow row, trade and
// sector row of two small markets.
#include "MarketSim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "TempFolder.h"
#include "TradingCalendar.h"
#include "data/MarketCodes.h"
#include "platform/Gbk.h"

namespace kestrin {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

constexpr int kDays = 30;
constexpr int kTradesDays = 3;

MarketOptions Small(uint64_t seed) {
  MarketOptions o;
  o.stocks = 60;
  o.days = kDays;
  o.trades_days = kTradesDays;
  o.seed = seed;
  o.from = "2026-09-05";  // a Saturday: the first day is the Monday after
  return o;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// A CSV file's header and rows, split at commas (the market's fields hold
// none).
struct Csv {
  std::string header;
  std::vector<std::vector<std::string>> rows;
};

Csv ReadCsv(const fs::path& path) {
  Csv csv;
  std::istringstream in(ReadFile(path));
  std::string line;
  std::getline(in, csv.header);
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1) {
      fields.push_back(line.substr(start, comma - start));
    }
    fields.push_back(line.substr(start));
    csv.rows.push_back(fields);
  }
  return csv;
}

// "12.34" as 1234; -1 for anything but digits, a point and two decimals.
int64_t Cents(const std::string& text) {
  const size_t point = text.find('.');
  if (point == std::string::npos || point == 0 || text.size() != point + 3) return -1;
  int64_t value = 0;
  for (size_t k = 0; k < text.size(); ++k) {
    if (k == point) continue;
    if (text[k] < '0' || text[k] > '9') return -1;
    value = value * 10 + (text[k] - '0');
  }
  return value;
}

int64_t Whole(const std::string& text) {
  if (text.empty() || text.size() > 15) return -1;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

struct Bar {
  std::string code, name;
  int64_t open, high, low, close, preclose, volume, amount, float_shares;  // cents, shares
  int limit = 0;  // the day's price limit in %, 0 for none (see Markets)
  // The exchange's limits, rounded half up to the cent; without a limit,
  // anything.
  int64_t Up() const {
    return limit > 0 ? codes::LimitUpCents(preclose, limit) : std::numeric_limits<int64_t>::max();
  }
  int64_t Down() const { return limit > 0 ? codes::LimitDownCents(preclose, limit) : 0; }
};

// One order of a stock's day, as its trades name it.
struct OrderSum {
  int column = -1;                  // named as buy order (0) or sell order (1), never both
  int64_t amount = 0, largest = 0;  // cents: all its trades, and the largest one
  int trades = 0;
  bool active = false;  // the incoming side of a trade (B for a buy order, S for a sell order)
};

// What a stock's trades of a day add up to.
struct TradeSum {
  int64_t volume = 0, amount = 0, first = -1, last = -1, high = -1, low = -1;
  int count = 0;
  bool in_order = true;  // times inside the trading hours, never going back
  int last_time = 0;
  std::map<int64_t, OrderSum> orders;
  bool orders_apart = true;  // no number names a buy order and a sell order
};

using Sectors = std::set<std::tuple<std::string, std::string, std::string>>;

struct Day {
  std::string date;
  std::vector<Bar> bars;
  bool has_flows = false, has_trades = false, has_sectors = false;
  std::map<std::string, std::vector<int64_t>> flows;  // the eight amounts
  std::map<std::string, TradeSum> trades;
  std::map<std::string, int> sides;  // side letter: trades
  int size_classes[4] = {};          // B and S trades by size: small to super-large
  // Active orders of 1,000,000 yuan or more filled in ten trades or more,
  // each below 200,000 yuan.
  int split_orders = 0;
  Sectors sectors;
  bool has_listings = false;
  std::map<std::string, std::pair<std::string, int64_t>> listings;  // list date, total shares
};

// Seconds after midnight of "HH:MM:SS" inside the trading hours, else -1.
int TradingTime(const std::string& text) {
  int h = 0, m = 0, s = 0;
  char extra = 0;
  if (text.size() != 8 || std::sscanf(text.c_str(), "%2d:%2d:%2d%c", &h, &m, &s, &extra) != 3) {
    return -1;
  }
  const int t = h * 3600 + m * 60 + s;
  const bool morning = t >= 9 * 3600 + 30 * 60 && t <= 11 * 3600 + 30 * 60;
  const bool afternoon = t >= 13 * 3600 && t <= 15 * 3600;
  return m < 60 && s < 60 && (morning || afternoon) ? t : -1;
}

void ReadTrades(const fs::path& path, Day& day) {
  for (const auto& row : ReadCsv(path).rows) {
    ASSERT_EQ(row.size(), 7u);
    TradeSum& sum = day.trades[row[0]];
    const int64_t price = Cents(row[2]), volume = Whole(row[3]);
    for (int column = 0; column < 2; ++column) {
      const int64_t number = Whole(row[5 + static_cast<size_t>(column)]);
      ASSERT_GT(number, 0) << row[5 + static_cast<size_t>(column)];
      OrderSum& order = sum.orders[number];
      sum.orders_apart = sum.orders_apart && (order.column < 0 || order.column == column);
      order.column = column;
      order.amount += price * volume;
      order.largest = std::max(order.largest, price * volume);
      ++order.trades;
      order.active = order.active || row[4] == (column == 0 ? "B" : "S");
    }
    ASSERT_GT(price, 0) << row[2];
    ASSERT_GT(volume, 0) << row[3];
    const int time = TradingTime(row[1]);
    sum.in_order = sum.in_order && time >= sum.last_time;
    sum.last_time = time;
    if (sum.first < 0) sum.first = sum.high = sum.low = price;
    sum.last = price;
    sum.high = std::max(sum.high, price);
    sum.low = std::min(sum.low, price);
    sum.volume += volume;
    sum.amount += price * volume;
    ++sum.count;
    ++day.sides[row[4]];
    const int64_t yuan_cents = price * volume;
    const int size = yuan_cents < 4000000     ? 0
                     : yuan_cents < 20000000  ? 1
                     : yuan_cents < 100000000 ? 2
                                              : 3;
    if (row[4] != "N") ++day.size_classes[size];
  }
  for (const auto& [code, sum] : day.trades) {
    for (const auto& [number, order] : sum.orders) {
      day.split_orders += order.active && order.amount >= 100000000 && order.trades >= 10 &&
                          order.largest < 20000000;
    }
  }
}

Day ReadDay(const fs::path& folder) {
  Day day;
  day.date = folder.filename().string();
  const Csv bars = ReadCsv(folder / "bars.csv");
  EXPECT_EQ(bars.header, "code,name,open,high,low,close,preclose,volume,amount,float_shares");
  for (const auto& row : bars.rows) {
    EXPECT_EQ(row.size(), 10u);
    if (row.size() != 10) continue;
    day.bars.push_back({row[0], row[1], Cents(row[2]), Cents(row[3]), Cents(row[4]), Cents(row[5]),
                        Cents(row[6]), Whole(row[7]), Cents(row[8]), Whole(row[9])});
  }
  day.has_flows = fs::exists(folder / "moneyflow.csv");
  if (day.has_flows) {
    const Csv flows = ReadCsv(folder / "moneyflow.csv");
    EXPECT_EQ(flows.header, "code,buy_elg,sell_elg,buy_lg,sell_lg,buy_md,sell_md,buy_sm,sell_sm");
    for (const auto& row : flows.rows) {
      std::vector<int64_t>& values = day.flows[row[0]];
      for (size_t k = 1; k < row.size(); ++k) values.push_back(Cents(row[k]));
    }
  }
  day.has_trades = fs::exists(folder / "trades.csv");
  if (day.has_trades) {
    EXPECT_EQ(ReadCsv(folder / "trades.csv").header,
              "code,time,price,volume,side,buy_order,sell_order");
    ReadTrades(folder / "trades.csv", day);
  }
  day.has_listings = fs::exists(folder / "stocks.csv");
  if (day.has_listings) {
    const Csv listings = ReadCsv(folder / "stocks.csv");
    EXPECT_EQ(listings.header, "code,list_date,total_shares");
    for (const auto& row : listings.rows) day.listings[row[0]] = {row[1], Whole(row[2])};
  }
  day.has_sectors = fs::exists(folder / "sectors.csv");
  if (day.has_sectors) {
    const Csv sectors = ReadCsv(folder / "sectors.csv");
    EXPECT_EQ(sectors.header, "code,kind,sector");
    for (const auto& row : sectors.rows) day.sectors.insert({row[0], row[1], row[2]});
  }
  return day;
}

struct Market {
  uint64_t seed;
  TempFolder folder;
  std::vector<Day> days;  // oldest first
};

// Each bar's price limit by the code table's rule: its board, its name's
// risk warning, and its trading days since the listing date the last
// stocks.csv gives.
void PutLimits(Market& m) {
  std::map<std::string, std::string> listed;
  for (size_t d = 0; d < m.days.size(); ++d) {
    Day& day = m.days[d];
    for (const auto& [code, facts] : day.listings) listed[code] = facts.first;
    for (Bar& b : day.bars) {
      const auto what = codes::ClassOf(b.code);
      ASSERT_TRUE(what) << b.code;
      const std::string& list_date = listed[b.code];
      int64_t days_listed = 1000;
      if (list_date >= m.days.front().date) {
        days_listed = 1;
        while (m.days[d + 1 - static_cast<size_t>(days_listed)].date > list_date) ++days_listed;
      }
      b.limit = codes::LimitPercent(what->board, codes::HasRiskWarning(b.name), days_listed);
    }
  }
}

// Two markets of other seeds, each written once for every test.
const std::vector<std::unique_ptr<Market>>& Markets() {
  static const auto markets = [] {
    std::vector<std::unique_ptr<Market>> all;
    for (uint64_t seed : {20101u, 7u}) {
      auto m = std::make_unique<Market>();
      m->seed = seed;
      WriteMarket(m->folder.path().string(), Small(seed));
      std::vector<fs::path> folders;
      for (const auto& entry : fs::directory_iterator(m->folder.path())) {
        folders.push_back(entry.path());
      }
      std::sort(folders.begin(), folders.end());
      for (const fs::path& f : folders) m->days.push_back(ReadDay(f));
      PutLimits(*m);
      all.push_back(std::move(m));
    }
    return all;
  }();
  return markets;
}

std::string Seed(const Market& m) {
  return "seed " + std::to_string(m.seed);
}

TEST(Market, DaysAreTheExchangesTradingDaysFromTheFirst) {
  for (const auto& m : Markets()) {
    SCOPED_TRACE(Seed(*m));
    ASSERT_EQ(m->days.size(), static_cast<size_t>(kDays));
    EXPECT_EQ(m->days.front().date, "2026-09-07");
    for (size_t d = 1; d < m->days.size(); ++d) {
      EXPECT_EQ(m->days[d].date, NextTradingDay(m->days[d - 1].date));
    }
    // 中秋 and 国庆 of 2026 fall within its 30 days, weekdays all but one.
    std::set<std::string> dates;
    for (const Day& day : m->days) dates.insert(day.date);
    for (const char* holiday :
         {"2026-09-25", "2026-10-01", "2026-10-02", "2026-10-05", "2026-10-06", "2026-10-07"}) {
      EXPECT_FALSE(dates.contains(holiday)) << holiday;
    }
    EXPECT_TRUE(dates.contains("2026-09-24") && dates.contains("2026-09-28"));
    EXPECT_TRUE(dates.contains("2026-09-30") && dates.contains("2026-10-08"));
  }
}

TEST(TradingCalendar, WeekdayHolidaysAreNoTradingDays) {
  const struct {
    const char* date;
    const char* next;
  } cases[] = {
      {"2026-12-11", "2026-12-14"},  // over a weekend
      {"2026-12-31", "2027-01-01"},  // 2027 is outside the table: its weekdays trade
      {"2025-12-31", "2026-01-05"},  // 元旦 2026: 01-01 and 01-02
      {"2026-02-13", "2026-02-24"},  // 春节 2026: 02-16 to 02-23
      {"2026-09-30", "2026-10-08"},  // 国庆 2026
      {"2024-02-08", "2024-02-19"},  // 春节 2024 with 除夕 02-09
      {"2025-01-27", "2025-02-05"},  // 春节 2025
      {"2025-09-30", "2025-10-09"},  // 国庆 and 中秋 2025
      {"2024-06-07", "2024-06-11"},  // 端午 2024
      {"no date", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(NextTradingDay(c.date), c.next) << c.date;
  EXPECT_EQ(TradingDayFrom("2026-10-01"), "2026-10-08");
  EXPECT_EQ(TradingDayFrom("2026-10-08"), "2026-10-08");
}

TEST(Market, EveryBarKeepsItsLimitsAndItsShape) {
  const struct {
    const char* what;
    bool (*holds)(const Bar&);
  } checks[] = {
      {"six-digit code", [](const Bar& b) { return b.code.size() == 6 && Whole(b.code) >= 0; }},
      {"a name", [](const Bar& b) { return !b.name.empty(); }},
      {"prices of two decimals",
       [](const Bar& b) {
         return b.open > 0 && b.high > 0 && b.low > 0 && b.close > 0 && b.preclose > 0;
       }},
      {"low <= open <= high", [](const Bar& b) { return b.low <= b.open && b.open <= b.high; }},
      {"low <= close <= high", [](const Bar& b) { return b.low <= b.close && b.close <= b.high; }},
      {"close within the limits",
       [](const Bar& b) { return b.Down() <= b.close && b.close <= b.Up(); }},
      {"high and low within the limits",
       [](const Bar& b) { return b.Down() <= b.low && b.high <= b.Up(); }},
      {"volume > 0", [](const Bar& b) { return b.volume > 0; }},
      {"amount at a price within low and high",
       [](const Bar& b) { return b.amount >= b.volume * b.low && b.amount <= b.volume * b.high; }},
      {"float shares", [](const Bar& b) { return b.float_shares >= b.volume; }},
  };
  for (const auto& m : Markets()) {
    SCOPED_TRACE(Seed(*m));
    int limit_up = 0, limit_down = 0, wide_moves = 0, odd_lots = 0, bars = 0;
    std::set<std::string> boards;
    std::map<int, int> limits;  // bars by their limit
    for (const Day& day : m->days) {
      for (const Bar& b : day.bars) {
        for (const auto& check : checks) {
          EXPECT_TRUE(check.holds(b)) << check.what << ": " << b.code << " on " << day.date;
        }
        limit_up += b.close == b.Up();
        limit_down += b.close == b.Down();
        // Beyond 10%: only where the limit is 20% or more, or there is none.
        wide_moves += std::abs(b.close - b.preclose) * 100 > b.preclose * 11;
        ++limits[b.limit];
        odd_lots += b.volume % 100 != 0;
        boards.insert(b.code.substr(0, 3));
        ++bars;
      }
    }
    EXPECT_GT(limit_up, 0);
    EXPECT_GT(limit_down, 0);
    EXPECT_GT(wide_moves, 0);
    EXPECT_LT(odd_lots * 20, bars);  // rare
    EXPECT_EQ(boards, (std::set<std::string>{"000", "002", "200", "300", "301", "600", "601", "603",
                                             "688", "689", "900", "920"}));
    // Every limit of the rule is there: none (a new stock's first days), 5
    // (the risk warning), 10, 20 and 30 (Beijing).
    EXPECT_EQ(limits.size(), 5u);
    for (int limit : {0, 5, 10, 20, 30}) EXPECT_GT(limits[limit], 0) << limit;
  }
}

TEST(Market, ACloseCarriesOverSuspensionsAndOnlyExRightsMoveTheReference) {
  for (const auto& m : Markets()) {
    SCOPED_TRACE(Seed(*m));
    std::map<std::string, std::pair<size_t, Bar>> last;  // day and bar of its last row
    int suspensions = 0, long_suspensions = 0, listings = 0, ex_rights = 0;
    std::map<std::string, int> kinds;  // ex-rights days by their name's prefix
    for (size_t d = 0; d < m->days.size(); ++d) {
      for (const Bar& b : m->days[d].bars) {
        const auto it = last.find(b.code);
        if (it == last.end()) {
          listings += d > 0;
        } else {
          const Bar& before = it->second.second;
          suspensions += it->second.first + 1 < d;
          long_suspensions += it->second.first + 20 < d;
          if (b.preclose != before.close) {
            // An ex-rights day: a lower reference, its name says which kind,
            // and a bonus issue brings more shares.
            ++ex_rights;
            EXPECT_LT(b.preclose, before.close) << b.code << " on " << m->days[d].date;
            const std::string kind = b.name.substr(0, 2);
            ++kinds[kind];
            if (kind == "XD") {
              EXPECT_EQ(b.float_shares, before.float_shares) << b.code;
            } else {
              EXPECT_TRUE(kind == "XR" || kind == "DR") << b.name;
              EXPECT_GT(b.float_shares, before.float_shares) << b.code;
            }
          } else {
            EXPECT_EQ(b.float_shares, before.float_shares) << b.code << " on " << m->days[d].date;
          }
        }
        last[b.code] = {d, b};
      }
    }
    EXPECT_GT(suspensions, 0);
    EXPECT_EQ(long_suspensions, 1);
    EXPECT_GT(listings, 0);
    EXPECT_EQ(ex_rights, 3);
    EXPECT_EQ(kinds, (std::map<std::string, int>{{"DR", 1}, {"XD", 1}, {"XR", 1}}));
  }
}

TEST(Market, TheSecurityMasterListsEveryStockAndANewOneOnItsDay) {
  for (const auto& m : Markets()) {
    SCOPED_TRACE(Seed(*m));
    ASSERT_TRUE(m->days.front().has_listings);
    std::map<std::string, std::pair<std::string, int64_t>> master;
    int new_ones = 0, risk_warnings = 0;
    std::set<std::string> seen;
    for (const Day& day : m->days) {
      for (const auto& [code, facts] : day.listings) master[code] = facts;
      for (const Bar& b : day.bars) {
        ASSERT_TRUE(master.contains(b.code)) << b.code << " on " << day.date;
        const auto& [list_date, total] = master[b.code];
        EXPECT_LE(list_date, day.date) << b.code;
        EXPECT_GE(total, b.float_shares) << b.code << " on " << day.date;
        risk_warnings += codes::HasRiskWarning(b.name);
        if (seen.insert(b.code).second && day.date != m->days.front().date) {
          // A new stock: listed that day, named N..., and its first day
          // far above its issue price, which no limit holds.
          ++new_ones;
          EXPECT_EQ(list_date, day.date) << b.code;
          EXPECT_TRUE(b.name.starts_with("N")) << b.name;
          EXPECT_EQ(b.limit, 0);
          EXPECT_GT(b.close * 100, b.preclose * 115) << b.code;
        }
      }
    }
    EXPECT_GT(new_ones, 0);
    EXPECT_GT(risk_warnings, 0);
  }
}

TEST(Market, MoneyFlowBuysAndSellsEachMakeTheAmount) {
  for (const auto& m : Markets()) {
    SCOPED_TRACE(Seed(*m));
    // The larger third of the stocks by float value trades more in large orders.
    std::vector<std::pair<double, double>> value_and_large;
    for (const Day& day : m->days) {
      if (!day.has_flows) continue;
      EXPECT_EQ(day.flows.size(), day.bars.size()) << day.date;
      for (const Bar& b : day.bars) {
        const auto it = day.flows.find(b.code);
        ASSERT_NE(it, day.flows.end()) << b.code << " on " << day.date;
        const std::vector<int64_t>& f = it->second;
        ASSERT_EQ(f.size(), 8u);
        EXPECT_TRUE(std::all_of(f.begin(), f.end(), [](int64_t v) { return v >= 0; }));
        EXPECT_EQ(f[0] + f[2] + f[4] + f[6], b.amount) << "buys of " << b.code << " " << day.date;
        EXPECT_EQ(f[1] + f[3] + f[5] + f[7], b.amount) << "sells of " << b.code << " " << day.date;
        value_and_large.push_back(
            {static_cast<double>(b.float_shares * b.close),
             static_cast<double>(f[0] + f[2]) / static_cast<double>(b.amount)});
      }
    }
    std::sort(value_and_large.begin(), value_and_large.end());
    const size_t third = value_and_large.size() / 3;
    double small = 0, large = 0;
    for (size_t k = 0; k < third; ++k) {
      small += value_and_large[k].second;
      large += value_and_large[value_and_large.size() - 1 - k].second;
    }
    EXPECT_GT(large, small * 1.2);
  }
}

TEST(Market, TheLastDaysTradesMakeTheirBars) {
  for (const auto& m : Markets()) {
    SCOPED_TRACE(Seed(*m));
    for (size_t d = 0; d < m->days.size(); ++d) {
      const Day& day = m->days[d];
      const bool trades_day = d + kTradesDays >= m->days.size();
      EXPECT_EQ(day.has_trades, trades_day) << day.date;
      EXPECT_EQ(day.has_flows, !trades_day) << day.date;
      if (!trades_day) continue;
      EXPECT_EQ(day.trades.size(), day.bars.size()) << day.date;
      for (const Bar& b : day.bars) {
        const auto it = day.trades.find(b.code);
        ASSERT_NE(it, day.trades.end()) << b.code << " on " << day.date;
        const TradeSum& t = it->second;
        EXPECT_EQ(t.volume, b.volume) << b.code << " on " << day.date;
        EXPECT_EQ(t.amount, b.amount) << b.code << " on " << day.date;
        EXPECT_EQ(t.first, b.open) << b.code;
        EXPECT_EQ(t.last, b.close) << b.code;
        EXPECT_EQ(t.high, b.high) << b.code;
        EXPECT_EQ(t.low, b.low) << b.code;
        EXPECT_TRUE(t.in_order) << b.code << " on " << day.date;
        EXPECT_GE(t.count, 1);
        EXPECT_TRUE(t.orders_apart) << b.code << " on " << day.date;
      }
      // Large orders split over many small trades, which only classing by
      // order finds large.
      EXPECT_GT(day.split_orders, 0) << day.date;
      EXPECT_EQ(day.sides.size(), 3u) << day.date;
      EXPECT_GT(day.sides.at("B"), 0);
      EXPECT_GT(day.sides.at("S"), 0);
      EXPECT_GT(day.sides.at("N"), 0);
      for (int size = 0; size < 4; ++size) {
        EXPECT_GT(day.size_classes[size], 0) << "size " << size << " on " << day.date;
      }
    }
  }
}

TEST(Market, SectorsComeOnTheFirstDayAndAStockLaterJoinsAConcept) {
  const std::string industry = GbkToUtf8("行业"), concept_kind = GbkToUtf8("概念");
  for (const auto& m : Markets()) {
    SCOPED_TRACE(Seed(*m));
    ASSERT_TRUE(m->days.front().has_sectors);
    const Sectors* current = nullptr;
    int joins = 0;
    for (const Day& day : m->days) {
      if (day.has_sectors) {
        std::map<std::string, int> industries;
        for (const auto& [code, kind, sector] : day.sectors) {
          EXPECT_TRUE(kind == industry || kind == concept_kind) << kind;
          EXPECT_FALSE(sector.empty());
          industries[code] += kind == industry;
          // A stock of the sectors before that joins a concept.
          if (current && kind == concept_kind && !current->contains({code, kind, sector}) &&
              std::any_of(current->begin(), current->end(),
                          [&](const auto& row) { return std::get<0>(row) == code; })) {
            ++joins;
          }
        }
        for (const auto& [code, count] : industries) EXPECT_EQ(count, 1) << code;
        current = &day.sectors;
      }
      // Every stock traded has its industry in the sectors given last.
      for (const Bar& b : day.bars) {
        const bool found = std::any_of(current->begin(), current->end(), [&](const auto& row) {
          return std::get<0>(row) == b.code && std::get<1>(row) == industry;
        });
        EXPECT_TRUE(found) << b.code << " on " << day.date;
      }
    }
    EXPECT_EQ(joins, 1);
  }
}

// Every file of a folder tree by its relative path.
std::map<std::string, std::string> Files(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) {
      files[fs::relative(entry.path(), root).generic_string()] = ReadFile(entry.path());
    }
  }
  return files;
}

TEST(Market, TheSameSeedWritesTheSameBytesAnotherSeedOthers) {
  const Market& first = *Markets().front();
  TempFolder again, other;
  WriteMarket(again.path().string(), Small(first.seed));
  WriteMarket(other.path().string(), Small(first.seed + 1));
  const auto files = Files(first.folder.path());
  // Each day's bars and money flow or trades, the sectors of the first day and of later ones.
  EXPECT_GE(files.size(), 2u * kDays + 2);
  EXPECT_EQ(Files(again.path()), files);
  const auto others = Files(other.path());
  for (const std::string& name :
       {first.days.front().date + "/bars.csv", first.days.back().date + "/trades.csv"}) {
    ASSERT_TRUE(files.contains(name) && others.contains(name)) << name;
    EXPECT_NE(others.at(name), files.at(name)) << name;
  }
}

TEST(Market, ADayFolderWrittenAgainKeepsNoFileOfTheRunBefore) {
  TempFolder folder;
  MarketOptions o = Small(3);
  o.days = 4;
  o.trades_days = 4;  // every day with trades
  WriteMarket(folder.path().string(), o);
  o.trades_days = 0;
  WriteMarket(folder.path().string(), o);
  for (const auto& entry : fs::directory_iterator(folder.path())) {
    EXPECT_FALSE(fs::exists(entry.path() / "trades.csv")) << entry.path();
    EXPECT_TRUE(fs::exists(entry.path() / "moneyflow.csv")) << entry.path();
  }
}

}  // namespace
}  // namespace kestrin

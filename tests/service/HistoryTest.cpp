// The service's history in SQLite and its output folder: a day is ingested
// whole or not at all, a date again replaces it, a late day is taken, a
// stock with gaps is read far enough back, and a build that fails half-way
// leaves the database and the output folder as they were.
#include "History.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>

#include "DataOutput.h"
#include "MarketDate.h"
#include "TempFolder.h"
#include "data/FileLayout.h"
#include "platform/FileBytes.h"
#include "service/Tables.h"

namespace kestrin::service {
namespace {

struct Planted {};

// A day with one bar per code, each at `close` from a preclose of 10, and
// money flow for each.
TradingDay Day(const std::string& date, const std::vector<std::string>& codes, double close = 11) {
  TradingDay day;
  day.date = date;
  for (const std::string& code : codes) {
    Bar bar;
    bar.date = date;
    bar.open = bar.low = bar.preclose = 10;
    bar.high = bar.close = close;
    bar.volume = 100;
    bar.amount = 100 * close;
    bar.float_shares = 1e6;
    day.bars[code] = {bar, "股" + code.substr(4)};
    day.flows[code].buy[kSuperLarge] = 1e8;
  }
  return day;
}

TEST(History, AnIngestedDayIsReadBackForABuild) {
  test::TempFolder folder;
  History history(folder.path() / "history.db");
  TradingDay day = Day(Date(0), {"600000", "000001"});
  day.sectors = std::vector<SectorMember>{{"600000", false, "银行"}, {"000001", true, "金融"}};
  history.Ingest(day);
  history.Ingest(Day(Date(1), {"600000"}, 12));
  const Market market = history.Load();
  EXPECT_EQ(market.date, Date(1));
  EXPECT_EQ(market.dates, (std::vector<std::string>{Date(1), Date(0)}));
  ASSERT_EQ(market.stocks.size(), 2u);
  EXPECT_EQ(market.stocks[0].code, "000001");
  EXPECT_EQ(market.stocks[1].name, "股00");  // GBK again
  ASSERT_EQ(market.stocks[1].bars.size(), 2u);
  EXPECT_EQ(market.stocks[1].bars[1].close, 12);
  EXPECT_EQ(market.stocks[1].flows.size(), 2u);
  ASSERT_EQ(market.sectors.size(), 2u);
  EXPECT_EQ(market.sectors[0].name, "银行");
  EXPECT_TRUE(market.sectors[1].is_concept);
  // A build of the earlier date sees only what there was then.
  const Market earlier = history.Load(Date(0));
  EXPECT_EQ(earlier.dates, std::vector<std::string>{Date(0)});
  EXPECT_EQ(earlier.stocks[1].bars.size(), 1u);
  EXPECT_THROW(history.Load("2025-12-31"), HistoryError);
}

TEST(History, ADateAgainReplacesItAndALateDayIsTaken) {
  test::TempFolder folder;
  History history(folder.path() / "history.db");
  TradingDay with_sectors = Day(Date(2), {"600000", "000001"});
  with_sectors.sectors = std::vector<SectorMember>{{"600000", false, "银行"}};
  history.Ingest(with_sectors);
  // The vendor's correction: one stock less, another close, no sectors.
  history.Ingest(Day(Date(2), {"600000"}, 10.5));
  history.Ingest(Day(Date(0), {"600000"}));  // late
  EXPECT_EQ(history.Dates(), (std::vector<std::string>{Date(0), Date(2)}));
  const Market market = history.Load();
  ASSERT_EQ(market.stocks.size(), 1u);
  EXPECT_EQ(market.stocks[0].bars.back().close, 10.5);
  EXPECT_EQ(market.stocks[0].bars.front().date, Date(0));
  EXPECT_TRUE(market.sectors.empty());
}

TEST(History, AnIngestThatFailsHalfWayChangesNothing) {
  test::TempFolder folder;
  const auto file = folder.path() / "history.db";
  {
    History history(file);
    history.Ingest(Day(Date(0), {"600000"}));
  }
  std::string before;
  ASSERT_TRUE(ReadWholeFile(file, before));
  for (int at = 1; at <= 2; ++at) {
    SCOPED_TRACE(at);
    History history(file);
    int calls = 0;
    EXPECT_THROW(history.Ingest(Day(Date(0), {"600000", "000001"}, 13),
                                [&] {
                                  if (++calls == at) throw Planted{};
                                }),
                 Planted);
    // The same day is still what it was, and the database takes the next.
    const Market market = history.Load();
    ASSERT_EQ(market.stocks.size(), 1u);
    EXPECT_EQ(market.stocks[0].bars.back().close, 11);
  }
  std::string after;
  ASSERT_TRUE(ReadWholeFile(file, after));
  EXPECT_EQ(after, before);
}

TEST(History, AStockWithGapsIsReadFarEnoughBack) {
  test::TempFolder folder;
  History history(folder.path() / "history.db");
  // 140 market dates; one stock trades on all, one on the first 40 and
  // the last: it needs bars from before the 130 market dates read at once.
  for (int k = 0; k < 140; ++k) {
    std::vector<std::string> codes = {"600000"};
    if (k < 40 || k == 139) codes.push_back("000001");
    history.Ingest(Day(Date(k), codes));
  }
  const Market market = history.Load();
  EXPECT_EQ(market.dates.size(), kDays);
  ASSERT_EQ(market.stocks.size(), 2u);
  EXPECT_EQ(market.stocks[0].code, "000001");
  EXPECT_EQ(market.stocks[0].bars.size(), 41u);  // all it has
  EXPECT_EQ(market.stocks[1].bars.size(), kBarsNeeded);
  const DataFolder built = BuildDataFolder(market, [](std::string_view) { return "X"; });
  const Rows& strength = built.tables[0].second;
  ASSERT_EQ(strength.size(), 3u);
  EXPECT_EQ(strength[1][1], "000001");
  // 41 bars: a 40-bar gain, no 60-bar one.
  const auto column = [](int k) { return static_cast<size_t>(layout::kStrengthFile.Column(k)); };
  EXPECT_NE(strength[1][column(layout::kGain40)], "");
  EXPECT_EQ(strength[1][column(layout::kGain60)], "");
}

// The number a query of the database gives, or -1.
int64_t Value(const std::filesystem::path& db, const std::string& sql) {
  sqlite3* raw = nullptr;
  sqlite3_open(db.c_str(), &raw);
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(raw, sql.c_str(), -1, &query, nullptr);
  const int64_t value = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int64(query, 0) : -1;
  sqlite3_finalize(query);
  sqlite3_close(raw);
  return value;
}

// How many rows a table of the database holds.
int64_t Rows(const std::filesystem::path& db, const std::string& table) {
  return Value(db, "SELECT count(*) FROM " + table);
}

// The sectors of a built date, as "name:code code" per sector.
std::vector<std::string> SectorsOn(History& history, const std::string& date) {
  std::vector<std::string> sectors;
  for (const Sector& sector : history.Load(date).sectors) {
    std::string text = sector.name + ":";
    for (const std::string& code : sector.codes) text += " " + code;
    sectors.push_back(text);
  }
  return sectors;
}

TEST(History, EachDistinctSectorsFileIsStoredOnceAndEveryDayKeepsItsOwn) {
  test::TempFolder folder;
  const auto db = folder.path() / "history.db";
  History history(db);
  const std::vector<SectorMember> banks = {{"600000", false, "银行"}, {"000001", false, "银行"}};
  const std::vector<SectorMember> chips = {{"600000", true, "芯片"}};
  // Four days give the same file, the fifth another; the sixth gives none.
  for (int k = 0; k < 6; ++k) {
    TradingDay day = Day(Date(k), {"600000", "000001"});
    if (k < 4) day.sectors = banks;
    if (k == 4) day.sectors = chips;
    history.Ingest(day);
  }
  EXPECT_EQ(Rows(db, "sector_sets"), 2);
  EXPECT_EQ(Rows(db, "sector_members"), 3);
  EXPECT_EQ(Rows(db, "sectors"), 4 * 2 + 1);  // the view: every day's file as given
  EXPECT_EQ(SectorsOn(history, Date(2)), std::vector<std::string>{"银行: 600000 000001"});
  EXPECT_EQ(SectorsOn(history, Date(5)), std::vector<std::string>{"芯片: 600000"});
  // A vendor's correction of the first day: the days after it that gave
  // the earlier file keep it.
  TradingDay corrected = Day(Date(0), {"600000", "000001"});
  corrected.sectors = chips;
  history.Ingest(corrected);
  EXPECT_EQ(SectorsOn(history, Date(0)), std::vector<std::string>{"芯片: 600000"});
  EXPECT_EQ(SectorsOn(history, Date(1)), std::vector<std::string>{"银行: 600000 000001"});
  // A file no day gives any more goes with its last day.
  for (int k = 1; k < 4; ++k) history.Drop(Date(k));
  EXPECT_EQ(Rows(db, "sector_sets"), 1);
  EXPECT_EQ(Rows(db, "sector_members"), 1);
}

TEST(History, AnEarlierDatabaseIsBroughtToThisOneWithItsSectors) {
  test::TempFolder folder;
  const auto db = folder.path() / "history.db";
  {
    // The tables as an earlier engine made them, each sectors.csv whole.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
    const char* sql =
        "CREATE TABLE days (date TEXT PRIMARY KEY) WITHOUT ROWID;"
        "CREATE TABLE bars (date TEXT NOT NULL, code TEXT NOT NULL, name TEXT NOT NULL, open "
        "REAL, high REAL, low REAL, close REAL, preclose REAL, volume REAL, amount REAL, "
        "float_shares REAL, PRIMARY KEY (date, code)) WITHOUT ROWID;"
        "CREATE TABLE flows (date TEXT NOT NULL, code TEXT NOT NULL, buy_elg REAL, sell_elg "
        "REAL, buy_lg REAL, sell_lg REAL, buy_md REAL, sell_md REAL, buy_sm REAL, sell_sm REAL, "
        "PRIMARY KEY (date, code)) WITHOUT ROWID;"
        "CREATE TABLE stocks (code TEXT PRIMARY KEY, first_date TEXT NOT NULL) WITHOUT ROWID;"
        "CREATE TABLE sectors (date TEXT NOT NULL, position INTEGER NOT NULL, code TEXT NOT "
        "NULL, kind TEXT NOT NULL, sector TEXT NOT NULL, PRIMARY KEY (date, position)) WITHOUT "
        "ROWID;"
        "INSERT INTO days VALUES ('2026-01-01'), ('2026-01-02'), ('2026-01-03');"
        "INSERT INTO bars VALUES ('2026-01-03', '600000', 'A', 10, 11, 9, 10, 10, 1, 1, 1);"
        "INSERT INTO stocks VALUES ('600000', '2026-01-03');"
        "INSERT INTO sectors VALUES ('2026-01-01', 0, '600000', '\xE8\xA1\x8C\xE4\xB8\x9A', "
        "'\xE9\x93\xB6\xE8\xA1\x8C'), ('2026-01-01', 1, '000001', "
        "'\xE6\xA6\x82\xE5\xBF\xB5', 'X'), ('2026-01-02', 0, '600000', "
        "'\xE8\xA1\x8C\xE4\xB8\x9A', '\xE9\x93\xB6\xE8\xA1\x8C'), ('2026-01-02', 1, "
        "'000001', '\xE6\xA6\x82\xE5\xBF\xB5', 'X');";
    ASSERT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
  }
  History history(db);
  EXPECT_EQ(SectorsOn(history, "2026-01-03"),
            (std::vector<std::string>{"银行: 600000", "X: 000001"}));
  EXPECT_EQ(Rows(db, "sector_sets"), 1);
  EXPECT_EQ(Rows(db, "sectors"), 4);
  EXPECT_EQ(history.Dates().size(), 3u);
  // Its stocks' bars are counted once, and from then on as days come.
  EXPECT_EQ(Value(db, "SELECT bars FROM stocks WHERE code = '600000'"), 1);
  history.Ingest(Day("2026-01-04", {"600000"}));
  EXPECT_EQ(Value(db, "SELECT bars FROM stocks WHERE code = '600000'"), 2);
}

// The trading days a stock has been listed, as the day's facts say them.
std::string DaysListed(const Market& market, const std::string& code) {
  const DataFolder folder =
      BuildDataFolder(market, [](std::string_view) { return std::string("AB"); });
  for (const auto& [name, rows] : folder.tables) {
    if (name != layout::kQuoteFile.name) continue;
    for (const auto& row : rows) {
      if (row[layout::kCodeCol] == code) {
        return row[static_cast<size_t>(layout::kQuoteFile.Column(layout::kDaysListed))];
      }
    }
  }
  return "<none>";
}

TEST(History, EachStocksBarsAreCountedAsTheyComeAndGo) {
  test::TempFolder folder;
  const auto db = folder.path() / "history.db";
  History history(db);
  // 70 days of 600000; 000001 trades on the last 10; on the last day
  // 600000's name carries the risk warning.
  for (int k = 0; k < 70; ++k) {
    TradingDay day = Day(Date(k), k < 60 ? std::vector<std::string>{"600000"}
                                         : std::vector<std::string>{"600000", "000001"});
    if (k == 69) day.bars["600000"].second = "*ST股00";
    history.Ingest(day);
  }
  Market market = history.Load();
  ASSERT_EQ(market.stocks.size(), 2u);
  const StockHistory& a = market.stocks[1];
  EXPECT_EQ(a.bars.size(), kBarsNeeded);
  EXPECT_EQ(a.bars_before, 5);
  EXPECT_EQ(a.first_date, Date(0));
  EXPECT_TRUE(a.bars.back().risk_warning);
  EXPECT_FALSE(a.bars[63].risk_warning);
  EXPECT_EQ(market.stocks[0].bars_before, 0);
  EXPECT_EQ(DaysListed(market, "600000"), "70");
  EXPECT_EQ(DaysListed(market, "000001"), "10");
  // A day again replaces it: the count stays; a day dropped is one bar
  // fewer; a build of an earlier date counts the bars up to it.
  history.Ingest(Day(Date(69), {"600000", "000001"}));
  EXPECT_EQ(Value(db, "SELECT bars FROM stocks WHERE code = '600000'"), 70);
  history.Drop(Date(10));
  EXPECT_EQ(DaysListed(history.Load(), "600000"), "69");
  EXPECT_EQ(history.Load(Date(68)).stocks[1].bars_before, 3);  // 68 up to it, 65 read
  EXPECT_EQ(DaysListed(history.Load(Date(68)), "600000"), "68");
  history.Drop(Date(60));
  EXPECT_EQ(DaysListed(history.Load(), "000001"), "9");
}

TEST(History, TheLastStocksFileOnOrBeforeTheDateGivesTheListingFacts) {
  test::TempFolder folder;
  History history(folder.path() / "history.db");
  TradingDay first = Day(Date(0), {"600000", "000001"});
  first.listings = std::map<std::string, Listing>{{"600000", {"2001-08-27", 1e9}},
                                                  {"000001", {"1991-04-03", std::nullopt}}};
  history.Ingest(first);
  history.Ingest(Day(Date(1), {"600000", "000001"}));
  TradingDay third = Day(Date(2), {"600000", "000001"});
  third.listings = std::map<std::string, Listing>{{"600000", {std::nullopt, 2e9}}};
  history.Ingest(third);
  const Market earlier = history.Load(Date(1));
  ASSERT_EQ(earlier.stocks.size(), 2u);
  EXPECT_EQ(earlier.stocks[1].list_date, "2001-08-27");
  EXPECT_EQ(earlier.stocks[1].total_shares, 1e9);
  EXPECT_EQ(earlier.stocks[0].list_date, "1991-04-03");
  EXPECT_EQ(earlier.stocks[0].total_shares, std::nullopt);
  // The newest file is the whole master: what it leaves out is not known.
  const Market latest = history.Load();
  EXPECT_EQ(latest.stocks[1].list_date, std::nullopt);
  EXPECT_EQ(latest.stocks[1].total_shares, 2e9);
  EXPECT_EQ(latest.stocks[0].list_date, std::nullopt);
  history.Drop(Date(2));
  EXPECT_EQ(history.Load().stocks[1].total_shares, 1e9);
}

TEST(History, ABuildOfAnEarlierDateAndTodaysAgreeOnThatDatesSectors) {
  test::TempFolder folder;
  History history(folder.path() / "history.db");
  // 银行 is 600000 until date 2, then 600000 and 000001; 旧 goes on date 2.
  for (int k = 0; k < 4; ++k) {
    TradingDay day = Day(Date(k), {"600000", "000001"});
    if (k == 0)
      day.sectors = std::vector<SectorMember>{{"600000", false, "银行"}, {"000001", false, "旧"}};
    if (k == 2) {
      day.sectors = std::vector<SectorMember>{{"600000", false, "银行"}, {"000001", false, "银行"}};
    }
    history.Ingest(day);
  }
  auto industries = [&](const std::string& date) {
    const DataFolder built =
        BuildDataFolder(history.Load(date), [](std::string_view) { return std::string(); });
    for (const auto& [name, rows] : built.tables) {
      if (name == layout::kIndustryFile.name) return rows;
    }
    return service::Rows{};
  };
  const service::Rows then = industries(Date(1)), now = industries(Date(3));
  // Each member's main force is 1 亿 a day.
  ASSERT_EQ(then.size(), 4u);
  EXPECT_EQ(then[2], (std::vector<std::string>{"1", "银行", "1.000", "1.000"}));
  EXPECT_EQ(then[3], (std::vector<std::string>{"2", "旧", "1.000", "1.000"}));
  ASSERT_EQ(now.size(), 3u);
  EXPECT_EQ(now[2], (std::vector<std::string>{"1", "银行", "2.000", "2.000", "1.000", "1.000"}));
}

TEST(DataOutput, AFolderThatFailsHalfWayLeavesTheOldOne) {
  test::TempFolder folder;
  const auto out = folder.path() / "data";
  const auto db = folder.path() / "history.db";
  std::optional<History> history(std::in_place, db);
  history->Ingest(Day(Date(0), {"600000"}));
  const DataFolder built = BuildDataFolder(history->Load(), [](std::string_view) { return "X"; });
  WriteDataFolder(built, out);
  std::string first;
  ASSERT_TRUE(ReadWholeFile(out / layout::kStrengthFile.name, first));
  history->Ingest(Day(Date(1), {"600000"}, 12));
  const DataFolder next = BuildDataFolder(history->Load(), [](std::string_view) { return "X"; });
  history.reset();
  std::string db_before;
  ASSERT_TRUE(ReadWholeFile(db, db_before));
  int files = 0;
  EXPECT_THROW(WriteDataFolder(next, out,
                               [&] {
                                 if (++files == 3) throw Planted{};
                               }),
               Planted);
  std::string now;
  ASSERT_TRUE(ReadWholeFile(out / layout::kStrengthFile.name, now));
  EXPECT_EQ(now, first);
  std::string date;
  ASSERT_TRUE(ReadWholeFile(out / layout::kDateFileName, date));
  EXPECT_EQ(date, Date(0) + "\r\n");
  // Nothing else is left beside it.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    ++entries;
  }
  EXPECT_EQ(entries, 2u);  // the database and the output
  // The history is as it was, and reads back whole.
  std::string db_after;
  ASSERT_TRUE(ReadWholeFile(db, db_after));
  EXPECT_EQ(db_after, db_before);
  EXPECT_EQ(History(db).Load().dates.size(), 2u);
  WriteDataFolder(next, out);
  ASSERT_TRUE(ReadWholeFile(out / layout::kDateFileName, date));
  EXPECT_EQ(date, Date(1) + "\r\n");
}

}  // namespace
}  // namespace kestrin::service

#include "service/DayFolder.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "data/MarketCodes.h"
#include "data/TextUtil.h"
#include "platform/Gbk.h"
#include "service/Trades.h"
#include "service/VendorFields.h"

namespace kestrin::service {

namespace {

// A name (UTF-8) in GBK; an error naming the row when GBK cannot hold it.
std::string GbkName(const CsvReader& csv, size_t column) {
  for (const char c : csv.Field(column)) {
    if (static_cast<unsigned char>(c) < 0x20) csv.Fail(column, "a control character in a name");
  }
  const std::string_view utf8 = TrimView(csv.Field(column));
  const std::string gbk = Utf8ToGbk(utf8);
  if (GbkToUtf8(gbk) != utf8) csv.Fail(column, "a name that GBK cannot hold");
  if (gbk.empty()) csv.Fail(column, "empty");
  return gbk;
}

void ReadBars(const std::filesystem::path& file, TradingDay& day) {
  CsvReader csv(file);
  const size_t code = csv.Column("code"), name = csv.Column("name"), open = csv.Column("open"),
               high = csv.Column("high"), low = csv.Column("low"), close = csv.Column("close"),
               preclose = csv.Column("preclose"), volume = csv.Column("volume"),
               amount = csv.Column("amount"), float_shares = csv.Column("float_shares");
  while (csv.Next()) {
    Bar bar;
    bar.date = day.date;
    const std::string stock = ShareCode(csv, code);
    bar.open = Price(csv, open);
    bar.high = Price(csv, high);
    bar.low = Price(csv, low);
    bar.close = Price(csv, close);
    bar.preclose = Price(csv, preclose);
    if (bar.high < bar.low) csv.Fail(high, "below the low");
    bar.volume = AtLeastZero(csv, volume);
    bar.amount = AtLeastZero(csv, amount);
    bar.float_shares = AtLeastZero(csv, float_shares);
    std::string stock_name = GbkName(csv, name);
    if (!day.bars.emplace(stock, std::make_pair(bar, std::move(stock_name))).second) {
      csv.Fail(code, "the same code again this day");
    }
  }
}

void ReadFlows(const std::filesystem::path& file, TradingDay& day) {
  CsvReader csv(file);
  const size_t code = csv.Column("code");
  const char* names[] = {"buy_elg", "sell_elg", "buy_lg", "sell_lg",
                         "buy_md",  "sell_md",  "buy_sm", "sell_sm"};
  std::array<size_t, 8> columns{};
  for (size_t k = 0; k < columns.size(); ++k) columns[k] = csv.Column(names[k]);
  while (csv.Next()) {
    const std::string stock = ShareCode(csv, code);
    Flow flow;
    for (size_t size = 0; size < kOrderSizes; ++size) {
      flow.buy[size] = AtLeastZero(csv, columns[2 * size]);
      flow.sell[size] = AtLeastZero(csv, columns[2 * size + 1]);
    }
    if (!day.flows.emplace(stock, flow).second) csv.Fail(code, "the same code again this day");
  }
}

// stocks.csv: each stock's listing date and total shares (either may be
// empty: not known).
std::map<std::string, Listing> ReadListings(const std::filesystem::path& file,
                                            const TradingDay& day) {
  CsvReader csv(file);
  const size_t code = csv.Column("code"), list_date = csv.Column("list_date"),
               total_shares = csv.Column("total_shares");
  std::map<std::string, Listing> listings;
  while (csv.Next()) {
    const std::string stock = ShareCode(csv, code);
    Listing listing;
    const auto bar = day.bars.find(stock);
    if (const std::string_view date = TrimView(csv.Field(list_date)); !date.empty()) {
      if (!IsDate(date)) csv.Fail(list_date, "not a date (YYYY-MM-DD)");
      // A stock cannot trade before it is listed.
      if (bar != day.bars.end() && date > day.date) csv.Fail(list_date, "after the day it trades");
      listing.list_date = std::string(date);
    }
    if (!TrimView(csv.Field(total_shares)).empty()) {
      listing.total_shares = AtLeastZero(csv, total_shares);
      if (bar != day.bars.end() && *listing.total_shares < bar->second.first.float_shares) {
        csv.Fail(total_shares, "fewer than the day's float shares");
      }
    }
    if (!listings.emplace(stock, listing).second) csv.Fail(code, "the same code again this day");
  }
  return listings;
}

std::vector<SectorMember> ReadSectors(const std::filesystem::path& file) {
  CsvReader csv(file);
  const size_t code = csv.Column("code"), kind = csv.Column("kind"), sector = csv.Column("sector");
  std::vector<SectorMember> members;
  while (csv.Next()) {
    SectorMember member;
    member.code = ShareCode(csv, code);
    const std::string_view what = TrimView(csv.Field(kind));
    if (what == "\xE8\xA1\x8C\xE4\xB8\x9A") {  // 行业, in UTF-8
      member.is_concept = false;
    } else if (what == "\xE6\xA6\x82\xE5\xBF\xB5") {  // 概念
      member.is_concept = true;
    } else {
      // The words in UTF-8, like the file and the message's other parts.
      csv.Fail(kind, "neither \xE8\xA1\x8C\xE4\xB8\x9A nor \xE6\xA6\x82\xE5\xBF\xB5");
    }
    member.sector = GbkName(csv, sector);
    members.push_back(std::move(member));
  }
  return members;
}

}  // namespace

bool IsDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  uint64_t year = 0, month = 0, day = 0;
  if (!ParseWholeNumber(text.substr(0, 4), year) || !ParseWholeNumber(text.substr(5, 2), month) ||
      !ParseWholeNumber(text.substr(8, 2), day)) {
    return false;
  }
  const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(year)),
                                         std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  return year >= 1990 && date.ok();
}

bool IsStockCode(std::string_view text) {
  return codes::ClassOf(text).has_value();
}

TradingDay ReadTradingDay(const std::filesystem::path& folder) {
  TradingDay day;
  day.date = folder.filename().string();
  if (day.date.empty()) day.date = folder.parent_path().filename().string();
  if (!IsDate(day.date)) {
    throw InputError(folder.string() + ": the folder's name is not a date (YYYY-MM-DD)");
  }
  const std::filesystem::path bars = folder / "bars.csv";
  std::error_code error;
  if (!std::filesystem::is_regular_file(bars, error)) {
    throw InputError(folder.string() + ": no bars.csv");
  }
  ReadBars(bars, day);
  if (day.bars.empty()) throw InputError(folder.string() + ": bars.csv holds no row");
  if (std::filesystem::is_regular_file(folder / "moneyflow.csv", error)) {
    ReadFlows(folder / "moneyflow.csv", day);
  } else if (std::filesystem::is_regular_file(folder / "trades.csv", error)) {
    TradesClassing classing{};
    day.flows = AddUpTrades(folder / "trades.csv", TradesReading::kFastWhenPlain, &classing);
    day.trades_classing = classing;
  }
  if (std::filesystem::is_regular_file(folder / "stocks.csv", error)) {
    day.listings = ReadListings(folder / "stocks.csv", day);
  }
  if (std::filesystem::is_regular_file(folder / "sectors.csv", error)) {
    day.sectors = ReadSectors(folder / "sectors.csv");
  }
  return day;
}

}  // namespace kestrin::service

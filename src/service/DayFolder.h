// A trading day's folder as a data vendor delivers it, read and checked:
// bars.csv, moneyflow.csv or trades.csv, and sectors.csv and stocks.csv when
// the day brings them (the README's "Input" describes the files). Anything malformed is an
// InputError naming the file, the line and the field; nothing is half read.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "service/CsvReader.h"
#include "service/Market.h"
#include "service/Trades.h"

namespace kestrin::service {

struct SectorMember {
  std::string code;
  bool is_concept = false;
  std::string sector;  // GBK
};

// A stock's facts in the vendor's security master (stocks.csv).
struct Listing {
  std::optional<std::string> list_date;  // YYYY-MM-DD
  std::optional<double> total_shares;    // shares
};

struct TradingDay {
  std::string date;  // the folder's name, YYYY-MM-DD
  // By code: the day's bar and the stock's name (GBK) that day.
  std::map<std::string, std::pair<Bar, std::string>> bars;
  std::map<std::string, Flow> flows;
  // How trades.csv's trades were classed, when the flows were added up from
  // it.
  std::optional<TradesClassing> trades_classing;
  // The day's sectors.csv, in its order; none when the day has none.
  std::optional<std::vector<SectorMember>> sectors;
  // The day's stocks.csv by code; none when the day has none.
  std::optional<std::map<std::string, Listing>> listings;
};

// Reads a day's folder; InputError for a folder whose name is no date, a
// missing or empty bars.csv, or any malformed row.
TradingDay ReadTradingDay(const std::filesystem::path& folder);

// A price that can be right: at least a cent, below a bound no share of
// these markets comes near (yuan). Prices outside it are refused.
inline constexpr double kLowestPrice = 0.01;
inline constexpr double kPriceBound = 100000;
inline bool IsPrice(double value) {
  return value >= kLowestPrice && value < kPriceBound;
}

// Whether a text is a date YYYY-MM-DD of the calendar.
bool IsDate(std::string_view text);
// Whether a text is a share's code: six digits that the markets' table
// (data/MarketCodes.h) knows. Anything else (an index, a fund, a typo) is a
// vendor's mistake.
bool IsStockCode(std::string_view text);
inline constexpr char kNotAShareCode[] = "not a share's code (six digits the markets' table knows)";

}  // namespace kestrin::service

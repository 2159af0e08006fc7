// One stock's days as the chart draws them and `xqmtool series` prints them:
// the four capital values, the main force, the growth coefficient and the
// prices and volume of each day, oldest first, with the day names the files
// give and the stock's gains from the strength file.
#pragma once

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "analysis/StockRows.h"
#include "data/ProgramFolder.h"
#include "data/StringGrid.h"

namespace kestrin {

struct StockSeries {
  // The values of a day as the files hold them (trimmed; empty where a file
  // has no such day or no such stock).
  enum Value { kHuge, kLarge, kMedium, kSmall, kMainForce, kGrowth, kValues };
  static constexpr size_t kPrices = 5;
  static constexpr double kNoPrice = std::numeric_limits<double>::quiet_NaN();
  struct Day {
    std::string name;  // "T-3", as the files call it
    std::array<std::string, kValues> texts;
    // The numbers of the texts; NaN for an empty text or one that is no number.
    std::array<double, kValues> values;
    // Open, high, low, close and volume (in 手) as the price file holds them,
    // in the order of layout::Price.
    std::array<std::string, kPrices> price_texts;
    // Their numbers; all NaN unless the day is a sound one: every number
    // there, the prices above zero, the low no higher than the open and the
    // close and the high no lower, the volume not below zero.
    std::array<double, kPrices> prices = {kNoPrice, kNoPrice, kNoPrice, kNoPrice, kNoPrice};
    bool HasPrices() const { return !std::isnan(prices[0]); }
    // The day's return in % as the price file gives it (close/preclose,
    // right on an ex-rights day too), and its number: empty and NaN for a
    // price file of five values a day, or a day without sound prices.
    std::string change_text;
    double change = kNoPrice;
  };

  std::string code, name;
  std::vector<Day> days;  // oldest first; as many as the longest of the files has
  // The 5/10/20/30/40/60-day gains of the strength file (texts, may be empty).
  std::array<std::string, 6> gains;
  // What could not be read (missing or damaged files, the stock in none).
  std::string notice;
  bool found = false;  // the stock is in at least one of the files
};

// Reads the stock's rows from the capital, main-force, growth, price and
// strength files as they are on disk now. `codes` is the code list (for the
// name). A missing price file is no notice: older data have none.
StockSeries ReadStockSeries(ProgramFolder& files, const std::string& code, const StringGrid& codes);

// The numbers of a day's price texts (open, high, low, close, volume) when
// they make a sound day (see StockSeries::Day::prices); all NaN otherwise.
std::array<double, StockSeries::kPrices> SoundPrices(
    const std::array<std::string, StockSeries::kPrices>& texts);

// Which layout a price file has, from the header rows read with its rows:
// six values a day, or the five of an earlier service.
const layout::TableFile& PriceLayoutOf(const StockRows& rows);

// The newest close of a price file's row, and that day's return in % as the
// file gives it: both empty where the day has no sound prices, the return
// empty in a file of five values a day (never two closes divided: that is
// wrong on an ex-rights day).
std::pair<std::string, std::string> NewestPriceAndChange(const RowCells* row,
                                                         const layout::TableFile& file);

// The series as CSV (UTF-8): a header line, then one line per day.
std::string StockSeriesCsv(const StockSeries& series);

}  // namespace kestrin

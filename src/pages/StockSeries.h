// One stock's days as the chart draws them and `xqmtool series` prints them:
// the four capital values, the main force and the growth coefficient of each
// day, oldest first, with the day names the files give and the stock's
// gains from the strength file.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/ProgramFolder.h"
#include "data/StringGrid.h"

namespace kestrin {

struct StockSeries {
  // The values of a day as the files hold them (trimmed; empty where a file
  // has no such day or no such stock).
  enum Value { kHuge, kLarge, kMedium, kSmall, kMainForce, kGrowth, kValues };
  struct Day {
    std::string name;  // "T-3", as the files call it
    std::array<std::string, kValues> texts;
    // The numbers of the texts; NaN for an empty text or one that is no number.
    std::array<double, kValues> values;
  };

  std::string code, name;
  std::vector<Day> days;  // oldest first; as many as the longest of the files has
  // The 5/10/20/30/40/60-day gains of the strength file (texts, may be empty).
  std::array<std::string, 6> gains;
  // What could not be read (missing or damaged files, the stock in none).
  std::string notice;
  bool found = false;  // the stock is in at least one of the files
};

// Reads the stock's rows from the capital, main-force, growth and strength
// files as they are on disk now. `codes` is the code list (for the name).
StockSeries ReadStockSeries(ProgramFolder& files, const std::string& code, const StringGrid& codes);

// The series as CSV (UTF-8): a header line, then one line per day.
std::string StockSeriesCsv(const StockSeries& series);

}  // namespace kestrin

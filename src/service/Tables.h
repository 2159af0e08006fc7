// The service's tables, computed from a market's history with the service's
// published definitions (the README's "Data service" section): every file
// the client reads, as rows of GBK text in the layouts of data/FileLayout.h.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "service/Market.h"

namespace kestrin::service {

using Rows = std::vector<std::vector<std::string>>;

// A data folder's contents, before they are stored.
struct DataFolder {
  std::vector<std::pair<std::string, Rows>> tables;  // the reversed-record files, by name
  Rows band;                                         // xqmband.bin
  Rows stock_types;                                  // stocktype.bin
  std::vector<std::string> line_list;                // xqmstockdata_7.bin's lines
  std::string date;                                  // xqmdata.txt's
};

// The abbreviation of a stock's name (GBK): its pinyin initials.
using Abbreviate = std::function<std::string(std::string_view name)>;

// How many of a stock's bars before D a build needs at most: 60 for the
// longest gain, and for the growth coefficient of the oldest of the last 60
// market dates the 5 bars before it.
inline constexpr size_t kBarsNeeded = 65;
inline constexpr size_t kDays = 60;  // market dates in the day-grouped files

DataFolder BuildDataFolder(const Market& market, const Abbreviate& abbreviate);

// A day's label in the day-grouped files: "MM-DD".
std::string DayLabel(std::string_view date);

}  // namespace kestrin::service

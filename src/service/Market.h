// What the service's engine knows of a market: each stock's bars and money
// flow by date, its name, and the sectors with their members. The history
// keeps them; a build reads what it needs of them into these.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/FileLayout.h"

namespace kestrin::service {

// One stock's trading day. Prices in yuan, volume and float shares in
// shares, amount in yuan.
struct Bar {
  std::string date;  // YYYY-MM-DD
  double open = 0, high = 0, low = 0, close = 0;
  double preclose = 0;  // the exchange's reference price (adjusted on ex-rights days)
  double volume = 0, amount = 0, float_shares = 0;
  bool risk_warning = false;  // the day's name begins with ST or *ST

  double Return() const { return close / preclose - 1; }
};

// The order sizes of the money flow, as the layout names them.
using layout::OrderSize;
using enum layout::OrderSize;

// One stock's amounts bought and sold on a day, by order size, in yuan.
struct Flow {
  std::array<double, kOrderSizes> buy{}, sell{};

  double Net(int size) const {
    return buy[static_cast<size_t>(size)] - sell[static_cast<size_t>(size)];
  }
  // Super-large and large: the main force.
  double MainForce() const { return Net(kSuperLarge) + Net(kLarge); }
};

struct StockHistory {
  std::string code;                   // six digits
  std::string name;                   // GBK, as of its newest bar
  std::vector<Bar> bars;              // oldest first, up to the build's date
  std::map<std::string, Flow> flows;  // by date
  // The stock's bars in the history before bars.front(), and the date of
  // its first bar there.
  int64_t bars_before = 0;
  std::string first_date;
  // The vendor's security master, as last given on or before the build's
  // date (stocks.csv): the listing date, and the total shares.
  std::optional<std::string> list_date;
  std::optional<double> total_shares;
};

struct Sector {
  bool is_concept = false;  // a concept sector, else an industry
  std::string name;         // GBK
  std::vector<std::string> codes;
};

// What a build reads: the date D, the market dates up to it, the stocks
// (each with at least its last 65 bars up to D, or all it has) and the
// sectors of each market date: the last sectors.csv given on or before it.
struct Market {
  std::string date;
  std::vector<std::string> dates;  // the last market dates up to D, newest first
  std::vector<StockHistory> stocks;
  std::vector<Sector> sectors;  // in force on D, in the order they were given
  // The sets of sectors in force on the market dates, and for each date
  // (as `dates`) the index of its set, or -1 before the first set given.
  // Empty `sector_sets`: `sectors` holds for every date.
  std::vector<std::vector<Sector>> sector_sets;
  std::vector<int> set_of_date;
  // Every market date of the history up to D, oldest first: the trading
  // days since a listing date count them.
  std::vector<std::string> all_dates;
};

}  // namespace kestrin::service

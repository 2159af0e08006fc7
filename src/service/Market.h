// What the service's engine knows of a market: each stock's bars and money
// flow by date, its name, and the sectors with their members. The history
// keeps them; a build reads what it needs of them into these.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

namespace kestrin::service {

// One stock's trading day. Prices in yuan, volume and float shares in
// shares, amount in yuan.
struct Bar {
  std::string date;  // YYYY-MM-DD
  double open = 0, high = 0, low = 0, close = 0;
  double preclose = 0;  // the exchange's reference price (adjusted on ex-rights days)
  double volume = 0, amount = 0, float_shares = 0;

  double Return() const { return close / preclose - 1; }
};

// The order sizes of the money flow: super-large, large, medium, small.
enum OrderSize { kSuperLarge, kLarge, kMedium, kSmall, kOrderSizes };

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
};

struct Sector {
  bool is_concept = false;  // a concept sector, else an industry
  std::string name;         // GBK
  std::vector<std::string> codes;
};

// What a build reads: the date D, the market dates up to it, the stocks
// (each with at least its last 65 bars up to D, or all it has) and the
// sectors in the order they were first given.
struct Market {
  std::string date;
  std::vector<std::string> dates;  // the last market dates up to D, newest first
  std::vector<StockHistory> stocks;
  std::vector<Sector> sectors;
};

}  // namespace kestrin::service

// One stock's trading day in the simulated market: its bar from the day's
// reference price, the exchange's limits, and its money flow by order size.
#pragma once

#include <cstdint>

#include "MarketPlan.h"
#include "SampleRandom.h"

namespace kestrin {

// Prices and amounts in cents (hundredths of a yuan), volumes in shares.
struct DayBar {
  int64_t preclose = 0;
  int64_t open = 0;
  int64_t high = 0;
  int64_t low = 0;
  int64_t close = 0;
  int64_t volume = 0;
  int64_t amount = 0;
};

// The reference price of the stock's ex-rights day after a close.
int64_t ExRightsReference(int64_t close, const MarketStock& stock);

// The stock's day `day` of its random walk: the close within the day's
// price limits of the code table (some days at a limit), open, high and low
// around it, the volume from its turnover and an amount at a price between
// the low and the high. In its first 5 days a new stock has no limit: its
// listing day jumps well above the issue price, as new listings do. A stock
// that closed at its upper limit the day before (`after_limit_up`) closes
// there again one day in three, as limits in a row go.
DayBar SimulateDay(const MarketStock& stock, int64_t preclose, int64_t float_shares, int day,
                   bool after_limit_up, Random& rng);

// The day's amount bought and sold by order size (super-large, large,
// medium, small), in cents: each side adds up to the bar's amount. Larger
// stocks trade more in large orders; the large orders lean with the move.
struct MoneyFlow {
  int64_t buy[4];
  int64_t sell[4];
};
MoneyFlow SplitAmount(const MarketStock& stock, const DayBar& bar, Random& rng);

// The share of the day's amount each order size takes, for a stock of the
// given size (0 smallest to 1 largest).
void SizeShares(double size, double shares[4]);

}  // namespace kestrin

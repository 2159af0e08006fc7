// A stock's individual trades of one day in the simulated market, written as
// they are made (a whole market's day holds millions).
#pragma once

#include "CsvWriter.h"
#include "MarketDay.h"
#include "MarketPlan.h"
#include "SampleRandom.h"

namespace kestrin {

// Writes the stock's trades of the day to `out` as rows code,time,price,
// volume,side: times from 09:30:00 to 14:59:59 (the lunch break skipped) in
// order, sides B (buyer's order), S (seller's) or N (the opening auction and
// a few others), amounts of every order size. Their volumes add up to the
// bar's volume; the first is at the open, the last at the close, every price
// within the bar's low and high. The bar then takes the trades' open, high,
// low and amount.
void WriteTrades(CsvWriter& out, const MarketStock& stock, DayBar& bar, Random& rng);

}  // namespace kestrin

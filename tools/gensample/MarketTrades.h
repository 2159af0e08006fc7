// A stock's individual trades of one day in the simulated market, written as
// they are made (a whole market's day holds millions).
#pragma once

#include "CsvWriter.h"
#include "MarketDay.h"
#include "MarketPlan.h"
#include "SampleRandom.h"

namespace kestrin {

// trades.csv's header row: code,time,price,volume,side,buy_order,sell_order.
void WriteTradesHeader(CsvWriter& out);

// Writes the stock's trades of the day to `out` as rows code,time,price,
// volume,side,buy_order,sell_order: times from 09:30:00 to 14:59:59 (the
// lunch break skipped) in order, sides B (the buy order came in and met a
// resting sell order), S (the other way) or N (the opening auction's and a
// few others, between two resting orders). Orders come in one after
// another, of every size; most fill in one trade, but half the
// super-large ones and a quarter of the large ones fill in 2 to 40 trades
// of a small or medium order's amount each. A resting order fills over one
// trade or a few. Orders are numbered from 1 for each stock and day, in
// the order they first trade (an exchange numbers them per channel as they
// arrive; one sequence per stock is enough here), so a number names one
// order of the stock that day. The trades' volumes add up to the bar's
// volume; the first is at the open, the last at the close, every price
// within the bar's low and high. The bar then takes the trades' open,
// high, low and amount.
void WriteTrades(CsvWriter& out, const MarketStock& stock, DayBar& bar, Random& rng);

}  // namespace kestrin

// The sample's prices, and the values of the other tables that follow from
// them: the strength table's gains are those of the price file's closes, and
// the trend table's price, month high and month low are its candles'.
#pragma once

#include <string>
#include <vector>

#include "SampleRandom.h"
#include "data/DataWriter.h"
#include "data/FileLayout.h"

namespace kestrin {

// Which layout a price file's rows have: six values a day, or the five of
// an earlier service (its second header row tells).
const layout::TableFile& PriceLayoutOf(const TextTable& prices);

// One day as the price file holds it, each price rounded to its 2 decimals.
struct SampleCandle {
  double open = 0, high = 0, low = 0, close = 0, volume = 0;
};

// The day after a close of `before`: it closes at `close` (rounded), opens
// near `before`, its high and low beyond both; volume as given.
SampleCandle CandleAfter(double before, double close, double volume, Random& rng);

// Closes from today (index 0) back `days - 1` days, each a day's move of
// about `spread` (a fraction) from the next, passing through each anchor:
// {day, close}, days ascending from 0. Rounded to 2 decimals, never below
// 0.5.
std::vector<double> ClosesThrough(const std::vector<std::pair<int, double>>& anchors, int days,
                                  double spread, Random& rng);

// Writes each stock's gains into the strength table's rows and its price,
// month high and month low into the trend table's rows, from its row of the
// price file (by code): a gain over more days than the file holds, or over
// a day without a sound close, is left empty.
void PutPriceFacts(const TextTable& prices, TextTable& strength, TextTable& trend);

// The day's facts (xqmstockdata_13.bin) of each stock of the price file, on
// `date`: the newest day's return, where its close stands against the price
// limits (the price file's closes: the sample has no ex-rights days), the
// bars in a row at the upper limit, the trading days since listing (the
// weekdays since July 1 of the code list's listing year) and the market
// values from the code list's shares.
TextTable QuoteRows(const TextTable& prices, const TextTable& band, const std::string& date);

}  // namespace kestrin

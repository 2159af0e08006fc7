// The chart of one stock's days, without drawing it: what each of its panels
// shows (prices and volume when the price file has them, capital flow, main
// force, growth coefficient), their scales with round ticks fitted to the
// days on screen, and where each day lies along the shared day axis.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "analysis/StockSeries.h"

namespace kestrin {

// A scale from `low` to `high` with ticks every `step`, all round numbers
// (1, 2 or 5 times a power of ten).
struct AxisScale {
  double low = 0, high = 1, step = 0.5;
  std::vector<double> Ticks() const;
  // Where a value lies in a band from `top` (high) to `bottom` (low).
  double Y(double value, double top, double bottom) const;
  // The decimals a tick label needs.
  int Decimals() const;
};
// The round scale that holds lo..hi (and zero when `with_zero`), with at
// most about `ticks` steps. Values that are not finite are ignored; nothing
// finite gives 0..1.
AxisScale RoundScale(double lo, double hi, bool with_zero, int ticks = 5);

struct ChartModel {
  int days = 0;
  // Per day, oldest first. A missing value is NaN.
  std::vector<std::array<double, 4>> capital;    // huge, large, medium, small
  std::vector<double> capital_up, capital_down;  // the day's positive and negative sums
  std::vector<double> capital_total;             // running total of the days' sums
  std::vector<double> main_force, main_force_total;
  std::vector<double> growth;
  AxisScale capital_bars, capital_line, main_force_bars, main_force_line, growth_scale;

  // Prices, per day, oldest first, forward-adjusted to the newest day as
  // the price file holds them (前复权): open, high, low, close, all NaN for
  // a day without sound prices; the volume (手), and the moving averages of
  // the close (5, 10, 20 days) and of the volume (5 days).
  enum Candle { kCandleOpen, kCandleHigh, kCandleLow, kCandleClose };
  std::vector<std::array<double, 4>> candles;
  std::vector<double> volume, ma5, ma10, ma20, volume_ma5;
  std::vector<double> change;  // the day's return in %, NaN where none
  bool has_prices = false;     // some day has sound prices
  AxisScale price_scale, volume_scale;

  // The days on screen: `shown` of them from `first`.
  int first = 0, shown = 0;

  static ChartModel From(const StockSeries& series);
  // Shows `count` days from `from`, kept within the days (all of them for a
  // count of 0 or more than there are), and fits the scales to them.
  void SetView(int from, int count);

  // The day under x in a plot from `left` of `width` (-1 outside), and the
  // centre of a day: the days on screen split the width evenly, the oldest
  // at the left.
  int DayAt(double x, double left, double width) const;
  double CentreOf(int day, double left, double width) const;
  // A day's return in percent, as the price file gives it; NaN where it
  // gives none.
  double ChangePercent(int day) const;
};

// The average of each value with the `n` - 1 values before it that are
// there (a day without a value is skipped, and has no average); NaN until
// `n` values have come.
std::vector<double> MovingAverage(const std::vector<double>& values, int n);

// A number as the chart labels it: written as the tables write numbers, with
// the given decimals ("-" for NaN).
std::string ChartNumber(double value, int decimals);
// A volume in hands as the volume axis labels it: in 万 from ten thousand,
// in 亿 from a hundred million, with no more decimals than it needs (two
// at most).
std::string VolumeNumber(double hands);

}  // namespace kestrin

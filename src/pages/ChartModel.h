// The chart of one stock's days, without drawing it: what each of its three
// panels shows (capital flow, main force, growth coefficient), their scales
// with round ticks, and where each day lies along the shared day axis.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "pages/StockSeries.h"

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

  static ChartModel From(const StockSeries& series);

  // The day under x in a plot from `left` of `width` (-1 outside), and the
  // centre of a day: days split the width evenly, the oldest at the left.
  int DayAt(double x, double left, double width) const;
  double CentreOf(int day, double left, double width) const;
};

// A number as the chart labels it: written as the tables write numbers, with
// the given decimals ("-" for NaN).
std::string ChartNumber(double value, int decimals);

}  // namespace kestrin

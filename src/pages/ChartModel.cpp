#include "pages/ChartModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "data/NumberText.h"

namespace kestrin {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The running total of the values, added as the tables add their running
// totals (each addition rounded to a 32-bit float), from the oldest day; a
// day without a value of its own adds nothing and has no point (NaN).
std::vector<double> RunningTotal(const std::vector<double>& values) {
  std::vector<double> totals(values.size(), kNaN);
  float total = 0;
  for (size_t k = 0; k < values.size(); ++k) {
    if (std::isnan(values[k])) continue;
    total = AddToTotal(total, values[k]);
    totals[k] = total;
  }
  return totals;
}

void Extend(double value, double& lo, double& hi) {
  if (!std::isfinite(value)) return;
  lo = std::min(lo, value);
  hi = std::max(hi, value);
}

AxisScale ScaleOf(const std::vector<double>& a, const std::vector<double>& b, bool with_zero) {
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (double v : a) Extend(v, lo, hi);
  for (double v : b) Extend(v, lo, hi);
  return RoundScale(lo, hi, with_zero);
}

}  // namespace

std::vector<double> AxisScale::Ticks() const {
  std::vector<double> ticks;
  const int count = static_cast<int>(std::lround((high - low) / step));
  for (int k = 0; k <= count; ++k) ticks.push_back(low + k * step);
  return ticks;
}

double AxisScale::Y(double value, double top, double bottom) const {
  return bottom - (value - low) / (high - low) * (bottom - top);
}

int AxisScale::Decimals() const {
  return std::max(0, static_cast<int>(std::ceil(-std::log10(step) - 1e-9)));
}

AxisScale RoundScale(double lo, double hi, bool with_zero, int ticks) {
  if (!std::isfinite(lo) || !std::isfinite(hi) || lo > hi) {
    lo = 0;
    hi = 1;
  }
  if (with_zero) {
    lo = std::min(lo, 0.0);
    hi = std::max(hi, 0.0);
  }
  if (hi - lo < 1e-12) {
    // One value: a scale around it.
    const double around = std::max(std::fabs(hi), 1.0);
    lo -= around / 2;
    hi += around / 2;
    if (with_zero) {
      lo = std::min(lo, 0.0);
      hi = std::max(hi, 0.0);
    }
  }
  const double rough = (hi - lo) / std::max(ticks, 1);
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  double step = power * 10;
  for (double factor : {1.0, 2.0, 5.0, 10.0}) {
    if (factor * power >= rough * (1 - 1e-9)) {
      step = factor * power;
      break;
    }
  }
  AxisScale scale;
  scale.step = step;
  scale.low = std::floor(lo / step + 1e-9) * step;
  scale.high = std::ceil(hi / step - 1e-9) * step;
  if (scale.high <= scale.low) scale.high = scale.low + step;
  return scale;
}

ChartModel ChartModel::From(const StockSeries& series) {
  ChartModel model;
  model.days = static_cast<int>(series.days.size());
  std::vector<double> day_sums;
  for (const StockSeries::Day& day : series.days) {
    std::array<double, 4> values{};
    double up = 0, down = 0, sum = 0;
    bool any = false;
    for (size_t k = 0; k < 4; ++k) {
      values[k] = day.values[k];
      if (std::isnan(values[k])) continue;
      any = true;
      sum += values[k];
      (values[k] >= 0 ? up : down) += values[k];
    }
    model.capital.push_back(values);
    model.capital_up.push_back(up);
    model.capital_down.push_back(down);
    day_sums.push_back(any ? sum : kNaN);
    model.main_force.push_back(day.values[StockSeries::kMainForce]);
    model.growth.push_back(day.values[StockSeries::kGrowth]);
  }
  model.capital_total = RunningTotal(day_sums);
  model.main_force_total = RunningTotal(model.main_force);
  model.capital_bars = ScaleOf(model.capital_up, model.capital_down, true);
  model.capital_line = ScaleOf(model.capital_total, {}, true);
  model.main_force_bars = ScaleOf(model.main_force, {}, true);
  model.main_force_line = ScaleOf(model.main_force_total, {}, true);
  model.growth_scale = ScaleOf(model.growth, {}, true);
  return model;
}

int ChartModel::DayAt(double x, double left, double width) const {
  if (days <= 0 || width <= 0 || x < left || x >= left + width) return -1;
  return std::min(days - 1, static_cast<int>((x - left) * days / width));
}

double ChartModel::CentreOf(int day, double left, double width) const {
  if (days <= 0) return left;
  return left + (day + 0.5) * width / days;
}

std::string ChartNumber(double value, int decimals) {
  if (!std::isfinite(value)) return "-";
  return FormatFixed(value, std::clamp(decimals, 0, 6));
}

}  // namespace kestrin

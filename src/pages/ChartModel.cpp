#include "pages/ChartModel.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

#include "data/FileLayout.h"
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

// The round scale of the values of days [from, to) of each series.
AxisScale ScaleOf(std::initializer_list<const std::vector<double>*> series, size_t from, size_t to,
                  bool with_zero) {
  double lo = std::numeric_limits<double>::infinity(), hi = -lo;
  for (const std::vector<double>* values : series) {
    for (size_t k = from; k < std::min(to, values->size()); ++k) Extend((*values)[k], lo, hi);
  }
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
  std::vector<double> closes;
  for (const StockSeries::Day& day : series.days) {
    model.candles.push_back({day.prices[layout::kOpen], day.prices[layout::kHigh],
                             day.prices[layout::kLow], day.prices[layout::kPriceClose]});
    model.volume.push_back(day.prices[layout::kVolume]);
    closes.push_back(day.prices[layout::kPriceClose]);
    model.change.push_back(day.change);
    model.has_prices = model.has_prices || day.HasPrices();
  }
  model.ma5 = MovingAverage(closes, 5);
  model.ma10 = MovingAverage(closes, 10);
  model.ma20 = MovingAverage(closes, 20);
  model.volume_ma5 = MovingAverage(model.volume, 5);
  model.SetView(0, model.days);
  return model;
}

void ChartModel::SetView(int from, int count) {
  shown = count <= 0 || count > days ? days : count;
  first = std::clamp(from, 0, days - shown);
  const size_t a = static_cast<size_t>(first), b = static_cast<size_t>(first + shown);
  capital_bars = ScaleOf({&capital_up, &capital_down}, a, b, true);
  capital_line = ScaleOf({&capital_total}, a, b, true);
  main_force_bars = ScaleOf({&main_force}, a, b, true);
  main_force_line = ScaleOf({&main_force_total}, a, b, true);
  growth_scale = ScaleOf({&growth}, a, b, true);
  std::vector<double> lows, highs;
  for (const auto& candle : candles) {
    lows.push_back(candle[kCandleLow]);
    highs.push_back(candle[kCandleHigh]);
  }
  price_scale = ScaleOf({&lows, &highs, &ma5, &ma10, &ma20}, a, b, false);
  volume_scale = ScaleOf({&volume, &volume_ma5}, a, b, true);
}

double ChartModel::ChangePercent(int day) const {
  if (day < 0 || day >= days) return kNaN;
  return change[static_cast<size_t>(day)];
}

std::vector<double> MovingAverage(const std::vector<double>& values, int n) {
  std::vector<double> averages(values.size(), kNaN);
  std::vector<double> window;  // the last n values there, oldest first
  double sum = 0;
  for (size_t k = 0; k < values.size(); ++k) {
    if (std::isnan(values[k])) continue;
    window.push_back(values[k]);
    sum += values[k];
    if (static_cast<int>(window.size()) > n) {
      sum -= window.front();
      window.erase(window.begin());
    }
    if (static_cast<int>(window.size()) == n) averages[k] = sum / n;
  }
  return averages;
}

int ChartModel::DayAt(double x, double left, double width) const {
  if (shown <= 0 || width <= 0 || x < left || x >= left + width) return -1;
  return first + std::min(shown - 1, static_cast<int>((x - left) * shown / width));
}

double ChartModel::CentreOf(int day, double left, double width) const {
  if (shown <= 0) return left;
  return left + (day - first + 0.5) * width / shown;
}

std::string ChartNumber(double value, int decimals) {
  if (!std::isfinite(value)) return "-";
  return FormatFixed(value, std::clamp(decimals, 0, 6));
}

std::string VolumeNumber(double hands) {
  if (!std::isfinite(hands)) return "-";
  const std::pair<double, const char*> units[] = {{1e8, "亿"}, {1e4, "万"}, {1, ""}};
  for (const auto& [size, unit] : units) {
    if (std::fabs(hands) < size && size > 1) continue;
    std::string text = FormatFixed(hands / size, size > 1 ? 2 : 0);
    if (text.find('.') != std::string::npos) {
      while (text.back() == '0') text.pop_back();
      if (text.back() == '.') text.pop_back();
    }
    return text + unit;
  }
  return "-";
}

}  // namespace kestrin

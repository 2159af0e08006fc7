#include "SamplePrices.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include "data/FileLayout.h"
#include "data/MarketCodes.h"
#include "data/NumberText.h"
#include "data/TextUtil.h"

namespace kestrin {

namespace {

constexpr double kLowestClose = 0.5;

double Cents(double price) {
  return std::round(price * 100) / 100;
}

// The cell's number, if it holds one.
std::optional<double> NumberAt(const std::vector<std::string>& row, int col) {
  double value = 0;
  if (col < 0 || static_cast<size_t>(col) >= row.size()) return std::nullopt;
  if (!ParseNumberTo(TrimView(row[static_cast<size_t>(col)]), value)) return std::nullopt;
  return value;
}

void PutValue(std::vector<std::string>& row, const layout::TableFile& file, int k,
              std::optional<double> value) {
  const size_t col = static_cast<size_t>(file.Column(k));
  if (row.size() <= col) row.resize(col + 1);
  row[col] = value ? FormatFixed(*value, file.values[static_cast<size_t>(k)].decimals) : "";
}

}  // namespace

SampleCandle CandleAfter(double before, double close, double volume, Random& rng) {
  SampleCandle c;
  c.close = Cents(close);
  c.open = Cents(std::clamp(before * (1 + rng.Normal(0, 0.006)), before * 0.9, before * 1.1));
  c.high = Cents(std::max(c.open, c.close) * (1 + rng.Uniform(0, 0.02)));
  // Rounding keeps the order: the low stays at or under the body.
  c.low = Cents(std::max(0.01, std::min(c.open, c.close) * (1 - rng.Uniform(0, 0.02))));
  c.volume = std::round(volume);
  return c;
}

std::vector<double> ClosesThrough(const std::vector<std::pair<int, double>>& all_anchors, int days,
                                  double spread, Random& rng) {
  std::vector<double> logs(static_cast<size_t>(std::max(days, 0)));
  if (logs.empty()) return {};
  std::vector<std::pair<int, double>> anchors;
  for (const auto& anchor : all_anchors) {
    if (anchor.first < days && anchor.second > 0) anchors.push_back(anchor);
  }
  double from_log = std::log(anchors.empty() ? 10.0 : anchors.front().second);
  int from = 0;
  logs[0] = from_log;
  // Between two anchors a bridge: a walk whose end is pulled onto the next
  // anchor, each day by its share of the distance.
  for (size_t a = 1; a <= anchors.size(); ++a) {
    const bool last = a == anchors.size();
    const int to = last ? days - 1 : anchors[a].first;
    if (to <= from) continue;
    std::vector<double> walk(static_cast<size_t>(to - from + 1));
    for (size_t k = 1; k < walk.size(); ++k) walk[k] = walk[k - 1] + rng.Normal(0, spread);
    const double to_log = last ? from_log + walk.back() : std::log(anchors[a].second);
    const double pull = to_log - from_log - walk.back();
    for (size_t k = 1; k < walk.size(); ++k) {
      const double share = static_cast<double>(k) / static_cast<double>(walk.size() - 1);
      logs[static_cast<size_t>(from) + k] = from_log + walk[k] + pull * share;
    }
    from = to;
    from_log = to_log;
  }
  std::vector<double> closes;
  for (double l : logs) closes.push_back(std::max(kLowestClose, Cents(std::exp(l))));
  return closes;
}

const layout::TableFile& PriceLayoutOf(const TextTable& prices) {
  const size_t col = static_cast<size_t>(layout::kPriceFile.Column(layout::kPriceChange, 0));
  return layout::PriceFileOf(prices.size() > 1 && col < prices[1].size() ? TrimView(prices[1][col])
                                                                         : "");
}

void PutPriceFacts(const TextTable& prices, TextTable& strength, TextTable& trend) {
  const layout::TableFile& p = PriceLayoutOf(prices);
  std::map<std::string, const std::vector<std::string>*> by_code;
  for (size_t r = static_cast<size_t>(p.header_rows); r < prices.size(); ++r) {
    if (prices[r].size() > layout::kCodeCol) by_code[prices[r][layout::kCodeCol]] = &prices[r];
  }
  auto row_of = [&](const std::vector<std::string>& row) -> const std::vector<std::string>* {
    if (row.size() <= layout::kCodeCol) return nullptr;
    const auto found = by_code.find(row[layout::kCodeCol]);
    return found == by_code.end() ? nullptr : found->second;
  };
  auto days_of = [&](const std::vector<std::string>& row) {
    return p.DaysIn(static_cast<int>(row.size()));
  };

  const int spans[] = {5, 10, 20, 30, 40, 60};
  for (size_t r = static_cast<size_t>(layout::kStrengthFile.header_rows); r < strength.size();
       ++r) {
    const std::vector<std::string>* price = row_of(strength[r]);
    if (!price) continue;
    const std::optional<double> today = NumberAt(*price, p.Column(layout::kPriceClose, 0));
    for (int k = layout::kGain5; k <= layout::kGain60; ++k) {
      const int span = spans[k];
      std::optional<double> gain;
      if (span < days_of(*price)) {
        const std::optional<double> then = NumberAt(*price, p.Column(layout::kPriceClose, span));
        if (today && then && *then > 0) gain = (*today / *then - 1) * 100;
      }
      PutValue(strength[r], layout::kStrengthFile, k, gain);
    }
  }

  constexpr int kMonth = 20;
  for (size_t r = static_cast<size_t>(layout::kTrendFile.header_rows); r < trend.size(); ++r) {
    const std::vector<std::string>* price = row_of(trend[r]);
    if (!price) continue;
    double high = -std::numeric_limits<double>::infinity();
    double low = std::numeric_limits<double>::infinity();
    for (int d = 0; d < std::min(kMonth, days_of(*price)); ++d) {
      if (const auto h = NumberAt(*price, p.Column(layout::kHigh, d))) high = std::max(high, *h);
      if (const auto l = NumberAt(*price, p.Column(layout::kLow, d))) low = std::min(low, *l);
    }
    const auto finite = [](double v) { return std::isfinite(v) ? std::optional(v) : std::nullopt; };
    PutValue(trend[r], layout::kTrendFile, layout::kMonthHigh, finite(high));
    PutValue(trend[r], layout::kTrendFile, layout::kMonthLow, finite(low));
    PutValue(trend[r], layout::kTrendFile, layout::kClose,
             NumberAt(*price, p.Column(layout::kPriceClose, 0)));
  }
}

namespace {

// The weekdays from July 1 of `year` to `date` (YYYY-MM-DD), both counted.
int64_t WeekdaysSinceJuly(int year, const std::string& date) {
  using namespace std::chrono;
  const year_month_day end{std::chrono::year(std::stoi(date.substr(0, 4))),
                           month(static_cast<unsigned>(std::stoi(date.substr(5, 2)))),
                           day(static_cast<unsigned>(std::stoi(date.substr(8, 2))))};
  int64_t count = 0;
  for (sys_days d = sys_days(std::chrono::year(year) / July / 1); d <= sys_days(end);
       d += days(1)) {
    const unsigned w = weekday(d).c_encoding();
    count += w != 0 && w != 6;
  }
  return count;
}

}  // namespace

TextTable QuoteRows(const TextTable& prices, const TextTable& band, const std::string& date) {
  const layout::TableFile& p = PriceLayoutOf(prices);
  const layout::TableFile& q = layout::kQuoteFile;
  std::map<std::string, const std::vector<std::string>*> listed;
  for (size_t r = 1; r < band.size(); ++r) {
    if (band[r].size() > layout::kBandExchange) listed[band[r][layout::kBandCode]] = &band[r];
  }
  TextTable rows = layout::HeaderRows(q, {}, date);
  for (size_t r = static_cast<size_t>(p.header_rows); r < prices.size(); ++r) {
    const std::vector<std::string>& price = prices[r];
    if (price.size() <= layout::kNameCol) continue;
    std::vector<std::string> row(static_cast<size_t>(q.Columns()));
    row[layout::kNumberCol] = std::to_string(rows.size());
    row[layout::kCodeCol] = price[layout::kCodeCol];
    row[layout::kNameCol] = price[layout::kNameCol];
    auto put = [&](int k, std::optional<double> value) { PutValue(row, q, k, value); };
    const int days = p.DaysIn(static_cast<int>(price.size()));
    auto close = [&](int d) {
      return d < days ? NumberAt(price, p.Column(layout::kPriceClose, d)) : std::nullopt;
    };
    if (p.values.size() > layout::kPriceChange) {
      put(layout::kQuoteChange, NumberAt(price, p.Column(layout::kPriceChange, 0)));
    }
    const auto found = listed.find(price[layout::kCodeCol]);
    const std::vector<std::string>* facts = found == listed.end() ? nullptr : found->second;
    const std::optional<codes::CodeClass> what = codes::ClassOf(price[layout::kCodeCol]);
    int64_t days_listed = 0;
    if (facts) {
      days_listed = WeekdaysSinceJuly(std::stoi((*facts)[layout::kBandListingYear]), date);
      put(layout::kDaysListed, static_cast<double>(days_listed));
    }
    // At the limit on day d, against the close of the day before.
    auto state = [&](int d) {
      const auto today = close(d), before = close(d + 1);
      if (!what || !today || !before) return 0;
      const int percent = codes::LimitPercent(
          what->board, codes::HasRiskWarning(price[layout::kNameCol]), days_listed - d);
      return codes::LimitState(*today, *before, percent);
    };
    put(layout::kLimitState, state(0));
    int streak = 0;
    while (streak + 1 < days && state(streak) == 1) ++streak;
    put(layout::kLimitStreak, streak);
    const auto today = close(0);
    if (facts && today) {
      const auto total = NumberAt(*facts, layout::kBandTotalShares);
      const auto floating = NumberAt(*facts, layout::kBandFloatShares);
      if (floating) put(layout::kFloatValue, *today * *floating / 1e4);
      if (total) put(layout::kTotalValue, *today * *total / 1e4);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace kestrin

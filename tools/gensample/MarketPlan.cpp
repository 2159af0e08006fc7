#include "MarketPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "SampleData.h"
#include "SampleNames.h"
#include "platform/Gbk.h"

namespace kestrin {

namespace {

double LogUniform(Random& rng, double lo, double hi) {
  return std::exp(rng.Uniform(std::log(lo), std::log(hi)));
}

// Some of the sample's stocks (600, 601, 603, 000, 002 and 300 codes) take
// the codes of the other boards: `count` of them codes from `first` up to
// `first + span`, each drawn from a stock whose code starts with `from`.
void GiveCodes(std::vector<SampleStock>& stocks, std::set<std::string>& taken, char from, int first,
               int span, int count, Random& rng) {
  const int n = static_cast<int>(stocks.size());
  for (int tries = 0; count > 0 && tries < 50 * n; ++tries) {
    SampleStock& s = stocks[static_cast<size_t>(rng.Below(n))];
    char text[8];
    std::snprintf(text, sizeof text, "%06d", first + rng.Below(span));
    if (s.code[0] != from || taken.contains(s.code) || !taken.insert(text).second) continue;
    s.code = text;
    --count;
  }
}

// The boards' shares of a market of `n` stocks, as on the exchanges: STAR
// (688, a few 689), ChiNext's newer 301, Beijing (920), and B shares (900
// in Shanghai, 200 in Shenzhen); none in a market of fewer than 20.
void GiveBoardCodes(std::vector<SampleStock>& stocks, Random& rng) {
  const int n = static_cast<int>(stocks.size());
  if (n < 20) return;
  std::set<std::string> taken;
  GiveCodes(stocks, taken, '6', 688001, 998, std::max(2, std::min(n * 3 / 100, 500)), rng);
  GiveCodes(stocks, taken, '6', 689001, 98, std::max(1, n / 500), rng);
  GiveCodes(stocks, taken, '3', 301001, 598, std::max(1, n / 100), rng);
  GiveCodes(stocks, taken, '0', 920001, 998, std::max(1, n / 100), rng);
  GiveCodes(stocks, taken, '6', 900901, 98, std::max(1, n / 300), rng);
  GiveCodes(stocks, taken, '0', 200001, 998, std::max(1, n / 300), rng);
  std::sort(stocks.begin(), stocks.end(),
            [](const SampleStock& a, const SampleStock& b) { return a.code < b.code; });
}

// A listing date before the first day: 1991 to 2024.
std::string EarlierListingDate(Random& rng) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", 1991 + rng.Below(34), 1 + rng.Below(12),
                1 + rng.Below(28));
  return text;
}

// A price (yuan, or a B share's dollars and Hong Kong dollars) of the board.
double FirstPrice(codes::Board board, Random& rng) {
  switch (board) {
    case codes::Board::kStar:
      return LogUniform(rng, 15, 150);
    case codes::Board::kBeijing:
      return LogUniform(rng, 5, 40);
    case codes::Board::kB:
      return LogUniform(rng, 0.4, 8);
    case codes::Board::kMain:
    case codes::Board::kChiNext:
      break;
  }
  return LogUniform(rng, 3, 60);
}

MarketStock FromSample(const SampleStock& s, int days, Random& rng) {
  MarketStock m;
  m.code = s.code;
  m.name = GbkToUtf8(s.name);
  m.industry = s.industry;
  m.concepts = s.concepts;
  m.board = codes::ClassOf(m.code)->board;
  m.risk_warning = codes::HasRiskWarning(s.name);
  const double price = FirstPrice(m.board, rng);
  m.first_price = std::llround(price * 100);
  m.float_shares = std::llround(s.capital * 10000);
  m.total_shares = std::llround(static_cast<double>(m.float_shares) * rng.Uniform(1.0, 1.6));
  m.list_date = EarlierListingDate(rng);
  const double value = static_cast<double>(m.float_shares) * price;
  m.size = std::clamp(std::log(value / 5e7) / std::log(1e4), 0.0, 1.0);
  const double wider = m.board == codes::Board::kChiNext || m.board == codes::Board::kStar ? 1.3
                       : m.board == codes::Board::kBeijing                                 ? 1.5
                                                                                           : 1.0;
  m.volatility = (0.01 + 0.012 * s.activity) * wider;
  m.drift = rng.Normal(0, 0.002);
  m.turnover = (0.002 + 0.016 * (1 - m.size)) * s.activity;
  m.suspended.assign(static_cast<size_t>(days), 0);
  return m;
}

// Distinct stocks drawn until `count` pass `fits` (fewer when too few do).
template <typename Fits>
std::vector<size_t> Pick(const MarketPlan& plan, int count, Random& rng, Fits fits) {
  std::vector<size_t> picked;
  const int n = static_cast<int>(plan.stocks.size());
  for (int tries = 0; static_cast<int>(picked.size()) < count && tries < 50 * n; ++tries) {
    const size_t k = static_cast<size_t>(rng.Below(n));
    if (fits(plan.stocks[k]) && std::find(picked.begin(), picked.end(), k) == picked.end()) {
      picked.push_back(k);
    }
  }
  return picked;
}

void PlanListings(MarketPlan& plan, int days, Random& rng) {
  const int n = static_cast<int>(plan.stocks.size());
  if (n < 10 || days < 2) return;
  // New stocks come in up to three batches.
  int batch_days[3];
  for (int& d : batch_days) d = 1 + rng.Below(days - 1);
  for (size_t k : Pick(plan, std::max(2, n / 50), rng, [](const MarketStock&) { return true; })) {
    MarketStock& s = plan.stocks[k];
    s.listing_day = batch_days[rng.Below(3)];
    s.list_date.clear();  // its listing day's date
    const bool star = s.board == codes::Board::kStar;
    s.first_price = std::llround((star ? LogUniform(rng, 20, 80) : LogUniform(rng, 8, 40)) * 100);
  }
}

// Beside the sample's ST names, a few stocks of the main boards carry the
// stronger warning *ST.
void PlanRiskWarnings(MarketPlan& plan, Random& rng) {
  const int n = static_cast<int>(plan.stocks.size());
  if (n < 20) return;
  const auto fits = [](const MarketStock& s) {
    return s.board == codes::Board::kMain && s.listing_day == 0 && !s.risk_warning;
  };
  for (size_t k : Pick(plan, std::max(1, n / 100), rng, fits)) {
    MarketStock& s = plan.stocks[k];
    s.risk_warning = true;
    s.name = "*ST" + s.name;
  }
}

// Ex-rights days: a cash dividend, a bonus issue, and both at once, the
// first three of each market (of 20 stocks or more), then any of them.
void PlanExRights(MarketPlan& plan, int days, Random& rng) {
  if (days < 2) return;
  const int n = static_cast<int>(plan.stocks.size());
  const auto listed = [](const MarketStock& s) {
    return s.listing_day == 0 && s.board != codes::Board::kB;
  };
  const std::vector<size_t> picked = Pick(plan, n < 20 ? 1 : std::max(3, n / 100), rng, listed);
  for (size_t p = 0; p < picked.size(); ++p) {
    MarketStock& s = plan.stocks[picked[p]];
    s.ex_day = 1 + rng.Below(days - 1);
    const int bonuses[] = {3, 5, 10};
    const int64_t cash[] = {50, 100, 250, 500};
    const int kind = p < 3 ? static_cast<int>(p) : rng.Below(3);  // cash, bonus, both
    s.bonus_per_10 = kind == 0 ? 0 : bonuses[rng.Below(3)];
    s.cash_per_10 = kind == 1 ? 0 : cash[rng.Below(4)];
  }
}

void PlanSuspensions(MarketPlan& plan, int days, Random& rng) {
  const int n = static_cast<int>(plan.stocks.size());
  if (n < 10) return;
  // A stock with an ex-rights day trades through it; one that lists on the
  // last day has no day left to miss.
  const auto fits = [days](const MarketStock& s) {
    return s.ex_day < 0 && s.listing_day + 1 < days;
  };
  bool long_one = days < 30;
  for (size_t k : Pick(plan, std::max(2, n * 4 / 100), rng, fits)) {
    MarketStock& s = plan.stocks[k];
    int start = s.listing_day + 1 + rng.Below(days - s.listing_day - 1);
    int length = rng.Below(10) == 0 ? 6 + rng.Below(15) : 1 + rng.Below(5);
    // In a market of 30 days or more, one is a long suspension (20 to 24
    // days) that ends before the last day.
    if (!long_one && s.listing_day == 0) {
      long_one = true;
      length = 20 + rng.Below(5);
      start = 1 + rng.Below(days - length - 1);
    }
    for (int d = start; d < std::min(days, start + length); ++d) {
      s.suspended[static_cast<size_t>(d)] = 1;
    }
  }
}

void PlanConceptJoin(MarketPlan& plan, int days, Random& rng) {
  if (days < 2) return;
  const int concepts = static_cast<int>(ConceptSectors().size());
  const auto listed = [](const MarketStock& s) { return s.listing_day == 0; };
  for (size_t k : Pick(plan, 1, rng, listed)) {
    const std::vector<int>& has = plan.stocks[k].concepts;
    int joined = rng.Below(concepts);
    while (std::find(has.begin(), has.end(), joined) != has.end()) {
      joined = (joined + 1) % concepts;
    }
    plan.join_day = std::max(1, days / 2 + rng.Below(days - days / 2));
    plan.join_stock = k;
    plan.join_concept = joined;
  }
}

}  // namespace

std::string MarketStock::NameOn(int day) const {
  if (listing_day > 0 && day == listing_day) return "N" + name;
  if (listing_day > 0 && day < listing_day + 5 &&
      (board == codes::Board::kChiNext || board == codes::Board::kStar)) {
    return "C" + name;
  }
  if (day == ex_day) return (bonus_per_10 == 0 ? "XD" : cash_per_10 == 0 ? "XR" : "DR") + name;
  return name;
}

bool MarketPlan::ListingsChange(int day) const {
  return SectorsChange(day) ||
         std::any_of(stocks.begin(), stocks.end(),
                     [day](const MarketStock& s) { return s.ex_day == day && s.bonus_per_10 > 0; });
}

bool MarketPlan::SectorsChange(int day) const {
  if (day == 0 || day == join_day) return true;
  return std::any_of(stocks.begin(), stocks.end(),
                     [day](const MarketStock& s) { return s.listing_day == day; });
}

MarketPlan MakeMarketPlan(int stocks, int days, Random& rng) {
  std::vector<SampleStock> samples = MakeSampleStocks(stocks, rng);
  GiveBoardCodes(samples, rng);
  MarketPlan plan;
  for (const SampleStock& s : samples) plan.stocks.push_back(FromSample(s, days, rng));
  PlanListings(plan, days, rng);
  PlanRiskWarnings(plan, rng);
  PlanExRights(plan, days, rng);
  PlanSuspensions(plan, days, rng);
  PlanConceptJoin(plan, days, rng);
  return plan;
}

}  // namespace kestrin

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

// A few stocks of the Shanghai main board take STAR market (688) codes.
void GiveStarCodes(std::vector<SampleStock>& stocks, int count, Random& rng) {
  std::set<int> taken;
  const int n = static_cast<int>(stocks.size());
  for (int tries = 0; count > 0 && tries < 50 * n; ++tries) {
    SampleStock& s = stocks[static_cast<size_t>(rng.Below(n))];
    const int code = 688001 + rng.Below(998);
    if (s.code[0] != '6' || s.code.starts_with("688") || !taken.insert(code).second) continue;
    char text[8];
    std::snprintf(text, sizeof text, "%06d", code);
    s.code = text;
    --count;
  }
  std::sort(stocks.begin(), stocks.end(),
            [](const SampleStock& a, const SampleStock& b) { return a.code < b.code; });
}

MarketStock FromSample(const SampleStock& s, int days, Random& rng) {
  MarketStock m;
  m.code = s.code;
  m.name = GbkToUtf8(s.name);
  m.industry = s.industry;
  m.concepts = s.concepts;
  const bool star = m.code.starts_with("688");
  m.limit_percent = star || m.code.starts_with("300") ? 20 : 10;
  const double price = star ? LogUniform(rng, 15, 150) : LogUniform(rng, 3, 60);
  m.first_price = std::llround(price * 100);
  m.float_shares = std::llround(s.capital * 10000);
  const double value = static_cast<double>(m.float_shares) * price;
  m.size = std::clamp(std::log(value / 5e7) / std::log(1e4), 0.0, 1.0);
  m.volatility = (0.01 + 0.012 * s.activity) * (m.limit_percent == 20 ? 1.3 : 1.0);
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
    const bool star = s.code.starts_with("688");
    s.first_price = std::llround((star ? LogUniform(rng, 20, 80) : LogUniform(rng, 8, 40)) * 100);
  }
}

void PlanExRights(MarketPlan& plan, int days, Random& rng) {
  if (days < 2) return;
  const int n = static_cast<int>(plan.stocks.size());
  const auto listed = [](const MarketStock& s) { return s.listing_day == 0; };
  for (size_t k : Pick(plan, std::max(1, n / 100), rng, listed)) {
    MarketStock& s = plan.stocks[k];
    s.ex_day = 1 + rng.Below(days - 1);
    const int bonuses[] = {3, 5, 10};
    const int64_t cash[] = {0, 100, 250};
    s.bonus_per_10 = bonuses[rng.Below(3)];
    s.cash_per_10 = cash[rng.Below(3)];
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
  for (size_t k : Pick(plan, std::max(2, n * 4 / 100), rng, fits)) {
    MarketStock& s = plan.stocks[k];
    const int start = s.listing_day + 1 + rng.Below(days - s.listing_day - 1);
    const int length = rng.Below(10) == 0 ? 6 + rng.Below(15) : 1 + rng.Below(5);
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

bool MarketPlan::SectorsChange(int day) const {
  if (day == 0 || day == join_day) return true;
  return std::any_of(stocks.begin(), stocks.end(),
                     [day](const MarketStock& s) { return s.listing_day == day; });
}

MarketPlan MakeMarketPlan(int stocks, int days, Random& rng) {
  std::vector<SampleStock> samples = MakeSampleStocks(stocks, rng);
  GiveStarCodes(samples, stocks >= 20 ? std::max(2, std::min(stocks * 3 / 100, 500)) : 0, rng);
  MarketPlan plan;
  for (const SampleStock& s : samples) plan.stocks.push_back(FromSample(s, days, rng));
  PlanListings(plan, days, rng);
  PlanExRights(plan, days, rng);
  PlanSuspensions(plan, days, rng);
  PlanConceptJoin(plan, days, rng);
  return plan;
}

}  // namespace kestrin

#include "MarketDay.h"

#include <algorithm>
#include <cmath>

#include "data/MarketCodes.h"

namespace kestrin {

namespace {

// Splits `total` cents by the weights: parts rounded down, the last part
// takes the rest.
void Split(int64_t total, const double weights[4], int64_t parts[4]) {
  double sum = 0;
  for (int k = 0; k < 4; ++k) sum += weights[k];
  int64_t left = total;
  for (int k = 0; k < 3; ++k) {
    const double share = static_cast<double>(total) * weights[k] / sum;
    parts[k] = std::clamp<int64_t>(static_cast<int64_t>(std::floor(share)), 0, left);
    left -= parts[k];
  }
  parts[3] = left;
}

}  // namespace

int64_t ExRightsReference(int64_t close, const MarketStock& stock) {
  int64_t value = close * 10 - stock.cash_per_10;
  if (value <= 0) value = close * 10;  // a dividend the price cannot pay is left out
  const int64_t shares = 10 + stock.bonus_per_10;
  return std::max<int64_t>(1, (2 * value + shares) / (2 * shares));
}

DayBar SimulateDay(const MarketStock& stock, int64_t preclose, int64_t float_shares, int day,
                   bool after_limit_up, Random& rng) {
  DayBar bar;
  bar.preclose = preclose;
  const int percent = stock.LimitPercent(day);
  // Without a limit, a day still stays within a fifth and five times its
  // reference.
  const int64_t up = percent > 0 ? codes::LimitUpCents(preclose, percent) : preclose * 5;
  const int64_t down =
      percent > 0 ? codes::LimitDownCents(preclose, percent) : std::max<int64_t>(1, preclose / 5);
  const double reference = static_cast<double>(preclose);
  const auto at = [&](double price) { return std::clamp<int64_t>(std::llround(price), down, up); };

  double move = rng.Normal(stock.drift, stock.volatility);
  // Some days news moves it as far as its limit, or would move it further.
  const int news = rng.Below(1000);
  const double limit = percent > 0 ? percent / 100.0 : 0.3;
  if (news < 25) move = (news < 15 ? limit : -limit) * rng.Uniform(0.6, 1.6);
  if (after_limit_up && percent > 0 && rng.Below(3) == 0) move = limit * 1.2;
  if (percent == 0) {
    // A new stock's first days: its listing day 20% to 200% above the
    // issue price, the next four days wide either way.
    move = day == stock.listing_day ? rng.Uniform(0.2, 2.0) : rng.Normal(0, 0.09);
  }
  bar.close = at(reference * (1 + move));
  const bool at_limit = bar.close == up || bar.close == down;
  if (at_limit && rng.Below(4) == 0) {
    // At the limit from the first trade to the last.
    bar.open = bar.high = bar.low = bar.close;
  } else {
    bar.open =
        at(reference * (1 + move * rng.Uniform(0, 0.5) + rng.Normal(0, stock.volatility * 0.4)));
    const int64_t top = std::max(bar.open, bar.close);
    const int64_t bottom = std::min(bar.open, bar.close);
    const double reach = std::fabs(rng.Normal(0, stock.volatility * 0.5));
    bar.high = std::clamp<int64_t>(std::llround(static_cast<double>(top) * (1 + reach)), top, up);
    const double dip = std::fabs(rng.Normal(0, stock.volatility * 0.5));
    bar.low =
        std::clamp<int64_t>(std::llround(static_cast<double>(bottom) * (1 - dip)), down, bottom);
  }

  double rate = stock.turnover * std::exp(rng.Normal(0, 0.35)) *
                (1 + 8 * std::fabs(static_cast<double>(bar.close) / reference - 1));
  if (bar.high == bar.low) rate *= 0.15;
  const int64_t lots = std::llround(static_cast<double>(float_shares) * rate / 100);
  bar.volume = std::max<int64_t>(1, lots) * 100;
  if (rng.Below(50) == 0) bar.volume += 1 + rng.Below(99);  // an odd lot
  const double average = static_cast<double>(bar.low) +
                         static_cast<double>(bar.high - bar.low) * rng.Uniform(0.3, 0.7);
  bar.amount = std::llround(static_cast<double>(bar.volume) * average);
  return bar;
}

void SizeShares(double size, double shares[4]) {
  shares[0] = 0.10 + 0.22 * size;
  shares[1] = 0.18 + 0.10 * size;
  shares[2] = 0.30 - 0.12 * size;
  shares[3] = 1 - shares[0] - shares[1] - shares[2];
}

MoneyFlow SplitAmount(const MarketStock& stock, const DayBar& bar, Random& rng) {
  double shares[4];
  SizeShares(stock.size, shares);
  const double move = static_cast<double>(bar.close) / static_cast<double>(bar.preclose) - 1;
  double buy[4], sell[4];
  for (int k = 0; k < 4; ++k) {
    const double lean = k < 2 ? 4 * move : -2 * move;
    buy[k] = std::max(0.01, shares[k] * rng.Uniform(0.8, 1.2) * (1 + lean));
    sell[k] = std::max(0.01, shares[k] * rng.Uniform(0.8, 1.2) * (1 - lean));
  }
  MoneyFlow flow;
  Split(bar.amount, buy, flow.buy);
  Split(bar.amount, sell, flow.sell);
  return flow;
}

}  // namespace kestrin

#include "MarketTrades.h"

#include <algorithm>
#include <cmath>

namespace kestrin {

namespace {

// The amounts in yuan each order size draws from, inside the bounds that
// class it (40,000, 200,000 and 1,000,000 yuan).
struct SizeRange {
  double lo, hi;
};
constexpr SizeRange kRanges[4] = {{1.05e6, 6e6}, {2.1e5, 9.5e5}, {4.2e4, 1.9e5}, {1.2e4, 3.8e4}};

// "HH:MM:SS" of a second of the four trading hours.
void TimeText(int second, char text[8]) {
  const int clock = second < 7200 ? 9 * 3600 + 30 * 60 + second : 13 * 3600 + second - 7200;
  const int parts[3] = {clock / 3600, clock / 60 % 60, clock % 60};
  for (int k = 0; k < 3; ++k) {
    text[3 * k] = static_cast<char>('0' + parts[k] / 10);
    text[3 * k + 1] = static_cast<char>('0' + parts[k] % 10);
    if (k < 2) text[3 * k + 2] = ':';
  }
}

}  // namespace

void WriteTradesHeader(CsvWriter& out) {
  for (std::string_view name :
       {"code", "time", "price", "volume", "side", "buy_order", "sell_order"}) {
    out.Text(name);
  }
  out.EndRow();
}

namespace {

// An order that comes in: its side (N for an auction's), and the trades and
// yuan it fills in.
struct IncomingOrder {
  const char* side;
  int pieces;
  double piece_yuan;
};

// The next order, its size drawn by `odds` (of the four sizes, summing to
// `sum`) and its side by `buying`, the share of buying.
IncomingOrder NextOrder(bool first, double buying, const double odds[4], double sum, Random& rng) {
  const int draw = rng.Below(1000);
  const char* side = first || draw < 10 ? "N" : draw < 10 + 990 * buying ? "B" : "S";
  double pick = rng.Uniform(0, sum);
  int size = 0;
  while (size < 3 && pick >= odds[size]) pick -= odds[size++];
  const SizeRange& r = kRanges[size];
  const double yuan = std::exp(rng.Uniform(std::log(r.lo), std::log(r.hi)));
  // Some large orders fill against many small ones: in pieces of a small or
  // medium order's amount, at most 40.
  int pieces = 1;
  if (side[0] != 'N' && size < 2 && rng.Below(size == 0 ? 3 : 6) == 0) {
    const SizeRange& piece = kRanges[2 + rng.Below(2)];
    const double each = std::exp(rng.Uniform(std::log(piece.lo), std::log(piece.hi)));
    pieces = std::clamp(static_cast<int>(yuan / each), 2, 40);
  }
  return {side, pieces, yuan / pieces};
}

}  // namespace

void WriteTrades(CsvWriter& out, const MarketStock& stock, DayBar& bar, Random& rng) {
  // How often each size comes in: its share of the amount over its mean amount.
  double shares[4], odds[4], sum = 0;
  SizeShares(stock.size, shares);
  for (int k = 0; k < 4; ++k) {
    const SizeRange& r = kRanges[k];
    odds[k] = shares[k] / ((r.hi - r.lo) / std::log(r.hi / r.lo));
    sum += odds[k];
  }
  const double move = static_cast<double>(bar.close) / static_cast<double>(bar.preclose) - 1;
  const double buying = 0.5 + std::clamp(2 * move, -0.2, 0.2);
  const double span = static_cast<double>(bar.high - bar.low);
  const int64_t total = bar.volume;
  int64_t done = 0, open = 0, high = 0, low = 0, amount = 0;
  double wander = 0;
  // The orders, numbered as they come in. The incoming one (its side, and
  // the trades and yuan of each still to come) and the one resting on each
  // side, buy and sell.
  int64_t next = 1, incoming = 0, resting[2] = {0, 0};
  const char* side = "N";
  int pieces = 0;
  double piece_yuan = 0;
  for (bool first = true; done < total; first = false) {
    const double part = static_cast<double>(done) / static_cast<double>(total);
    const double path =
        static_cast<double>(bar.open) + static_cast<double>(bar.close - bar.open) * part + wander;
    wander = wander * 0.97 + rng.Normal(0, span * 0.05);
    int64_t price = std::clamp<int64_t>(std::llround(path), bar.low, bar.high);
    if (first) price = bar.open;

    if (pieces == 0) {  // the next order comes in
      const IncomingOrder order = NextOrder(first, buying, odds, sum, rng);
      side = order.side;
      pieces = order.pieces;
      piece_yuan = order.piece_yuan;
      if (side[0] != 'N') incoming = next++;
    }
    --pieces;
    int64_t volume =
        std::max<int64_t>(1, std::llround(piece_yuan / static_cast<double>(price))) * 100;
    if (rng.Below(500) == 0) volume = 1 + rng.Below(99);  // an odd lot
    // The last trade takes what is left, at the close.
    if (total - done - volume < 100) volume = total - done;
    if (done + volume == total) price = bar.close;

    // The incoming order fills against the one resting on the other side
    // (an auction's trade, N, matches two resting ones); a resting order
    // fills over one trade or a few.
    const bool meets[2] = {side[0] != 'B', side[0] != 'S'};  // the resting buy, sell order
    for (int k = 0; k < 2; ++k) {
      if (meets[k] && (resting[k] == 0 || rng.Below(2) == 0)) resting[k] = next++;
    }
    const int64_t buy = side[0] == 'B' ? incoming : resting[0];
    const int64_t sell = side[0] == 'S' ? incoming : resting[1];
    char time[8];
    TimeText(static_cast<int>(part * 14400), time);
    out.Text(stock.code).Text(std::string_view(time, 8)).Cents(price).Whole(volume).Text(side);
    out.Whole(buy).Whole(sell);
    out.EndRow();
    if (first) open = high = low = price;
    done += volume;
    amount += price * volume;
    high = std::max(high, price);
    low = std::min(low, price);
  }
  bar.open = open;  // the close when one trade was the whole day
  bar.high = high;
  bar.low = low;
  bar.amount = amount;
}

}  // namespace kestrin

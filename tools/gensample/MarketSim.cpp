#include "MarketSim.h"

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "CsvWriter.h"
#include "MarketDay.h"
#include "MarketPlan.h"
#include "MarketTrades.h"
#include "NextDay.h"
#include "SampleNames.h"
#include "data/MarketCodes.h"
#include "platform/Gbk.h"

namespace kestrin {

namespace {

namespace fs = std::filesystem;

// Where a stock stands after its last trading day.
struct Holding {
  int64_t close = 0;  // cents: the next day's reference price
  int64_t float_shares = 0;
  int64_t total_shares = 0;
  std::string list_date;
  bool at_limit_up = false;  // its last close was at its upper limit
};

// Each day and purpose draws from a stream of its own, so that the bars do
// not depend on which days have trades.
Random Stream(uint64_t seed, int day, uint64_t purpose) {
  Random mix(seed ^ (static_cast<uint64_t>(day) << 32) ^ purpose);
  return Random(mix.Next());
}

void Header(CsvWriter& out, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) out.Text(name);
  out.EndRow();
}

void WriteSectors(const fs::path& day_folder, const MarketPlan& plan, int day) {
  const std::string industry = GbkToUtf8("行业"), concept_kind = GbkToUtf8("概念");
  CsvWriter out(day_folder / "sectors.csv");
  Header(out, {"code", "kind", "sector"});
  for (size_t k = 0; k < plan.stocks.size(); ++k) {
    const MarketStock& s = plan.stocks[k];
    if (s.listing_day > day) continue;
    const auto sector = [&](const std::string& kind, std::string_view name) {
      out.Text(s.code).Text(kind).Text(GbkToUtf8(name));
      out.EndRow();
    };
    sector(industry, IndustrySectors()[static_cast<size_t>(s.industry)]);
    for (int c : s.concepts) sector(concept_kind, ConceptSectors()[static_cast<size_t>(c)]);
    if (k == plan.join_stock && plan.join_day >= 0 && day >= plan.join_day) {
      sector(concept_kind, ConceptSectors()[static_cast<size_t>(plan.join_concept)]);
    }
  }
  out.Close();
}

// stocks.csv: every stock listed by the day, its listing date and its
// total shares that day.
void WriteListings(const fs::path& day_folder, const MarketPlan& plan,
                   const std::vector<Holding>& holdings, int day) {
  CsvWriter out(day_folder / "stocks.csv");
  Header(out, {"code", "list_date", "total_shares"});
  for (size_t k = 0; k < plan.stocks.size(); ++k) {
    if (plan.stocks[k].listing_day > day) continue;
    out.Text(plan.stocks[k].code).Text(holdings[k].list_date).Whole(holdings[k].total_shares);
    out.EndRow();
  }
  out.Close();
}

void WriteDay(const fs::path& day_folder, const MarketPlan& plan, std::vector<Holding>& holdings,
              int day, bool with_trades, uint64_t seed) {
  for (const char* name :
       {"bars.csv", "moneyflow.csv", "trades.csv", "sectors.csv", "stocks.csv"}) {
    fs::remove(day_folder / name);
  }
  Random walk = Stream(seed, day, 1), flows = Stream(seed, day, 2), trades = Stream(seed, day, 3);
  CsvWriter bars(day_folder / "bars.csv");
  Header(bars, {"code", "name", "open", "high", "low", "close", "preclose", "volume", "amount",
                "float_shares"});
  CsvWriter detail(day_folder / (with_trades ? "trades.csv" : "moneyflow.csv"));
  if (with_trades) {
    WriteTradesHeader(detail);
  } else {
    Header(detail, {"code", "buy_elg", "sell_elg", "buy_lg", "sell_lg", "buy_md", "sell_md",
                    "buy_sm", "sell_sm"});
  }
  for (size_t k = 0; k < plan.stocks.size(); ++k) {
    if (!plan.Trades(k, day)) continue;
    const MarketStock& s = plan.stocks[k];
    Holding& h = holdings[k];
    int64_t reference = h.close;
    if (day == s.listing_day && h.list_date.empty()) h.list_date = day_folder.filename().string();
    if (day == s.ex_day) {
      reference = ExRightsReference(h.close, s);
      h.float_shares = h.float_shares * (10 + s.bonus_per_10) / 10;
      h.total_shares = h.total_shares * (10 + s.bonus_per_10) / 10;
    }
    DayBar bar = SimulateDay(s, reference, h.float_shares, day, h.at_limit_up, walk);
    const int percent = s.LimitPercent(day);
    h.at_limit_up = percent > 0 && bar.close == codes::LimitUpCents(bar.preclose, percent);
    if (with_trades) {
      WriteTrades(detail, s, bar, trades);
    } else {
      const MoneyFlow flow = SplitAmount(s, bar, flows);
      detail.Text(s.code);
      for (int size = 0; size < 4; ++size) detail.Cents(flow.buy[size]).Cents(flow.sell[size]);
      detail.EndRow();
    }
    bars.Text(s.code).Text(s.NameOn(day)).Cents(bar.open).Cents(bar.high).Cents(bar.low);
    bars.Cents(bar.close).Cents(bar.preclose).Whole(bar.volume).Cents(bar.amount);
    bars.Whole(h.float_shares);
    bars.EndRow();
    h.close = bar.close;
  }
  bars.Close();
  detail.Close();
  if (plan.SectorsChange(day)) WriteSectors(day_folder, plan, day);
  if (plan.ListingsChange(day)) WriteListings(day_folder, plan, holdings, day);
}

}  // namespace

void WriteMarket(const std::string& folder, const MarketOptions& o) {
  std::string date = TradingDayFrom(o.from);
  if (date.empty()) throw std::runtime_error("not a date: " + o.from);
  Random rng(o.seed);
  const MarketPlan plan = MakeMarketPlan(o.stocks, o.days, rng);
  std::vector<Holding> holdings;
  for (const MarketStock& s : plan.stocks) {
    holdings.push_back({s.first_price, s.float_shares, s.total_shares, s.list_date});
  }
  for (int day = 0; day < o.days; ++day, date = NextTradingDay(date)) {
    const fs::path day_folder = fs::path(folder) / date;
    fs::create_directories(day_folder);
    WriteDay(day_folder, plan, holdings, day, day >= o.days - o.trades_days, o.seed);
  }
}

}  // namespace kestrin

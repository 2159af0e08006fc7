#include "service/Tables.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <span>

#include "data/FileLayout.h"
#include "data/MarketCodes.h"
#include "data/NumberText.h"

namespace kestrin::service {

namespace {

using layout::TableFile;

constexpr double kYi = 1e8;  // 亿: amounts are written in 10^8 yuan

// The last `n` of the stock's bars, or none when it has fewer.
std::span<const Bar> Last(const StockHistory& stock, size_t n) {
  if (stock.bars.size() < n) return {};
  return std::span<const Bar>(stock.bars).subspan(stock.bars.size() - n);
}

std::string Text(std::optional<double> value, int decimals) {
  return value ? FormatFixed(*value, decimals) : std::string();
}

// The gain over the bars, in %: the product of their close/preclose, less 1.
std::optional<double> Gain(std::span<const Bar> bars) {
  if (bars.empty()) return std::nullopt;
  double product = 1;
  for (const Bar& bar : bars) product *= bar.close / bar.preclose;
  return (product - 1) * 100;
}

// Of the down bars other than the last, the share (%) whose next bar is up.
std::optional<double> Rebound(std::span<const Bar> bars) {
  int downs = 0, rebounds = 0;
  for (size_t k = 0; k + 1 < bars.size(); ++k) {
    if (bars[k].Return() < 0) {
      ++downs;
      if (bars[k + 1].Return() > 0) ++rebounds;
    }
  }
  if (downs == 0) return std::nullopt;
  return 100.0 * rebounds / downs;
}

// The bars in a row ending at the last with the same sign of `change`: that
// many when rising, minus that many when falling, 0 when the last is even.
template <class Change>
int Streak(const std::vector<Bar>& bars, Change change) {
  if (bars.empty()) return 0;
  const double last = change(bars.back());
  if (last == 0) return 0;
  int count = 0;
  for (auto it = bars.rbegin();
       it != bars.rend() && (change(*it) > 0) == (last > 0) && change(*it) != 0; ++it) {
    ++count;
  }
  return last > 0 ? count : -count;
}

// What the volume ratios compare: a bar's turnover (volume ÷ float shares),
// so that a bonus issue, which raises both, changes nothing; its volume
// where a bar of the span has no float shares.
bool ByTurnover(std::span<const Bar> bars) {
  return std::all_of(bars.begin(), bars.end(), [](const Bar& bar) { return bar.float_shares > 0; });
}

double Activity(const Bar& bar, bool turnover) {
  return turnover ? bar.volume / bar.float_shares : bar.volume;
}

double MeanActivity(std::span<const Bar> bars, bool turnover) {
  double total = 0;
  for (const Bar& bar : bars) total += Activity(bar, turnover);
  return total / static_cast<double>(bars.size());
}

// The mean activity of the last `a` bars over that of the last `b`.
std::optional<double> VolumeRatio(const StockHistory& stock, size_t a, size_t b) {
  const std::span<const Bar> longer = Last(stock, b);
  if (longer.empty()) return std::nullopt;
  const bool turnover = ByTurnover(longer);
  const double below = MeanActivity(longer, turnover);
  if (below == 0) return std::nullopt;
  return MeanActivity(Last(stock, a), turnover) / below;
}

// The forward adjustment (前复权) of each bar to the last: the product of
// the adjustment factors of every later bar, a bar's factor being its
// preclose over the close of the bar before (1 on an ordinary day, below 1
// on an ex-rights day). The last bar's is 1.
std::vector<double> Adjustments(const std::vector<Bar>& bars) {
  std::vector<double> adjust(bars.size(), 1.0);
  for (size_t k = bars.size(); k-- > 1;) {
    adjust[k - 1] = adjust[k] * (bars[k].preclose / bars[k - 1].close);
  }
  return adjust;
}

// The weekdays from `from` up to `to` (not counting `to`).
int64_t WeekdaysBetween(const std::string& from, const std::string& to) {
  auto day = [](const std::string& date) {
    return std::chrono::sys_days(std::chrono::year_month_day(
        std::chrono::year(std::stoi(date.substr(0, 4))),
        std::chrono::month(static_cast<unsigned>(std::stoi(date.substr(5, 2)))),
        std::chrono::day(static_cast<unsigned>(std::stoi(date.substr(8, 2))))));
  };
  int64_t count = 0;
  for (auto d = day(from); d < day(to); d += std::chrono::days(1)) {
    const unsigned weekday = std::chrono::weekday(d).c_encoding();
    count += weekday != 0 && weekday != 6;
  }
  return count;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The bar of a date, or null.
const Bar* BarOn(const StockHistory& stock, const std::string& date) {
  const auto it =
      std::lower_bound(stock.bars.begin(), stock.bars.end(), date,
                       [](const Bar& bar, const std::string& d) { return bar.date < d; });
  return it != stock.bars.end() && it->date == date ? &*it : nullptr;
}

const Flow* FlowOn(const StockHistory& stock, const std::string& date) {
  const auto it = stock.flows.find(date);
  return it == stock.flows.end() ? nullptr : &it->second;
}

// The day's return in % times its activity (turnover, or volume) over the
// mean activity of the 5 bars before it.
std::optional<double> Growth(const StockHistory& stock, const std::string& date) {
  const Bar* bar = BarOn(stock, date);
  if (!bar) return std::nullopt;
  const size_t at = static_cast<size_t>(bar - stock.bars.data());
  if (at < 5) return std::nullopt;
  const bool turnover = ByTurnover(std::span<const Bar>(stock.bars).subspan(at - 5, 6));
  const double mean = MeanActivity(std::span<const Bar>(stock.bars).subspan(at - 5, 5), turnover);
  if (mean == 0) return std::nullopt;
  return bar->Return() * 100 * Activity(*bar, turnover) / mean;
}

class Builder {
 public:
  explicit Builder(const Market& market) : market_(market) {
    for (const StockHistory& stock : market.stocks) {
      if (!stock.bars.empty() && stock.bars.back().date == market.date) listed_.push_back(&stock);
    }
    std::sort(listed_.begin(), listed_.end(),
              [](const StockHistory* a, const StockHistory* b) { return a->code < b->code; });
    for (const std::string& date : market.dates) labels_.push_back(DayLabel(date));
    // Each set's sectors by kind and name, for the members in force on a
    // date.
    for (const std::vector<Sector>& set : market.sector_sets) {
      auto& index = set_index_.emplace_back();
      for (const Sector& sector : set) index.emplace(Key(sector.is_concept, sector.name), &sector);
    }
  }

  // A stock table's rows: the header, then one row per listed stock with
  // its number, code and name and the values `fill` puts in.
  template <class Fill>
  Rows StockTable(const TableFile& file, Fill fill) const {
    Rows rows = layout::HeaderRows(file, labels_, market_.date);
    const size_t cols = static_cast<size_t>(file.Columns(static_cast<int>(labels_.size())));
    for (const StockHistory* stock : listed_) {
      std::vector<std::string> row(cols);
      row[layout::kNumberCol] =
          std::to_string(rows.size() - static_cast<size_t>(file.header_rows) + 1);
      row[layout::kCodeCol] = stock->code;
      row[layout::kNameCol] = stock->name;
      fill(*stock, [&](int k, int day, std::optional<double> value) {
        row[static_cast<size_t>(file.Column(k, day))] =
            Text(value, file.values[static_cast<size_t>(k)].decimals);
      });
      rows.push_back(std::move(row));
    }
    return rows;
  }

  Rows Strength() const {
    return StockTable(layout::kStrengthFile, [](const StockHistory& s, const auto& put) {
      const size_t spans[] = {5, 10, 20, 30, 40, 60};
      for (int k = layout::kGain5; k <= layout::kGain60; ++k) {
        put(k, 0, Gain(Last(s, spans[k])));
      }
      const std::span<const Bar> last60 = Last(s, 60);
      put(layout::kRebound, 0, last60.empty() ? std::nullopt : Rebound(last60));
    });
  }

  Rows Trend() const {
    // The median of the 20-bar gains of the stocks that have one.
    std::vector<double> gains;
    for (const StockHistory* stock : listed_) {
      if (const auto g = Gain(Last(*stock, 20))) gains.push_back(*g / 100);
    }
    const double median = gains.empty() ? 0 : Median(gains);
    return StockTable(layout::kTrendFile, [&](const StockHistory& s, const auto& put) {
      put(layout::kUpStreak, 0, Streak(s.bars, [](const Bar& b) { return b.Return(); }));
      put(layout::kRiseStreak, 0, Streak(s.bars, [](const Bar& b) { return b.close - b.open; }));
      const std::span<const Bar> month = Last(s, 20);
      if (!month.empty()) {
        // The month's high and low forward-adjusted to D.
        const std::vector<double> adjust = Adjustments(s.bars);
        const size_t from = s.bars.size() - month.size();
        int ups = 0;
        double top = 0, high = 0, low = 0;
        for (size_t k = 0; k < month.size(); ++k) {
          const Bar& bar = month[k];
          ups += bar.Return() > 0;
          top += (bar.high / bar.preclose - 1) * 100;
          const double a = adjust[from + k];
          high = k == 0 ? bar.high * a : std::max(high, bar.high * a);
          low = k == 0 ? bar.low * a : std::min(low, bar.low * a);
        }
        put(layout::kUpShare, 0, 100.0 * ups / static_cast<double>(month.size()));
        put(layout::kMeanTopGain, 0, top / static_cast<double>(month.size()));
        put(layout::kMonthHigh, 0, high);
        put(layout::kMonthLow, 0, low);
      }
      put(layout::kClose, 0, s.bars.back().close);
      // Every stock with a gain counts in the median: there is one then.
      if (const auto g = Gain(month)) put(layout::kStrong, 0, (1 + *g / 100) / (1 + median));
    });
  }

  Rows Turnover() const {
    return StockTable(layout::kTurnoverFile, [](const StockHistory& s, const auto& put) {
      put(layout::kRatio5To10, 0, VolumeRatio(s, 5, 10));
      put(layout::kRatio5To20, 0, VolumeRatio(s, 5, 20));
      put(layout::kRatio10To30, 0, VolumeRatio(s, 10, 30));
      put(layout::kRatio20To60, 0, VolumeRatio(s, 20, 60));
      const Bar& day = s.bars.back();
      put(layout::kRange, 0, (day.high - day.low) / day.preclose * 100);
      if (day.float_shares > 0) put(layout::kTurnoverRate, 0, day.volume / day.float_shares * 100);
      put(layout::kAmount, 0, day.amount / kYi);
    });
  }

  Rows Capital() const {
    return StockTable(layout::kCapitalFile, [&](const StockHistory& s, const auto& put) {
      for (int d = 0; d < static_cast<int>(market_.dates.size()); ++d) {
        const Flow* flow = FlowOn(s, market_.dates[static_cast<size_t>(d)]);
        if (!flow) continue;
        for (int k = kSuperLarge; k < kOrderSizes; ++k) put(k, d, flow->Net(k) / kYi);
      }
    });
  }

  Rows MainForce() const {
    return StockTable(layout::kMainForceFile, [&](const StockHistory& s, const auto& put) {
      for (int d = 0; d < static_cast<int>(market_.dates.size()); ++d) {
        if (const Flow* flow = FlowOn(s, market_.dates[static_cast<size_t>(d)])) {
          put(0, d, flow->MainForce() / kYi);
        }
      }
    });
  }

  Rows GrowthTable() const {
    return StockTable(layout::kGrowthFile, [&](const StockHistory& s, const auto& put) {
      for (int d = 0; d < static_cast<int>(market_.dates.size()); ++d) {
        put(0, d, Growth(s, market_.dates[static_cast<size_t>(d)]));
      }
    });
  }

  Rows Prices() const {
    return StockTable(layout::kPriceFile, [&](const StockHistory& s, const auto& put) {
      const std::vector<double> adjust = Adjustments(s.bars);
      for (int d = 0; d < static_cast<int>(market_.dates.size()); ++d) {
        const Bar* bar = BarOn(s, market_.dates[static_cast<size_t>(d)]);
        if (!bar) continue;
        const double a = adjust[static_cast<size_t>(bar - s.bars.data())];
        put(layout::kOpen, d, bar->open * a);
        put(layout::kHigh, d, bar->high * a);
        put(layout::kLow, d, bar->low * a);
        put(layout::kPriceClose, d, bar->close * a);
        put(layout::kVolume, d, bar->volume / 100);
        put(layout::kPriceChange, d, bar->Return() * 100);
      }
    });
  }

  // The day's facts: the return, where the close stands against the price
  // limits and for how many bars in a row it closed at the upper one, the
  // trading days since listing and the market values.
  Rows Quotes() const {
    return StockTable(layout::kQuoteFile, [&](const StockHistory& s, const auto& put) {
      const Bar& day = s.bars.back();
      put(layout::kQuoteChange, 0, day.Return() * 100);
      const std::optional<codes::CodeClass> what = codes::ClassOf(s.code);
      auto state = [&](size_t k) {
        if (!what) return 0;
        const Bar& bar = s.bars[k];
        const int percent = codes::LimitPercent(what->board, bar.risk_warning, BarsListed(s, k));
        return codes::LimitState(bar.close, bar.preclose, percent);
      };
      const size_t last = s.bars.size() - 1;
      put(layout::kLimitState, 0, state(last));
      int streak = 0;
      for (size_t k = s.bars.size(); k-- > 0 && state(k) == 1;) ++streak;
      put(layout::kLimitStreak, 0, streak);
      put(layout::kDaysListed, 0, static_cast<double>(BarsListed(s, last)));
      if (day.float_shares > 0) put(layout::kFloatValue, 0, day.close * day.float_shares / kYi);
      if (s.total_shares) put(layout::kTotalValue, 0, day.close * *s.total_shares / kYi);
    });
  }

  // The trading days of the stock up to its bar `k`, that bar's day the
  // first when it is the listing day: from its listing date when known
  // (the market dates of the history since then, and before the history's
  // first date the weekdays), else its bars in the history.
  int64_t BarsListed(const StockHistory& s, size_t k) const {
    const std::string& date = s.bars[k].date;
    if (s.list_date && *s.list_date <= date && !market_.all_dates.empty()) {
      const auto& all = market_.all_dates;
      const auto from = std::lower_bound(all.begin(), all.end(), *s.list_date);
      const auto to = std::upper_bound(all.begin(), all.end(), date);
      int64_t days = to > from ? to - from : 0;
      if (*s.list_date < all.front()) days += WeekdaysBetween(*s.list_date, all.front());
      if (days > 0) return days;
    }
    return s.bars_before + static_cast<int64_t>(k) + 1;
  }

  // One row per sector of the kind, per date the sum of its members' main
  // force where any of them has money flow that date.
  Rows Sectors(const TableFile& file, bool is_concept) const {
    Rows rows = layout::HeaderRows(file, labels_, market_.date);
    const size_t cols = static_cast<size_t>(file.Columns(static_cast<int>(labels_.size())));
    for (const Sector& sector : market_.sectors) {
      if (sector.is_concept != is_concept) continue;
      std::vector<std::string> row(cols);
      row[layout::kNumberCol] = std::to_string(rows.size() - 1);
      row[layout::kSectorNameCol] = sector.name;
      for (int d = 0; d < static_cast<int>(market_.dates.size()); ++d) {
        double sum = 0;
        bool any = false;
        for (const std::string& code : MembersOn(sector, static_cast<size_t>(d))) {
          const StockHistory* stock = Find(code);
          const Flow* flow =
              stock ? FlowOn(*stock, market_.dates[static_cast<size_t>(d)]) : nullptr;
          if (!flow) continue;
          sum += flow->MainForce();
          any = true;
        }
        if (any) row[static_cast<size_t>(file.Column(0, d))] = FormatFixed(sum / kYi, 3);
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  // The code list: every stock with a bar among the market dates, by code.
  Rows Band(const Abbreviate& abbreviate) const {
    Rows rows;
    rows.emplace_back(std::begin(layout::kBandCaptions), std::end(layout::kBandCaptions));
    std::vector<const StockHistory*> stocks;
    const std::string oldest = market_.dates.empty() ? market_.date : market_.dates.back();
    for (const StockHistory& stock : market_.stocks) {
      if (!stock.bars.empty() && stock.bars.back().date >= oldest) stocks.push_back(&stock);
    }
    std::sort(stocks.begin(), stocks.end(),
              [](const StockHistory* a, const StockHistory* b) { return a->code < b->code; });
    for (const StockHistory* stock : stocks) {
      const Bar& last = stock->bars.back();
      const std::optional<codes::CodeClass> what = codes::ClassOf(stock->code);
      auto text = [](std::string_view part) { return std::string(part); };
      const std::string& first =
          stock->first_date.empty() ? stock->bars.front().date : stock->first_date;
      const std::string listed = stock->list_date ? *stock->list_date : first;
      std::vector<std::string> row(std::size(layout::kBandCaptions));
      row[layout::kBandCode] = stock->code;
      row[layout::kBandName] = stock->name;
      row[layout::kBandAbbreviation] = abbreviate(stock->name);
      row[layout::kBandMarket] = what ? text(what->market) : "";
      row[layout::kBandBoard] = what ? text(what->board_name) : "";
      row[layout::kBandListingYear] = listed.substr(0, 4);
      if (stock->total_shares) {
        row[layout::kBandTotalShares] =
            FormatFixed(*stock->total_shares / 1e4, layout::kCirculatingDecimals);
      }
      row[layout::kBandFloatShares] =
          FormatFixed(last.float_shares / 1e4, layout::kCirculatingDecimals);
      row[layout::kBandExchange] = what ? text(what->exchange) : "";
      rows.push_back(std::move(row));
    }
    return rows;
  }

  // The sectors' labels, industries first, and a row per listed stock with
  // the member's mark under each of its sectors.
  Rows StockTypes() const {
    std::vector<const Sector*> order;
    for (const bool is_concept : {false, true}) {
      for (const Sector& sector : market_.sectors) {
        if (sector.is_concept == is_concept) order.push_back(&sector);
      }
    }
    Rows rows(1, std::vector<std::string>(order.size() + 1));
    rows[0][0] = layout::kCodeCaption;
    for (size_t k = 0; k < order.size(); ++k) {
      rows[0][k + 1] =
          std::string(order[k]->is_concept ? layout::kConceptLabel : layout::kIndustryLabel) +
          order[k]->name;
    }
    for (const StockHistory* stock : listed_) {
      std::vector<std::string> row(order.size() + 1);
      row[0] = stock->code;
      for (size_t k = 0; k < order.size(); ++k) {
        const auto& codes = order[k]->codes;
        if (std::find(codes.begin(), codes.end(), stock->code) != codes.end()) {
          row[k + 1] = layout::kMember;
        }
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  std::vector<std::string> LineList() const {
    std::vector<std::string> lines;
    for (const StockHistory* stock : listed_) {
      lines.push_back(
          stock->code + "=" +
          FormatFixed(stock->bars.back().float_shares / 1e4, layout::kCirculatingDecimals) + "=" +
          stock->name);
    }
    return lines;
  }

 private:
  using SectorKey = std::pair<bool, std::string>;
  static SectorKey Key(bool is_concept, const std::string& name) { return {is_concept, name}; }

  // The members of a sector (of D's sectors) in force on the market date
  // `d`: those of the set given last on or before it.
  const std::vector<std::string>& MembersOn(const Sector& sector, size_t d) const {
    static const std::vector<std::string> kNone;
    if (market_.sector_sets.empty()) return sector.codes;
    const int set = d < market_.set_of_date.size() ? market_.set_of_date[d] : -1;
    if (set < 0) return kNone;
    const auto& index = set_index_[static_cast<size_t>(set)];
    const auto it = index.find(Key(sector.is_concept, sector.name));
    return it == index.end() ? kNone : it->second->codes;
  }

  const StockHistory* Find(const std::string& code) const {
    if (!by_code_) {
      by_code_.emplace();
      for (const StockHistory& stock : market_.stocks) by_code_->emplace(stock.code, &stock);
    }
    const auto it = by_code_->find(code);
    return it == by_code_->end() ? nullptr : it->second;
  }

  const Market& market_;
  std::vector<const StockHistory*> listed_;                    // with a bar on D, by code
  std::vector<std::string> labels_;                            // the market dates' labels
  std::vector<std::map<SectorKey, const Sector*>> set_index_;  // per sector set
  mutable std::optional<std::map<std::string, const StockHistory*>> by_code_;
};

}  // namespace

std::string DayLabel(std::string_view date) {
  return date.size() >= 10 ? std::string(date.substr(5, 5)) : std::string(date);
}

DataFolder BuildDataFolder(const Market& market, const Abbreviate& abbreviate) {
  const Builder build(market);
  DataFolder folder;
  folder.date = market.date;
  folder.tables.emplace_back(layout::kStrengthFile.name, build.Strength());
  folder.tables.emplace_back(layout::kTrendFile.name, build.Trend());
  folder.tables.emplace_back(layout::kTurnoverFile.name, build.Turnover());
  folder.tables.emplace_back(layout::kIndustryFile.name,
                             build.Sectors(layout::kIndustryFile, false));
  folder.tables.emplace_back(layout::kCapitalFile.name, build.Capital());
  folder.tables.emplace_back(layout::kMainForceFile.name, build.MainForce());
  folder.tables.emplace_back(layout::kGrowthFile.name, build.GrowthTable());
  folder.tables.emplace_back(layout::kConceptFile.name, build.Sectors(layout::kConceptFile, true));
  folder.tables.emplace_back(layout::kPriceFile.name, build.Prices());
  folder.tables.emplace_back(layout::kQuoteFile.name, build.Quotes());
  folder.band = build.Band(abbreviate);
  folder.stock_types = build.StockTypes();
  folder.line_list = build.LineList();
  return folder;
}

}  // namespace kestrin::service

#include "service/Tables.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "data/FileLayout.h"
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

double MeanVolume(std::span<const Bar> bars) {
  double total = 0;
  for (const Bar& bar : bars) total += bar.volume;
  return total / static_cast<double>(bars.size());
}

// The mean volume of the last `a` bars over that of the last `b`.
std::optional<double> VolumeRatio(const StockHistory& stock, size_t a, size_t b) {
  const std::span<const Bar> longer = Last(stock, b);
  if (longer.empty()) return std::nullopt;
  const double below = MeanVolume(longer);
  if (below == 0) return std::nullopt;
  return MeanVolume(Last(stock, a)) / below;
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

// The day's return in % times its volume over the mean volume of the 5 bars
// before it.
std::optional<double> Growth(const StockHistory& stock, const std::string& date) {
  const Bar* bar = BarOn(stock, date);
  if (!bar) return std::nullopt;
  const size_t at = static_cast<size_t>(bar - stock.bars.data());
  if (at < 5) return std::nullopt;
  const double mean = MeanVolume(std::span<const Bar>(stock.bars).subspan(at - 5, 5));
  if (mean == 0) return std::nullopt;
  return bar->Return() * 100 * bar->volume / mean;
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
        int ups = 0, downs = 0;
        double top = 0, high = month[0].high, low = month[0].low;
        for (const Bar& bar : month) {
          ups += bar.Return() > 0;
          downs += bar.Return() < 0;
          top += (bar.high / bar.preclose - 1) * 100;
          high = std::max(high, bar.high);
          low = std::min(low, bar.low);
        }
        put(layout::kUpShare, 0, static_cast<double>(ups) / std::max(1, downs));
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
      for (int d = 0; d < static_cast<int>(market_.dates.size()); ++d) {
        const Bar* bar = BarOn(s, market_.dates[static_cast<size_t>(d)]);
        if (!bar) continue;
        put(layout::kOpen, d, bar->open);
        put(layout::kHigh, d, bar->high);
        put(layout::kLow, d, bar->low);
        put(layout::kPriceClose, d, bar->close);
        put(layout::kVolume, d, bar->volume / 100);
      }
    });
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
        for (const std::string& code : sector.codes) {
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
      const char board = stock->code[0];
      const bool shanghai = board == '6' || board == '9';
      const bool beijing = board == '4' || board == '8';
      const std::string floating =
          FormatFixed(last.float_shares / 1e4, layout::kCirculatingDecimals);
      rows.push_back({stock->code, stock->name, abbreviate(stock->name),
                      shanghai  ? "沪A"
                      : beijing ? "北A"
                                : "深A",
                      stock->code.substr(0, 3), stock->bars.front().date.substr(0, 4), floating,
                      floating,
                      shanghai  ? "上证"
                      : beijing ? "北证"
                                : "深证"});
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
  const StockHistory* Find(const std::string& code) const {
    if (!by_code_) {
      by_code_.emplace();
      for (const StockHistory& stock : market_.stocks) by_code_->emplace(stock.code, &stock);
    }
    const auto it = by_code_->find(code);
    return it == by_code_->end() ? nullptr : it->second;
  }

  const Market& market_;
  std::vector<const StockHistory*> listed_;  // with a bar on D, by code
  std::vector<std::string> labels_;          // the market dates' labels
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
  folder.band = build.Band(abbreviate);
  folder.stock_types = build.StockTypes();
  folder.line_list = build.LineList();
  return folder;
}

}  // namespace kestrin::service

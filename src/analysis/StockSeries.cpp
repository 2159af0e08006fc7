#include "analysis/StockSeries.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "analysis/StockRows.h"
#include "data/Csv.h"
#include "data/DataFile.h"
#include "data/NumberText.h"
#include "data/TextUtil.h"
#include "platform/Gbk.h"

namespace kestrin {

std::array<double, StockSeries::kPrices> SoundPrices(
    const std::array<std::string, StockSeries::kPrices>& texts) {
  std::array<double, StockSeries::kPrices> none;
  none.fill(std::nan(""));
  std::array<double, StockSeries::kPrices> v{};
  for (size_t k = 0; k < v.size(); ++k) {
    if (!ParseNumberTo(texts[k], v[k]) || !std::isfinite(v[k])) return none;
  }
  const double open = v[layout::kOpen], high = v[layout::kHigh], low = v[layout::kLow],
               close = v[layout::kPriceClose];
  if (!(low > 0) || high < std::max(open, close) || low > std::min(open, close) ||
      v[layout::kVolume] < 0) {
    return none;
  }
  return v;
}

namespace {

std::string At(const RowCells* row, int col) {
  return CellAt(row, static_cast<size_t>(col));
}

// The stock's rows in the files a series reads, as far as they are there.
struct SeriesRows {
  std::optional<StockRows> capital, main_force, growth, strength, prices;
  const RowCells *c = nullptr, *m = nullptr, *g = nullptr, *s = nullptr, *p = nullptr;
  const layout::TableFile* price_file = &layout::kPriceFile;

  // How many days the stock has: as many as the longest of its files holds.
  int Days() const {
    auto days_of = [](const std::optional<StockRows>& rows, const RowCells* row,
                      const layout::TableFile& file) {
      return rows && row ? file.DaysIn(rows->cols) : 0;
    };
    return std::max({days_of(capital, c, layout::kCapitalFile),
                     days_of(main_force, m, layout::kMainForceFile),
                     days_of(growth, g, layout::kGrowthFile), days_of(prices, p, *price_file)});
  }

  // A day's name as the main-force, growth or price file's header gives it.
  std::string NameOf(int day) const {
    const std::pair<const std::optional<StockRows>*, const layout::TableFile*> named[] = {
        {&main_force, &layout::kMainForceFile},
        {&growth, &layout::kGrowthFile},
        {&prices, price_file}};
    for (const auto& [rows, file] : named) {
      // A file of one value a day names its days in the second row, one of
      // several values a day in the first.
      const size_t header = file->values.size() == 1 ? 1 : 0;
      if (*rows && (*rows)->headers.size() > header) {
        const std::string name = At(&(*rows)->headers[header], file->Column(0, day));
        if (!name.empty()) return name;
      }
    }
    return "T-" + std::to_string(day);
  }

  // Day `day` (0 the newest) of the stock, from its rows.
  StockSeries::Day DayOf(int day) const {
    StockSeries::Day d;
    d.name = NameOf(day);
    for (int k = layout::kSuperLarge; k <= layout::kSmall; ++k) {
      d.texts[static_cast<size_t>(k)] = At(c, layout::kCapitalFile.Column(k, day));
    }
    d.texts[StockSeries::kMainForce] = At(m, layout::kMainForceFile.Column(0, day));
    d.texts[StockSeries::kGrowth] = At(g, layout::kGrowthFile.Column(0, day));
    for (size_t k = 0; k < StockSeries::kValues; ++k) {
      double value;
      d.values[k] = ParseNumberTo(d.texts[k], value) ? value : std::nan("");
    }
    for (size_t k = 0; k < StockSeries::kPrices; ++k) {
      d.price_texts[k] = At(p, price_file->Column(static_cast<int>(k), day));
    }
    d.prices = SoundPrices(d.price_texts);
    if (d.HasPrices() && price_file->values.size() > layout::kPriceChange) {
      const std::string text = At(p, price_file->Column(layout::kPriceChange, day));
      double value;
      if (ParseNumberTo(text, value) && std::isfinite(value)) {
        d.change_text = text;
        d.change = value;
      }
    }
    return d;
  }
};

}  // namespace

StockSeries ReadStockSeries(ProgramFolder& files, const std::string& code,
                            const StringGrid& codes) {
  StockSeries series;
  series.code = code;
  if (const int row = CodeListRow(codes, code); row >= 0) {
    series.name = std::string(TrimView(codes.Cell(1, row)));
  }
  const std::set<std::string> wanted = {code};
  std::vector<std::string> notices;
  FileSnapshot snapshot(files);
  auto read = [&](const layout::TableFile& source) {
    return ReadStockRowsNoting(files, source, wanted, notices);
  };
  SeriesRows rows{read(layout::kCapitalFile), read(layout::kMainForceFile),
                  read(layout::kGrowthFile), read(layout::kStrengthFile),
                  ReadPriceRows(files, wanted, notices)};
  auto row_of = [&](const std::optional<StockRows>& file_rows) -> const RowCells* {
    if (!file_rows) return nullptr;
    const auto it = file_rows->rows.find(code);
    if (it == file_rows->rows.end()) return nullptr;
    series.found = true;
    return &it->second;
  };
  rows.c = row_of(rows.capital);
  rows.m = row_of(rows.main_force);
  rows.g = row_of(rows.growth);
  rows.s = row_of(rows.strength);
  rows.p = row_of(rows.prices);
  if (rows.prices) rows.price_file = &PriceLayoutOf(*rows.prices);
  if (rows.s) {
    for (int k = layout::kGain5; k <= layout::kGain60; ++k) {
      series.gains[static_cast<size_t>(k)] = At(rows.s, layout::kStrengthFile.Column(k));
    }
    if (series.name.empty()) series.name = At(rows.s, layout::kNameCol);
  }
  // Day 0 is the newest; the series runs oldest first.
  const int count = rows.Days();
  for (int day = count - 1; day >= 0; --day) series.days.push_back(rows.DayOf(day));
  if (!series.found) notices.push_back("数据文件中没有股票 " + code + "。");
  series.notice = JoinNotices(notices);
  return series;
}

std::string StockSeriesCsv(const StockSeries& series) {
  const char* const header[] = {"交易日",   "超大单",     "大单", "中单", "小单",
                                "主力资金", "增势系数",   "开盘", "最高", "最低",
                                "收盘",     "成交量(手)", "涨幅%"};
  std::string out;
  for (const char* name : header) {
    if (!out.empty()) out += ",";
    AppendCsvField(out, GbkToUtf8(name));
  }
  out += "\n";
  for (const StockSeries::Day& day : series.days) {
    AppendCsvField(out, GbkToUtf8(day.name));
    for (const std::string& text : day.texts) {
      out += ",";
      AppendCsvField(out, GbkToUtf8(text));
    }
    for (const std::string& text : day.price_texts) {
      out += ",";
      AppendCsvField(out, GbkToUtf8(text));
    }
    out += ",";
    AppendCsvField(out, day.change_text);
    out += "\n";
  }
  return out;
}

const layout::TableFile& PriceLayoutOf(const StockRows& rows) {
  const int col = layout::kPriceFile.Column(layout::kPriceChange, 0);
  return layout::PriceFileOf(
      rows.headers.size() > 1 ? CellAt(&rows.headers[1], static_cast<size_t>(col)) : "");
}

std::pair<std::string, std::string> NewestPriceAndChange(const RowCells* row,
                                                         const layout::TableFile& file) {
  if (!row) return {};
  std::array<std::string, StockSeries::kPrices> texts;
  for (size_t k = 0; k < texts.size(); ++k) {
    texts[k] = CellAt(row, static_cast<size_t>(file.Column(static_cast<int>(k), 0)));
  }
  if (std::isnan(SoundPrices(texts)[layout::kPriceClose])) return {};
  std::string change;
  if (file.values.size() > layout::kPriceChange) {
    change = CellAt(row, static_cast<size_t>(file.Column(layout::kPriceChange, 0)));
    double value;
    if (!ParseNumberTo(change, value) || !std::isfinite(value)) change.clear();
  }
  return {texts[layout::kPriceClose], change};
}

}  // namespace kestrin

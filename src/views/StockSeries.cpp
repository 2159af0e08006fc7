#include "views/StockSeries.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "data/Csv.h"
#include "data/DataFile.h"
#include "data/NumberText.h"
#include "data/TextUtil.h"
#include "platform/Gbk.h"
#include "views/StockRows.h"

namespace kestrin {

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
  auto read = [&](const StockFile& source) {
    return ReadStockRowsNoting(files, source, wanted, notices);
  };
  const auto capital = read(kCapitalFile);
  const auto main_force = read(kMainForceFile);
  const auto growth = read(kGrowthFile);
  const auto strength = read(kStrengthFile);

  auto row_of = [&](const std::optional<StockRows>& rows) -> const RowCells* {
    if (!rows) return nullptr;
    const auto it = rows->rows.find(code);
    if (it == rows->rows.end()) return nullptr;
    series.found = true;
    return &it->second;
  };
  const RowCells* c = row_of(capital);
  const RowCells* m = row_of(main_force);
  const RowCells* g = row_of(growth);
  const RowCells* s = row_of(strength);
  if (s) {
    const size_t gain_cols[] = {3, 4, 5, 6, 7, 8};
    for (size_t k = 0; k < 6; ++k) series.gains[k] = CellAt(s, gain_cols[k]);
    if (series.name.empty()) series.name = CellAt(s, 2);
  }

  // Days from the files' column counts: four columns a day in the capital
  // file, one in the others; the stock's days are as many as the longest.
  auto days_of = [](const std::optional<StockRows>& rows, const RowCells* row, int per_day) {
    return rows && row ? std::max(0, (rows->cols - 3) / per_day) : 0;
  };
  const int count =
      std::max({days_of(capital, c, 4), days_of(main_force, m, 1), days_of(growth, g, 1)});
  // The day names of the main-force or growth file's second header row.
  auto name_of = [&](int day) {
    for (const auto* rows : {&main_force, &growth}) {
      if (*rows && (*rows)->headers.size() > 1) {
        const std::string name = CellAt(&(*rows)->headers[1], static_cast<size_t>(3 + day));
        if (!name.empty()) return name;
      }
    }
    return "T-" + std::to_string(day);
  };
  series.days.resize(static_cast<size_t>(count));
  for (int day = 0; day < count; ++day) {
    // Day 0 is the newest; the series runs oldest first.
    StockSeries::Day& d = series.days[static_cast<size_t>(count - 1 - day)];
    d.name = name_of(day);
    for (size_t k = 0; k < 4; ++k) d.texts[k] = CellAt(c, static_cast<size_t>(3 + 4 * day) + k);
    d.texts[StockSeries::kMainForce] = CellAt(m, static_cast<size_t>(3 + day));
    d.texts[StockSeries::kGrowth] = CellAt(g, static_cast<size_t>(3 + day));
    for (size_t k = 0; k < StockSeries::kValues; ++k) {
      double value;
      d.values[k] = ParseNumberTo(d.texts[k], value) ? value : std::nan("");
    }
  }
  if (!series.found) notices.push_back("数据文件中没有股票 " + code + "。");
  series.notice = JoinNotices(notices);
  return series;
}

std::string StockSeriesCsv(const StockSeries& series) {
  std::string out = GbkToUtf8("交易日,超大单,大单,中单,小单,主力资金,增势系数") + "\n";
  for (const StockSeries::Day& day : series.days) {
    AppendCsvField(out, GbkToUtf8(day.name));
    for (const std::string& text : day.texts) {
      out += ",";
      AppendCsvField(out, GbkToUtf8(text));
    }
    out += "\n";
  }
  return out;
}

}  // namespace kestrin

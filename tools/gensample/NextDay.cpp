#include "NextDay.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "SamplePrices.h"
#include "SampleRandom.h"
#include "TradingCalendar.h"
#include "data/DataFile.h"
#include "data/DataWriter.h"
#include "data/FileLayout.h"
#include "data/NumberText.h"
#include "data/TextUtil.h"
#include "platform/FileBytes.h"

namespace kestrin {

namespace {

TextTable ReadTable(ProgramFolder& folder, std::string_view name) {
  StringGrid grid;
  if (LoadTable(folder, name, grid) != ReadResult::kRead) {
    throw std::runtime_error("no " + std::string(name));
  }
  TextTable rows(static_cast<size_t>(grid.RowCount()));
  for (int r = 0; r < grid.RowCount(); ++r) {
    for (int c = 0; c < grid.ColCount(); ++c)
      rows[static_cast<size_t>(r)].emplace_back(grid.Cell(c, r));
  }
  return rows;
}

void WriteTableTo(const std::string& to, std::string_view name, const TextTable& rows) {
  size_t cols = 0;
  for (const auto& row : rows) cols = std::max(cols, row.size());
  WriteBytes(to + "/" + std::string(name), EncodeTableFile(name, rows, static_cast<int>(cols)));
}

// A new value of the shape of the row's values in [first, end): the same
// decimals, a spread like theirs.
std::string NewValue(const std::vector<std::string>& row, size_t first, size_t end, Random& rng) {
  double spread = 0;
  int count = 0, decimals = 2;
  for (size_t c = first; c < end && c < row.size(); ++c) {
    double value;
    if (!ParseNumberTo(row[c], value)) continue;
    spread += std::fabs(value);
    decimals = DecimalPlaces(TrimView(row[c]));
    ++count;
  }
  spread = count > 0 ? spread / count : 1.0;
  return FormatFixed(rng.Normal(0, 1.25 * spread), decimals);
}

// Each row below the header rows gains `per_day` new values in front of its
// day columns (from `first`) and drops as many at the end; the second header
// row's first cell takes the new date.
void ShiftDays(TextTable& rows, size_t first, size_t per_day, const std::string& date,
               Random& rng) {
  if (rows.size() > 1 && !rows[1].empty()) rows[1][0] = date;
  for (size_t r = 2; r < rows.size(); ++r) {
    std::vector<std::string>& row = rows[r];
    if (row.size() <= first) continue;
    const size_t end = row.size();
    std::vector<std::string> fresh;
    for (size_t k = 0; k < per_day; ++k) fresh.push_back(NewValue(row, first + k, end, rng));
    // Keeping the count: the oldest day goes.
    row.insert(row.begin() + static_cast<std::ptrdiff_t>(first), fresh.begin(), fresh.end());
    row.resize(end);
  }
}

// New values of the same shapes for every value cell (column 3 on) of the
// rows below the header row: near the old ones.
void ChangeValues(TextTable& rows, Random& rng) {
  for (size_t r = 1; r < rows.size(); ++r) {
    for (size_t c = 3; c < rows[r].size(); ++c) {
      double value;
      const std::string old(TrimView(rows[r][c]));
      if (!ParseNumberTo(old, value)) continue;
      const double moved = value * 0.8 + rng.Normal(0, 0.25 * std::fabs(value) + 0.01);
      rows[r][c] =
          FormatFixed(value < 0 || moved >= 0 ? moved : std::fabs(moved), DecimalPlaces(old));
    }
  }
}

// Each stock's price row gains a day in front, a candle from its last close,
// and drops its oldest; the second header row's first cell takes the date.
void ShiftPrices(TextTable& rows, const std::string& date, Random& rng) {
  const layout::TableFile& file = PriceLayoutOf(rows);
  if (rows.size() > 1 && !rows[1].empty()) rows[1][0] = date;
  const size_t first = static_cast<size_t>(file.identity_cols);
  for (size_t r = static_cast<size_t>(file.header_rows); r < rows.size(); ++r) {
    std::vector<std::string>& row = rows[r];
    if (row.size() <= first) continue;
    auto value = [&](int k) {
      const size_t col = static_cast<size_t>(file.Column(k, 0));
      return col < row.size() ? NumberOrZero(TrimView(row[col])) : 0.0;
    };
    const double before = value(layout::kPriceClose) > 0 ? value(layout::kPriceClose) : 10.0;
    const double change = std::clamp(rng.Normal(0, 0.02), -0.1, 0.1);
    const SampleCandle c = CandleAfter(before, before * (1 + change),
                                       value(layout::kVolume) * rng.Uniform(0.6, 1.6), rng);
    const double values[] = {c.open,  c.high,   c.low,
                             c.close, c.volume, (c.close / before - 1) * 100};
    std::vector<std::string> fresh;
    for (size_t k = 0; k < file.values.size(); ++k) {
      fresh.push_back(FormatFixed(values[k], file.values[k].decimals));
    }
    const size_t end = row.size();
    row.insert(row.begin() + static_cast<std::ptrdiff_t>(first), fresh.begin(), fresh.end());
    row.resize(end);
  }
}

}  // namespace

void WriteNextDay(const std::string& from, const std::string& to, uint64_t seed) {
  std::string date_text;
  if (!ReadWholeFile(std::filesystem::path(from) / layout::kDateFileName, date_text)) {
    throw std::runtime_error("no xqmdata.txt in " + from);
  }
  const std::string date = NextTradingDay(Trim(date_text));
  if (date.empty()) throw std::runtime_error("xqmdata.txt holds no date");
  ProgramFolder folder(from);
  // The next day's numbers depend on the seed and the date only.
  uint64_t mixed = seed;
  for (char c : date) mixed = mixed * 131 + static_cast<unsigned char>(c);
  Random rng(mixed);

  TextTable strength = ReadTable(folder, layout::kStrengthFile.name);
  TextTable trend = ReadTable(folder, layout::kTrendFile.name);
  TextTable turnover = ReadTable(folder, layout::kTurnoverFile.name);
  TextTable industries = ReadTable(folder, layout::kIndustryFile.name);
  TextTable capital = ReadTable(folder, layout::kCapitalFile.name);
  TextTable main_force = ReadTable(folder, layout::kMainForceFile.name);
  TextTable growth = ReadTable(folder, layout::kGrowthFile.name);
  TextTable concepts = ReadTable(folder, layout::kConceptFile.name);
  TextTable prices = ReadTable(folder, layout::kPriceFile.name);

  ChangeValues(strength, rng);
  ChangeValues(trend, rng);
  ChangeValues(turnover, rng);
  ShiftDays(industries, 2, 1, date, rng);
  ShiftDays(capital, 3, 4, date, rng);
  ShiftDays(main_force, 3, 1, date, rng);
  ShiftDays(growth, 3, 1, date, rng);
  ShiftDays(concepts, 2, 1, date, rng);
  ShiftPrices(prices, date, rng);
  // The gains and the month's range follow the prices.
  PutPriceFacts(prices, strength, trend);

  WriteTableTo(to, layout::kStrengthFile.name, strength);
  WriteTableTo(to, layout::kTrendFile.name, trend);
  WriteTableTo(to, layout::kTurnoverFile.name, turnover);
  WriteTableTo(to, layout::kIndustryFile.name, industries);
  WriteTableTo(to, layout::kCapitalFile.name, capital);
  WriteTableTo(to, layout::kMainForceFile.name, main_force);
  WriteTableTo(to, layout::kGrowthFile.name, growth);
  WriteTableTo(to, layout::kConceptFile.name, concepts);
  WriteTableTo(to, layout::kPriceFile.name, prices);
  {
    StringGrid band;
    if (LoadTable(folder, layout::kBandFileName, band) != ReadResult::kRead) {
      throw std::runtime_error("no xqmband.bin in " + from);
    }
    TextTable band_rows(static_cast<size_t>(band.RowCount()));
    for (int r = 0; r < band.RowCount(); ++r) {
      for (int c = 0; c < band.ColCount(); ++c) {
        band_rows[static_cast<size_t>(r)].emplace_back(TrimView(band.Cell(c, r)));
      }
    }
    WriteTableTo(to, layout::kQuoteFile.name, QuoteRows(prices, band_rows, date));
  }
  // What does not change from day to day, as it is.
  if (!std::filesystem::equivalent(from, to)) {
    for (const std::string_view file :
         {layout::kBandFileName, layout::kStockTypeFileName, layout::kLineListFileName}) {
      const std::string name(file);
      std::string bytes;
      if (!ReadWholeFile(std::filesystem::path(from) / name, bytes)) {
        throw std::runtime_error("no " + name + " in " + from);
      }
      WriteBytes(to + "/" + name, bytes);
    }
  }
  WriteBytes(to + "/" + std::string(layout::kDateFileName), date + "\r\n");
}

}  // namespace kestrin

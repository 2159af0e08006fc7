#include "SampleData.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "SampleNames.h"
#include "SamplePrices.h"
#include "SampleRandom.h"
#include "data/DataWriter.h"
#include "data/FileLayout.h"
#include "data/MarketCodes.h"
#include "data/NumberText.h"

namespace kestrin {

namespace {

std::string Fixed(double value, int decimals) {
  return FormatFixed(value, decimals);
}

}  // namespace

std::vector<SampleStock> MakeSampleStocks(int count, Random& rng) {
  struct Board {
    int base;
    int span;
    int share;  // per mille
  };
  const Board boards[] = {{600000, 2000, 300}, {601000, 1000, 80}, {603000, 1000, 150},
                          {0, 1000, 170},      {2000, 1000, 180},  {300000, 1000, 120}};
  std::set<int> codes;
  for (const Board& b : boards) {
    const int want = std::max(1, count * b.share / 1000);
    int added = 0;
    for (int tries = 0; added < want && tries < want * 20; ++tries) {
      const int code = b.base + 1 + rng.Below(b.span - 1);
      if (codes.insert(code).second) ++added;
    }
  }
  while (static_cast<int>(codes.size()) > count) codes.erase(std::prev(codes.end()));
  for (int extra = 600001; static_cast<int>(codes.size()) < count; ++extra) codes.insert(extra);

  const auto& prefixes = NamePrefixes();
  const auto& suffixes = NameSuffixes();
  std::vector<int> name_order(prefixes.size() * suffixes.size());
  for (size_t k = 0; k < name_order.size(); ++k) name_order[k] = static_cast<int>(k);
  for (size_t k = name_order.size(); k > 1; --k) {
    std::swap(name_order[k - 1], name_order[static_cast<size_t>(rng.Below(static_cast<int>(k)))]);
  }

  std::vector<SampleStock> stocks;
  const int industries = static_cast<int>(IndustrySectors().size());
  // Some trades are busier than others: each industry has its own activity.
  std::vector<double> industry_activity;
  for (int k = 0; k < industries; ++k) industry_activity.push_back(rng.Uniform(0.5, 1.8));
  const int concepts = static_cast<int>(ConceptSectors().size());
  int index = 0;
  for (int code : codes) {
    SampleStock s;
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%06d", code);
    s.code = buffer;
    const int pick = name_order[static_cast<size_t>(index) % name_order.size()];
    const Word& p = prefixes[static_cast<size_t>(pick) / suffixes.size()];
    const Word& q = suffixes[static_cast<size_t>(pick) % suffixes.size()];
    s.name = std::string(p.text) + std::string(q.text);
    s.abbreviation = std::string(p.initials) + std::string(q.initials);
    if (index >= static_cast<int>(name_order.size())) {
      // More stocks than names: a second series, marked with "B".
      s.name += "B";
      s.abbreviation += "B";
    }
    if (rng.Below(100) < 2) {
      s.name = "ST" + s.name;
      s.abbreviation = "ST" + s.abbreviation;
    }
    s.industry = rng.Below(industries);
    const int memberships = rng.Below(5);
    for (int k = 0; k < memberships; ++k) {
      const int c = rng.Below(concepts);
      if (std::find(s.concepts.begin(), s.concepts.end(), c) == s.concepts.end()) {
        s.concepts.push_back(c);
      }
    }
    s.capital = std::round(rng.Uniform(std::log(2000.0), std::log(900000.0)) * 1000) / 1000;
    s.capital = std::round(std::exp(s.capital) * 100) / 100;
    s.activity = industry_activity[static_cast<size_t>(s.industry)] * rng.Uniform(0.5, 1.4);
    stocks.push_back(std::move(s));
    ++index;
  }
  return stocks;
}

namespace {

std::vector<std::string> IdentityRow(int number, const SampleStock& s, size_t cols) {
  std::vector<std::string> row(cols);
  row[0] = std::to_string(number);
  row[1] = s.code;
  row[2] = s.name;
  return row;
}

// Value `k` of a flat file's row, with the file's decimals for it.
void Put(std::vector<std::string>& row, const layout::TableFile& file, int k, double value) {
  row[static_cast<size_t>(file.Column(k))] =
      Fixed(value, file.values[static_cast<size_t>(k)].decimals);
}

void WriteTable(const std::string& folder, std::string_view name, const TextTable& rows) {
  size_t cols = 0;
  for (const auto& row : rows) cols = std::max(cols, row.size());
  WriteBytes(folder + "/" + std::string(name), EncodeTableFile(name, rows, static_cast<int>(cols)));
}

void WriteTable(const std::string& folder, const layout::TableFile& file, const TextTable& rows) {
  WriteTable(folder, std::string(file.name).c_str(), rows);
}

// The code list; its rows are what the day's facts read the listing year
// and the total shares from.
TextTable WriteBand(const std::string& folder, const std::vector<SampleStock>& stocks,
                    Random& rng) {
  TextTable rows;
  rows.emplace_back(std::begin(layout::kBandCaptions), std::end(layout::kBandCaptions));
  for (const SampleStock& s : stocks) {
    const std::optional<codes::CodeClass> what = codes::ClassOf(s.code);
    auto text = [&](std::string_view part) { return what ? std::string(part) : std::string(); };
    rows.push_back({s.code, s.name, s.abbreviation, text(what ? what->market : ""),
                    text(what ? what->board_name : ""), std::to_string(1991 + rng.Below(35)),
                    Fixed(s.capital * rng.Uniform(1.0, 1.6), 2), Fixed(s.capital, 2),
                    text(what ? what->exchange : "")});
  }
  WriteBytes(folder + "/" + std::string(layout::kBandFileName),
             EncodeTableFile(layout::kBandFileName, rows,
                             static_cast<int>(std::size(layout::kBandCaptions))));
  return rows;
}

void WriteStockType(const std::string& folder, const std::vector<SampleStock>& stocks) {
  const auto& industries = IndustrySectors();
  const auto& concepts = ConceptSectors();
  const size_t cols = 1 + industries.size() + concepts.size();
  TextTable rows;
  std::vector<std::string> header(cols);
  header[0] = "代码";
  for (size_t k = 0; k < industries.size(); ++k) header[1 + k] = "0_" + std::string(industries[k]);
  for (size_t k = 0; k < concepts.size(); ++k) {
    header[1 + industries.size() + k] = "1_" + std::string(concepts[k]);
  }
  rows.push_back(header);
  for (const SampleStock& s : stocks) {
    std::vector<std::string> row(cols);
    row[0] = s.code;
    row[1 + static_cast<size_t>(s.industry)] = "8";
    for (int c : s.concepts) row[1 + industries.size() + static_cast<size_t>(c)] = "8";
    rows.push_back(row);
  }
  WriteBytes(folder + "/" + std::string(layout::kStockTypeFileName),
             EncodeTableFile(layout::kStockTypeFileName, rows, static_cast<int>(cols)));
}

// The gains drawn here are where the stock's closes go: the price file's
// closes are drawn through them, and the gains written are those closes'.
TextTable StrengthRows(const std::vector<SampleStock>& stocks, Random& rng) {
  TextTable rows;
  const layout::TableFile& file = layout::kStrengthFile;
  rows = layout::HeaderRows(file, {}, "");
  int n = 1;
  for (const SampleStock& s : stocks) {
    auto row = IdentityRow(n++, s, static_cast<size_t>(file.Columns()));
    double change = 0;
    const int spans[] = {5, 5, 10, 10, 10, 20};
    for (int k = layout::kGain5; k <= layout::kGain60; ++k) {
      change += rng.Normal(0.2, 3.0 * s.activity) * std::sqrt(spans[k] / 5.0);
      Put(row, file, k, change);
    }
    Put(row, file, layout::kRebound, rng.Uniform(5, 95));
    rows.push_back(row);
  }
  return rows;
}

// The price drawn here is the stock's last close; its month's high and low
// are its candles'.
TextTable TrendRows(const std::vector<SampleStock>& stocks, Random& rng) {
  TextTable rows;
  const layout::TableFile& file = layout::kTrendFile;
  rows = layout::HeaderRows(file, {}, "");
  int n = 1;
  for (const SampleStock& s : stocks) {
    auto row = IdentityRow(n++, s, static_cast<size_t>(file.Columns()));
    const int streak = rng.Below(11) - 5;
    Put(row, file, layout::kUpStreak, streak);
    Put(row, file, layout::kRiseStreak, std::clamp(streak + rng.Below(3) - 1, -6, 6));
    Put(row, file, layout::kUpShare, rng.Uniform(0.3, 1.6));
    Put(row, file, layout::kMeanTopGain, rng.Uniform(0.5, 4.0) * s.activity);
    const double low = rng.Uniform(2.5, 80.0);
    const double high = low * rng.Uniform(1.03, 1.45);
    Put(row, file, layout::kMonthHigh, high);
    Put(row, file, layout::kMonthLow, low);
    Put(row, file, layout::kClose, rng.Uniform(low, high));
    Put(row, file, layout::kStrong, rng.Uniform(0.3, 1.5));
    rows.push_back(row);
  }
  return rows;
}

void WriteTurnover(const std::string& folder, const std::vector<SampleStock>& stocks, Random& rng) {
  TextTable rows;
  const layout::TableFile& file = layout::kTurnoverFile;
  rows = layout::HeaderRows(file, {}, "");
  int n = 1;
  for (const SampleStock& s : stocks) {
    auto row = IdentityRow(n++, s, static_cast<size_t>(file.Columns()));
    for (int k = layout::kRatio5To10; k <= layout::kRatio20To60; ++k) {
      Put(row, file, k, std::exp(rng.Normal(0, 0.45)));
    }
    Put(row, file, layout::kRange, rng.Uniform(1.0, 9.0) * s.activity);
    Put(row, file, layout::kTurnoverRate, rng.Uniform(0.2, 6.0) * s.activity);
    Put(row, file, layout::kAmount, s.capital / 10000 * rng.Uniform(0.5, 3.0));
    rows.push_back(row);
  }
  WriteTable(folder, file, rows);
}

// Two caption rows and one value per day, for stocks or sectors.
TextTable DailyHeader(const char* title, int identity_cols, int days, const SampleOptions& o) {
  std::vector<std::string> top(static_cast<size_t>(identity_cols + days));
  std::vector<std::string> second(top.size());
  top[0] = "序号";
  if (identity_cols == 3) {
    top[1] = "代码";
    top[2] = "名称";
  } else {
    top[1] = "板块名称";
  }
  second[1] = title;
  second[0] = o.data_date;
  for (int d = 0; d < days; ++d) {
    top[static_cast<size_t>(identity_cols + d)] = "第" + std::to_string(d + 1) + "日";
    second[static_cast<size_t>(identity_cols + d)] = "T-" + std::to_string(d);
  }
  return {top, second};
}

void WriteDailyStockTable(const std::string& folder, std::string_view name, const char* title,
                          const std::vector<SampleStock>& stocks, const SampleOptions& o,
                          Random& rng, double scale, int decimals) {
  TextTable rows = DailyHeader(title, 3, o.days, o);
  int n = 1;
  for (const SampleStock& s : stocks) {
    auto row = IdentityRow(n++, s, static_cast<size_t>(3 + o.days));
    const double drift = rng.Normal(0, 0.3);
    for (int d = 0; d < o.days; ++d) {
      row[static_cast<size_t>(3 + d)] =
          Fixed((drift + rng.Normal(0, 1.0)) * scale * s.activity, decimals);
    }
    rows.push_back(row);
  }
  WriteTable(folder, name, rows);
}

void WriteCapital(const std::string& folder, const std::vector<SampleStock>& stocks,
                  const SampleOptions& o, Random& rng) {
  const size_t cols = static_cast<size_t>(3 + 4 * o.capital_days);
  std::vector<std::string> top(cols), second(cols);
  top[0] = "序号";
  top[1] = "代码";
  top[2] = "名称";
  second[0] = o.data_date;
  const char* kinds[] = {"超大单", "大单", "中单", "小单"};
  for (int d = 0; d < o.capital_days; ++d) {
    top[static_cast<size_t>(3 + 4 * d)] = "第" + std::to_string(d + 1) + "日资金";
    for (int j = 0; j < 4; ++j) second[static_cast<size_t>(3 + 4 * d + j)] = kinds[j];
  }
  TextTable rows{top, second};
  int n = 1;
  for (const SampleStock& s : stocks) {
    auto row = IdentityRow(n++, s, cols);
    const double size = s.capital / 50000.0 + 0.05;
    const double drift = rng.Normal(0, 0.4);
    for (int d = 0; d < o.capital_days; ++d) {
      for (int j = 0; j < 4; ++j) {
        const double sign = j < 2 ? 1.0 : -0.6;
        row[static_cast<size_t>(3 + 4 * d + j)] =
            Fixed(sign * (drift + rng.Normal(0, 1.0)) * size * s.activity, 4);
      }
    }
    rows.push_back(row);
  }
  WriteTable(folder, layout::kCapitalFile.name, rows);
}

void WriteSectors(const std::string& folder, std::string_view name, const char* title,
                  const std::vector<std::string_view>& sectors, const SampleOptions& o,
                  Random& rng) {
  TextTable rows = DailyHeader(title, 2, o.days, o);
  int n = 1;
  for (std::string_view sector : sectors) {
    std::vector<std::string> row{std::to_string(n++), std::string(sector)};
    const double drift = rng.Normal(0, 2.0);
    for (int d = 0; d < o.days; ++d) row.push_back(Fixed(drift + rng.Normal(0, 6.0), 3));
    rows.push_back(row);
  }
  WriteTable(folder, name, rows);
}

// Each day's open, high, low, close, volume in hands and return: closes
// from the trend table's price back through the strength table's gains.
TextTable PriceRows(const std::vector<SampleStock>& stocks, const SampleOptions& o,
                    const TextTable& strength, const TextTable& trend, Random& rng) {
  const layout::TableFile& file = layout::kPriceFile;
  std::vector<std::string> labels;
  for (int d = 0; d < o.price_days; ++d) labels.push_back("T-" + std::to_string(d));
  TextTable rows = layout::HeaderRows(file, labels, o.data_date);
  const int spans[] = {5, 10, 20, 30, 40, 60};
  for (size_t n = 0; n < stocks.size(); ++n) {
    const SampleStock& s = stocks[n];
    const auto& gains = strength[static_cast<size_t>(layout::kStrengthFile.header_rows) + n];
    const auto& facts = trend[static_cast<size_t>(layout::kTrendFile.header_rows) + n];
    const double today =
        NumberOrZero(facts[static_cast<size_t>(layout::kTrendFile.Column(layout::kClose))]);
    std::vector<std::pair<int, double>> anchors{{0, today}};
    for (int k = layout::kGain5; k <= layout::kGain60; ++k) {
      const double gain = NumberOrZero(gains[static_cast<size_t>(layout::kStrengthFile.Column(k))]);
      anchors.emplace_back(spans[k], today / std::max(0.05, 1 + gain / 100));
    }
    const std::vector<double> closes = ClosesThrough(anchors, o.price_days, 0.02 * s.activity, rng);
    auto row =
        IdentityRow(static_cast<int>(n) + 1, s, static_cast<size_t>(file.Columns(o.price_days)));
    for (int d = 0; d < o.price_days; ++d) {
      const size_t day = static_cast<size_t>(d);
      const double before = day + 1 < closes.size() ? closes[day + 1] : closes[day];
      const SampleCandle c =
          CandleAfter(before, closes[day], s.capital * rng.Uniform(0.2, 3.0) * s.activity, rng);
      const double values[] = {c.open,  c.high,   c.low,
                               c.close, c.volume, (c.close / before - 1) * 100};
      for (int k = 0; k < static_cast<int>(file.values.size()); ++k) {
        row[static_cast<size_t>(file.Column(k, d))] =
            Fixed(values[k], file.values[static_cast<size_t>(k)].decimals);
      }
    }
    rows.push_back(row);
  }
  return rows;
}

void WriteLineList(const std::string& folder, const std::vector<SampleStock>& stocks) {
  std::vector<std::string> lines;
  for (const SampleStock& s : stocks) {
    lines.push_back(s.code + "=" + Fixed(s.capital, 2) + "=" + s.name);
  }
  WriteBytes(folder + "/xqmstockdata_7.bin", EncodeLineList(lines));
}

}  // namespace

void WriteSampleData(const std::string& folder, const SampleOptions& o) {
  Random rng(o.seed);
  const std::vector<SampleStock> stocks = MakeSampleStocks(o.stocks, rng);
  const TextTable band = WriteBand(folder, stocks, rng);
  WriteStockType(folder, stocks);
  TextTable strength = StrengthRows(stocks, rng);
  TextTable trend = TrendRows(stocks, rng);
  WriteTurnover(folder, stocks, rng);
  WriteSectors(folder, layout::kIndustryFile.name, "行业板块", IndustrySectors(), o, rng);
  WriteCapital(folder, stocks, o, rng);
  WriteDailyStockTable(folder, layout::kMainForceFile.name, "主力资金(亿)", stocks, o, rng, 0.15,
                       3);
  WriteLineList(folder, stocks);
  WriteDailyStockTable(folder, layout::kGrowthFile.name, "增势系数", stocks, o, rng, 1.2, 3);
  WriteSectors(folder, layout::kConceptFile.name, "概念板块", ConceptSectors(), o, rng);
  // Last, so that the other files' numbers stay as they were for a seed.
  const TextTable prices = PriceRows(stocks, o, strength, trend, rng);
  PutPriceFacts(prices, strength, trend);
  WriteTable(folder, layout::kStrengthFile, strength);
  WriteTable(folder, layout::kTrendFile, trend);
  WriteTable(folder, layout::kPriceFile, prices);
  WriteTable(folder, layout::kQuoteFile, QuoteRows(prices, band, o.data_date));
  WriteBytes(folder + "/xqmdata.txt", o.data_date + "\r\n");
}

}  // namespace kestrin

#include "SampleData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>
#include <tuple>

#include "NextDay.h"
#include "TempFolder.h"
#include "data/DataFile.h"
#include "data/FileLayout.h"
#include "data/LineList.h"
#include "data/NumberText.h"
#include "data/TextUtil.h"

namespace kestrin {
namespace {

using test::TempFolder;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

SampleOptions Small() {
  SampleOptions o;
  o.stocks = 300;
  return o;
}

TEST(SampleData, IsTheSameForTheSameSeed) {
  TempFolder a, b;
  WriteSampleData(a.path().string(), Small());
  WriteSampleData(b.path().string(), Small());
  for (std::string_view name :
       {layout::kBandFileName, layout::kStockTypeFileName, layout::kCapitalFile.name,
        layout::kLineListFileName, layout::kConceptFile.name, layout::kDateFileName}) {
    EXPECT_EQ(ReadFile(a.File(name)), ReadFile(b.File(name))) << name;
  }
}

TEST(SampleData, HasTheShapeThePagesRead) {
  TempFolder folder;
  WriteSampleData(folder.path().string(), Small());
  StringGrid band, type, strength, turnover, industry, capital, main_force, growth;
  ASSERT_EQ(LoadTable(folder.files(), layout::kBandFileName, band), ReadResult::kRead);
  LoadTable(folder.files(), layout::kStockTypeFileName, type);
  LoadTable(folder.files(), layout::kStrengthFile.name, strength);
  LoadTable(folder.files(), layout::kTurnoverFile.name, turnover);
  LoadTable(folder.files(), layout::kIndustryFile.name, industry);
  LoadTable(folder.files(), layout::kCapitalFile.name, capital);
  LoadTable(folder.files(), layout::kMainForceFile.name, main_force);
  LoadTable(folder.files(), layout::kGrowthFile.name, growth);

  EXPECT_EQ(band.RowCount(), 301);
  EXPECT_EQ(capital.ColCount(), 23);     // five days of four values
  EXPECT_GE(main_force.ColCount(), 23);  // column 7 exists
  EXPECT_GE(growth.ColCount(), 23);
  EXPECT_EQ(industry.RowCount(), 2 + 30);
  EXPECT_GE(turnover.ColCount(), 9);  // the turnover figure in column 8

  const auto capital_list = CirculatingCapitalList::Load(folder.files());
  ASSERT_TRUE(capital_list.has_value());
  std::set<std::string> codes;
  bool red = false, green = false;
  for (int r = 1; r < band.RowCount(); ++r) {
    const std::string code(band.Cell(0, r));
    EXPECT_EQ(code.size(), 6u);
    EXPECT_TRUE(codes.insert(code).second) << "duplicate " << code;
    EXPECT_FALSE(IsBlank(band.Cell(2, r)));
    EXPECT_EQ(strength.Cell(1, r), code);
    EXPECT_EQ(capital.Cell(1, r + 1), code);
    EXPECT_TRUE(capital_list->Find(code).has_value());
    for (int c = 3; c < capital.ColCount(); ++c) {
      const auto v = ParseNumber(capital.Cell(c, r + 1));
      ASSERT_TRUE(v.has_value());
      (*v >= 0 ? red : green) = true;
    }
  }
  EXPECT_TRUE(red && green);

  // Every stock belongs to one industry sector, labelled "0_".
  int industries = 0, concepts = 0;
  for (int c = 1; c < type.ColCount(); ++c) {
    const std::string label(type.Cell(c, 0));
    if (label.rfind("0_", 0) == 0) ++industries;
    if (label.rfind("1_", 0) == 0) ++concepts;
  }
  EXPECT_EQ(industries, 30);
  EXPECT_EQ(concepts, 100);
  for (int r = 1; r < type.RowCount(); ++r) {
    int marks = 0;
    for (int c = 1; c <= industries; ++c) marks += TrimView(type.Cell(c, r)) == "8";
    EXPECT_EQ(marks, 1);
  }
}

// Every stock's candles are sound and each opens within a limit move of the
// close before; its gains are those of its closes, and the trend table's
// price and month's range are its candles'.
void ExpectTablesAgreeWithPrices(const TempFolder& folder) {
  StringGrid strength, trend, prices;
  ASSERT_EQ(LoadTable(folder.files(), layout::kStrengthFile.name, strength), ReadResult::kRead);
  ASSERT_EQ(LoadTable(folder.files(), layout::kTrendFile.name, trend), ReadResult::kRead);
  ASSERT_EQ(LoadTable(folder.files(), layout::kPriceFile.name, prices), ReadResult::kRead);
  ASSERT_EQ(prices.ColCount(), 3 + 6 * 61);
  StringGrid quotes;
  ASSERT_EQ(LoadTable(folder.files(), layout::kQuoteFile.name, quotes), ReadResult::kRead);
  ASSERT_EQ(quotes.RowCount() + 1, prices.RowCount());
  ASSERT_EQ(strength.RowCount() + 1, prices.RowCount());
  ASSERT_EQ(trend.RowCount() + 1, prices.RowCount());
  const auto number = [](const StringGrid& grid, int col, int row) {
    double value = NAN;
    EXPECT_TRUE(ParseNumberTo(grid.Cell(col, row), value)) << col << "," << row;
    return value;
  };
  for (int r = 2; r < prices.RowCount(); ++r) {
    SCOPED_TRACE(prices.Cell(1, r));
    ASSERT_EQ(strength.Cell(1, r - 1), prices.Cell(1, r));
    ASSERT_EQ(trend.Cell(1, r - 1), prices.Cell(1, r));
    std::vector<double> close, high, low;
    for (int d = 0; d < 61; ++d) {
      const int c = 3 + 6 * d;
      const double o = number(prices, c, r), h = number(prices, c + 1, r),
                   l = number(prices, c + 2, r), x = number(prices, c + 3, r);
      EXPECT_GT(l, 0);
      EXPECT_LE(l, std::min(o, x));
      EXPECT_GE(h, std::max(o, x));
      EXPECT_GE(number(prices, c + 4, r), 0);
      if (d > 0) {
        EXPECT_LE(std::fabs(o / close.back() - 1), 0.5) << "day " << d - 1 << " opens far off";
        // The day's return: its close against the one before (no ex-rights
        // day in the sample).
        EXPECT_EQ(prices.Cell(c - 6 + 5, r), FormatFixed((close.back() / x - 1) * 100, 2));
      }
      close.push_back(x);
      high.push_back(h);
      low.push_back(l);
    }
    const int spans[] = {5, 10, 20, 30, 40, 60};
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(strength.Cell(3 + k, r - 1),
                FormatFixed((close[0] / close[static_cast<size_t>(spans[k])] - 1) * 100, 2))
          << spans[k] << "-day gain";
    }
    EXPECT_EQ(trend.Cell(3 + 4, r - 1),
              FormatFixed(*std::max_element(high.begin(), high.begin() + 20), 2));
    EXPECT_EQ(trend.Cell(3 + 5, r - 1),
              FormatFixed(*std::min_element(low.begin(), low.begin() + 20), 2));
    EXPECT_EQ(trend.Cell(3 + 6, r - 1), prices.Cell(3 + 3, r));
    // The day's facts: its return is the price file's.
    ASSERT_EQ(quotes.Cell(1, r - 1), prices.Cell(1, r));
    EXPECT_EQ(quotes.Cell(3, r - 1), prices.Cell(3 + 5, r));
  }
}

TEST(SampleData, TheGainsAndTheMonthAreThoseOfThePriceFile) {
  TempFolder day1, day2;
  WriteSampleData(day1.path().string(), Small());
  ExpectTablesAgreeWithPrices(day1);
  WriteNextDay(day1.path().string(), day2.path().string(), 7);
  ExpectTablesAgreeWithPrices(day2);
}

TEST(NextDay, TheNextTradingDaySkipsTheWeekend) {
  const std::pair<const char*, const char*> cases[] = {
      {"2026-12-15", "2026-12-16"},
      {"2026-12-18", "2026-12-21"},
      {"2026-12-19", "2026-12-21"},
      {"2026-12-31", "2027-01-01"},
      {"2026-02-30", ""},
      {"2026-12-15x", ""},
      {"", ""},
  };
  for (const auto& [date, next] : cases) EXPECT_EQ(NextTradingDay(date), next) << date;
}

TEST(NextDay, DayTablesShiftByOneDayAndTheRestKeepItsShape) {
  TempFolder day1, day2;
  SampleOptions o = Small();
  o.days = 6;
  o.capital_days = 4;
  WriteSampleData(day1.path().string(), o);
  WriteNextDay(day1.path().string(), day2.path().string(), 7);
  EXPECT_EQ(ReadFile(day2.File(layout::kDateFileName)), "2026-12-16\r\n");
  for (std::string_view same :
       {layout::kBandFileName, layout::kStockTypeFileName, layout::kLineListFileName}) {
    EXPECT_EQ(ReadFile(day2.File(same)), ReadFile(day1.File(same))) << same;
  }
  auto load = [](const TempFolder& folder, std::string_view name) {
    StringGrid grid;
    EXPECT_EQ(LoadTable(folder.files(), name, grid), ReadResult::kRead);
    return grid;
  };
  // name, identity columns, values a day
  const std::tuple<std::string_view, int, int> shifted[] = {
      {layout::kIndustryFile.name, 2, 1},  {layout::kCapitalFile.name, 3, 4},
      {layout::kMainForceFile.name, 3, 1}, {layout::kGrowthFile.name, 3, 1},
      {layout::kConceptFile.name, 2, 1},   {layout::kPriceFile.name, 3, 6}};
  for (const auto& [name, identity, per_day] : shifted) {
    SCOPED_TRACE(name);
    const StringGrid a = load(day1, name), b = load(day2, name);
    ASSERT_EQ(a.RowCount(), b.RowCount());
    ASSERT_EQ(a.ColCount(), b.ColCount());
    EXPECT_EQ(b.Cell(0, 1), "2026-12-16");
    for (int r = 2; r < a.RowCount(); ++r) {
      for (int c = 0; c < identity; ++c) EXPECT_EQ(b.Cell(c, r), a.Cell(c, r));
      for (int c = identity + per_day; c < a.ColCount(); ++c) {
        EXPECT_EQ(b.Cell(c, r), a.Cell(c - per_day, r)) << r << " " << c;
      }
      for (int c = identity; c < identity + per_day; ++c) {
        double value;
        EXPECT_TRUE(ParseNumberTo(b.Cell(c, r), value)) << b.Cell(c, r);
      }
    }
  }
  for (std::string_view name :
       {layout::kStrengthFile.name, layout::kTrendFile.name, layout::kTurnoverFile.name}) {
    SCOPED_TRACE(name);
    const StringGrid a = load(day1, name), b = load(day2, name);
    ASSERT_EQ(a.RowCount(), b.RowCount());
    int changed = 0;
    for (int r = 1; r < a.RowCount(); ++r) {
      for (int c = 0; c < 3; ++c) EXPECT_EQ(b.Cell(c, r), a.Cell(c, r));
      for (int c = 3; c < a.ColCount(); ++c) {
        const std::string_view old = a.Cell(c, r), now = b.Cell(c, r);
        const auto decimals = [](std::string_view text) {
          const size_t point = text.find('.');
          return point == std::string_view::npos ? 0 : text.size() - point - 1;
        };
        EXPECT_EQ(decimals(now), decimals(old)) << old << " " << now;
        changed += now != old;
      }
    }
    EXPECT_GT(changed, (a.RowCount() - 1) * (a.ColCount() - 3) / 2);
  }
  // The same day and seed: the same bytes; the day after that moves on.
  TempFolder again;
  WriteNextDay(day1.path().string(), again.path().string(), 7);
  EXPECT_EQ(ReadFile(again.File(layout::kCapitalFile.name)),
            ReadFile(day2.File(layout::kCapitalFile.name)));
  WriteNextDay(day2.path().string(), day2.path().string(), 7);
  EXPECT_EQ(ReadFile(day2.File(layout::kDateFileName)), "2026-12-17\r\n");
}

}  // namespace
}  // namespace kestrin

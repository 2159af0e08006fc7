// The short-term and mid-term picks as functions of a date's tables.
//
// The tables are those of the data files as ReadTable reads them, their two
// header rows fixed: the growth table (xqmstockdata_9.bin), the capital
// table (xqmstockdata_5.bin) and the main-force table (xqmstockdata_6.bin). A pick
// returns its 30 rows in the order the result table shows them. Rows past
// the tables' end take part as empty rows, as they always have: a market of
// fewer than 100 stocks gives rows with an empty code.
//
// Cost: one sort of the growth or main-force table (n log n in its rows) and
// a lookup per candidate; nothing is read from disk here.
#pragma once

#include <string>
#include <vector>

#include "data/LineList.h"
#include "data/StringGrid.h"

namespace kestrin::analysis {

// A row of a pick's result, its texts as the result table shows them.
struct PickRow {
  std::string rank;  // "1" to "30"
  std::string code;  // empty for a row past the candidates
  std::string name;
  std::string capital_flow;   // short: the day's capital flow; mid: the 5-day ratio
  std::string growth;         // the growth coefficient
  std::string capital_ratio;  // short: 10000 x flow / circulating capital; mid: empty

  bool operator==(const PickRow&) const = default;
};

// The number of rows a pick returns, and of candidates it weighs.
inline constexpr int kPickRows = 30;
inline constexpr int kPickCandidates = 100;

// The short-term pick: the 100 stocks of highest growth coefficient, ranked
// by their capital flow relative to their circulating capital. Without a
// line list (`capitals` null) the ratios stay empty. Throws ConversionError
// where a candidate with a circulating capital has a capital flow that is
// not a number.
std::vector<PickRow> ShortPick(const StringGrid& growth, const StringGrid& capital,
                               const CirculatingCapitalList* capitals);

// The mid-term pick: the 100 stocks with the smallest five-day main-force
// ratio, ranked by their growth coefficient.
std::vector<PickRow> MidPick(const StringGrid& growth, const StringGrid& main_force,
                             const CirculatingCapitalList* capitals);

// The steps the pages show on their own tables.
//
// The growth table's value columns cleaned to numbers from row 2.
void CleanGrowthValues(StringGrid& growth);
// The growth table ranked for the short-term pick: cleaned, then sorted
// descending by the coefficient.
void RankGrowth(StringGrid& growth);
// The main-force table ranked for the mid-term pick: running totals, the
// ratio to circulating capital (skipped without a line list), then sorted
// ascending by the five-day ratio (column 7) and numbered.
void RankMainForce(StringGrid& main_force, const CirculatingCapitalList* capitals);
// The picks over tables ranked that way (the growth table of the mid-term
// pick as read).
std::vector<PickRow> ShortPickRanked(const StringGrid& ranked_growth, const StringGrid& capital,
                                     const CirculatingCapitalList* capitals);
std::vector<PickRow> MidPickRanked(const StringGrid& growth, const StringGrid& ranked_main_force);

// Column 5 of rows 1 to 100 of a pick's work table (its columns: rank, code,
// name, flow, growth, ratio): 10000 x column 3 / circulating capital, "0.00"
// for a capital of 0 or a code without an entry. Throws ConversionError for
// a column 3 that is not a number in a row whose code has an entry.
void AddCapitalFlowRatios(StringGrid& table, const CirculatingCapitalList& capitals);

}  // namespace kestrin::analysis

#include "analysis/Picks.h"

#include <cassert>

#include "analysis/CapitalRatio.h"
#include "analysis/CapitalTable.h"
#include "analysis/RowsByCode.h"
#include "analysis/TableBuilders.h"
#include "data/NumberText.h"
#include "data/TableSort.h"
#include "data/TextUtil.h"

namespace kestrin::analysis {

namespace {

// The columns of a pick's work table.
enum PickColumn { kRank, kCode, kName, kFlow, kGrowth, kRatio, kPickColumns };

// The first data row of the growth and capital tables (after two header rows).
constexpr int kFirstDataRow = 2;
// The first value column of every stock table, and the main-force table's
// five-day ratio.
constexpr int kFirstValue = 3;
constexpr int kFiveDayRatio = 7;

// A work table of the candidates, rows 1 to 100 (row 0 the header's place).
StringGrid CandidateTable() {
  StringGrid table;
  table.SetColCount(kPickColumns);
  table.SetRowCount(kPickCandidates + 1);
  return table;
}

// Ranks the candidates by `column`, descending, and returns the first 30.
std::vector<PickRow> BestRows(StringGrid& table, int column) {
  SortTable(table, column, false);
  RenumberRows(table, 1);
  std::vector<PickRow> rows;
  rows.reserve(kPickRows);
  for (int r = 1; r <= kPickRows; ++r) {
    rows.push_back({std::string(table.Cell(kRank, r)), std::string(table.Cell(kCode, r)),
                    std::string(table.Cell(kName, r)), std::string(table.Cell(kFlow, r)),
                    std::string(table.Cell(kGrowth, r)), std::string(table.Cell(kRatio, r))});
  }
  return rows;
}

}  // namespace

void CleanGrowthValues(StringGrid& growth) {
  for (int c = kFirstValue; c < growth.ColCount(); ++c) NormaliseColumn(growth, c, kFirstDataRow);
}

void RankGrowth(StringGrid& growth) {
  CleanGrowthValues(growth);
  SortTable(growth, kFirstValue, false);
}

void RankMainForce(StringGrid& main_force, const CirculatingCapitalList* capitals) {
  AccumulateRunningTotals(main_force, kFirstDataRow, kFirstValue, 2, "日资金");
  if (capitals) ApplyCapitalRatio(*capitals, main_force, kFirstDataRow, kFirstValue);
  NormaliseColumn(main_force, kFiveDayRatio, kFirstDataRow);
  SortTable(main_force, kFiveDayRatio, true);
  RenumberRows(main_force, kFirstDataRow);
}

void AddCapitalFlowRatios(StringGrid& table, const CirculatingCapitalList& capitals) {
  for (int i = 1; i <= kPickCandidates; ++i) {
    const auto capital = capitals.Find(table.Cell(kCode, i));
    if (!capital) {
      table.SetCell(kRatio, i, "0.00");
      continue;
    }
    const auto ratio = CapitalRatio(ConvertNumber(table.Cell(kFlow, i)), *capital);
    table.SetCell(kRatio, i, ratio ? FormatFixed(*ratio, 2) : "0.00");
  }
}

std::vector<PickRow> ShortPickRanked(const StringGrid& ranked_growth, const StringGrid& capital,
                                     const CirculatingCapitalList* capitals) {
  StringGrid table = CandidateTable();
  for (int i = 1; i <= kPickCandidates; ++i) {
    for (int c = 0; c < kPickColumns; ++c) table.SetCell(c, i, ranked_growth.Cell(c, i + 1));
    table.SetCell(kGrowth, i, table.Cell(kFlow, i));
  }
  const FirstRowByCode capital_rows(capital, kFirstDataRow);
  for (int i = 1; i <= kPickCandidates; ++i) {
    const int row = capital_rows.Find(table.Cell(kCode, i));
    if (row >= 0) table.SetCell(kFlow, i, capital.Cell(kFirstValue, row));
  }
  if (capitals) AddCapitalFlowRatios(table, *capitals);
  return BestRows(table, kRatio);
}

std::vector<PickRow> MidPickRanked(const StringGrid& growth, const StringGrid& ranked_main_force) {
  StringGrid table = CandidateTable();
  for (int i = 1; i <= kPickCandidates; ++i) {
    table.SetCell(kRank, i, std::to_string(i));
    table.SetCell(kCode, i, Trim(ranked_main_force.Cell(1, i + 1)));
    table.SetCell(kName, i, Trim(ranked_main_force.Cell(2, i + 1)));
    table.SetCell(kFlow, i, Trim(ranked_main_force.Cell(kFiveDayRatio, i + 1)));
  }
  const FirstRowByCode growth_rows(growth, kFirstDataRow);
  for (int i = 1; i <= kPickCandidates; ++i) {
    const int row = growth_rows.Find(table.Cell(kCode, i));
    if (row >= 0) table.SetCell(kGrowth, i, growth.Cell(kFirstValue, row));
  }
  NormaliseColumn(table, kGrowth, 1);
  return BestRows(table, kGrowth);
}

std::vector<PickRow> ShortPick(const StringGrid& growth, const StringGrid& capital,
                               const CirculatingCapitalList* capitals) {
  assert(growth.FixedRows() == kFirstDataRow);
  StringGrid ranked = growth;
  RankGrowth(ranked);
  return ShortPickRanked(ranked, capital, capitals);
}

std::vector<PickRow> MidPick(const StringGrid& growth, const StringGrid& main_force,
                             const CirculatingCapitalList* capitals) {
  assert(main_force.FixedRows() == kFirstDataRow);
  StringGrid ranked = main_force;
  RankMainForce(ranked, capitals);
  return MidPickRanked(growth, ranked);
}

}  // namespace kestrin::analysis

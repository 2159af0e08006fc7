#include "analysis/HotSectors.h"

#include "data/FileLayout.h"
#include "data/NumberText.h"
#include "data/TableSort.h"

namespace kestrin::analysis {

namespace {
// The turnover table's 换手率% column.
constexpr int kTurnoverCol = 8;
}  // namespace

SectorMemberTables::Request HotMembers(const std::string& sector) {
  return {.file = layout::kTurnoverFile.name,
          .key = "0_" + sector,
          .sector = sector,
          .header_records = 1,
          .cut_from = 0,
          .keep_index = true};
}

void RankHotSectors(StringGrid& table) {
  NormaliseColumn(table, 2, 1);
  SortTable(table, 2, false);
  RenumberRows(table, 1);
}

std::vector<HotSectorRow> HotSectors(ProgramFolder& files, const StringGrid& stock_types,
                                     const StringGrid& industry, SectorMemberTables& members,
                                     const std::function<void(int, int)>& progress) {
  const int sectors = industry.RowCount() - 2;
  StringGrid table;
  table.SetColCount(3);
  table.SetRowCount(std::max(sectors, 0) + 1);
  StringGrid member_rows;
  for (int r = 2; r < industry.RowCount(); ++r) {
    const int n = r - 1;
    const std::string sector(industry.Cell(1, r));
    table.SetCell(0, n, std::to_string(n));
    table.SetCell(1, n, sector);
    members.BuildForRow(files, stock_types, r, HotMembers(sector), member_rows);
    float sum = 0;
    for (int m = 1; m < member_rows.RowCount(); ++m) {
      sum = AddToTotal(sum, static_cast<float>(NumberOrZero(member_rows.Cell(kTurnoverCol, m))));
    }
    const int count = member_rows.RowCount() - 1;
    table.SetCell(2, n, count > 0 ? FormatFixed(static_cast<double>(sum) / count, 2) : "0.00");
    if (progress) progress(n, sectors);
  }
  RankHotSectors(table);
  std::vector<HotSectorRow> rows;
  rows.reserve(static_cast<size_t>(std::max(sectors, 0)));
  for (int n = 1; n < table.RowCount(); ++n) {
    rows.push_back({std::string(table.Cell(0, n)), std::string(table.Cell(1, n)),
                    std::string(table.Cell(2, n))});
  }
  return rows;
}

}  // namespace kestrin::analysis

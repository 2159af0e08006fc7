#include "picking/ShortPickPage.h"

#include "analysis/Picks.h"
#include "data/DataFile.h"
#include "data/FileLayout.h"
#include "data/LineList.h"
#include "data/TableSort.h"

namespace kestrin {

ShortPickPage::ShortPickPage(ProgramFolder& files, UiHost& ui)
    : PickPage(files, ui, "frmAns_6", "短线选股") {}

void ShortPickPage::LoadGrowthTable() {
  if (LoadTable(files_, layout::kGrowthFile.name, SG_2) == ReadResult::kRead) {
    analysis::CleanGrowthValues(SG_2);
  }
}

void ShortPickPage::RunPick() {
  RunGuard guard(running_);
  if (!guard.Acquired()) return;
  LoadGrowthTable();
  SortTable(SG_2, 3, false);
  const StringGrid& capital = links_->load_capital();
  const auto capitals = CirculatingCapitalList::Load(files_);
  ShowRows(analysis::ShortPickRanked(SG_2, capital, capitals ? &*capitals : nullptr));

  // The result goes to the short-term tab of the automatic-picking page.
  StringGrid& shown = links_->result;
  shown.SetColCount(SG_1.ColCount());
  shown.SetRowCount(SG_1.RowCount());
  for (int c = 3; c < shown.ColCount(); ++c) shown.SetColWidth(c, -1);
  for (int r = 0; r < SG_1.RowCount(); ++r) {
    for (int c = 0; c < SG_1.ColCount(); ++c) shown.SetCell(c, r, SG_1.Cell(c, r));
  }
}

}  // namespace kestrin

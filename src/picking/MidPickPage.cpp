#include "picking/MidPickPage.h"

#include "data/DataFile.h"
#include "data/FileLayout.h"
#include "data/TableSort.h"
#include "data/TextUtil.h"
#include "pages/MainForcePage.h"
#include "picking/PickTables.h"

namespace kestrin {

MidPickPage::MidPickPage(ProgramFolder& files, UiHost& ui, MainForcePage& main_force)
    : PickPage(files, ui, "frmAns_7", "中线选股"), main_force_(main_force) {}

void MidPickPage::btnLoadXiShu() {
  LoadTable(files_, layout::kGrowthFile.name, SG_2);
}

void MidPickPage::btnstep_1Click() {
  RunGuard guard(running_);
  if (!guard.Acquired()) return;
  btnLoadXiShu();
  InitStringGrid();

  // The main-force table, totalled over the days, as ratios, in ascending
  // order of the five-day column.
  MainForcePage& main_force = main_force_;
  main_force.btnLJClick();
  ui_.ProcessMessages();
  main_force.btnZJClick();
  ui_.ProcessMessages();
  main_force.SG_1.SelectedColumn = 7;
  main_force.SG_1.SortAscending = true;
  main_force.SG_1DblClick();
  ui_.ProcessMessages();

  SG_1.SetRowCount(101);
  const StringGrid& candidates = main_force.SG_1;
  for (int i = 1; i <= 100; ++i) {
    SG_1.SetCell(0, i, std::to_string(i));
    SG_1.SetCell(1, i, Trim(candidates.Cell(1, i + 1)));
    SG_1.SetCell(2, i, Trim(candidates.Cell(2, i + 1)));
    SG_1.SetCell(3, i, Trim(candidates.Cell(7, i + 1)));
  }
  const FirstRowByCode growth_rows(SG_2, 2);
  for (int i = 1; i <= 100; ++i) {
    const int row = growth_rows.Find(SG_1.Cell(1, i));
    if (row >= 0) SG_1.SetCell(4, i, SG_2.Cell(3, row));
  }
  NormaliseColumn(SG_1, 4, 1);
  SortTable(SG_1, 4, false);
  RenumberRows(SG_1, 1);
  SG_1.SetRowCount(31);
}

}  // namespace kestrin

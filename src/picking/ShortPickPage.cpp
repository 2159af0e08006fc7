#include "picking/ShortPickPage.h"

#include "data/DataFile.h"
#include "data/FileLayout.h"
#include "data/TableSort.h"
#include "pages/CapitalPage.h"
#include "picking/PickTables.h"

namespace kestrin {

ShortPickPage::ShortPickPage(ProgramFolder& files, UiHost& ui)
    : PickPage(files, ui, "frmAns_6", "短线选股") {}

void ShortPickPage::btnLoadXiShu() {
  if (LoadTable(files_, layout::kGrowthFile.name, SG_2) == ReadResult::kRead) {
    for (int c = 3; c < SG_2.ColCount(); ++c) NormaliseColumn(SG_2, c, 2);
  }
}

void ShortPickPage::btnstep_1Click() {
  RunGuard guard(running_);
  if (!guard.Acquired()) return;
  btnLoadXiShu();
  SortTable(SG_2, 3, false);
  InitStringGrid();
  SG_1.SetRowCount(101);
  for (int i = 1; i <= 100; ++i) {
    for (int c = 0; c < 6; ++c) SG_1.SetCell(c, i, SG_2.Cell(c, i + 1));
    SG_1.SetCell(4, i, SG_1.Cell(3, i));
  }

  pages_->capital.btnLoadData();
  ui_.ProcessMessages();
  const StringGrid& capital = pages_->capital.SG_1;
  const FirstRowByCode capital_rows(capital, 2);
  for (int i = 1; i <= 100; ++i) {
    const int row = capital_rows.Find(SG_1.Cell(1, i));
    if (row >= 0) SG_1.SetCell(3, i, capital.Cell(3, row));
  }

  btnstep_2Click();
  SortTable(SG_1, 5, false);
  RenumberRows(SG_1, 1);
  SG_1.SetRowCount(31);

  // The result goes to the short-term tab of the automatic-picking page.
  StringGrid& shown = pages_->result;
  shown.SetColCount(SG_1.ColCount());
  shown.SetRowCount(SG_1.RowCount());
  for (int c = 3; c < shown.ColCount(); ++c) shown.SetColWidth(c, -1);
  for (int r = 0; r < SG_1.RowCount(); ++r) {
    for (int c = 0; c < SG_1.ColCount(); ++c) shown.SetCell(c, r, SG_1.Cell(c, r));
  }
}

}  // namespace kestrin

#include "pages/GrowthPage.h"

#include "analysis/TableBuilders.h"
#include "data/DataFile.h"
#include "data/FileLayout.h"
#include "data/TextUtil.h"

namespace kestrin {

GrowthPage::GrowthPage(ProgramFolder& files)
    : TwoTablePage(files, "frmZengShi", "增势系数", StringGrid(2, 4, 0, 2),
                   StringGrid(4, 3, 3, 2)) {
  PGC.tabs = {"增势系数", "资金流向"};
  SG_1.row_select = true;
  sg1_click_ = {
      .first_data_row = 2, .stops_at_identity = true, .unsorted = {0, 2}, .renumbers = true};
  sg2_click_ = {.first_data_row = 2, .unsorted = {2}};
  sg1_paint_ = MakePaintRule({.identity_cols = {0, 2},
                              .identity_rows = {1, kOpen},
                              .value_cols = {3, -1},
                              .value_rows = {2, kOpen},
                              .plain_rows_below = 1,
                              .plain_last_col = true},
                             ThresholdRule(0));
  sg2_paint_ = CapitalTablePaint();
}

void GrowthPage::Load() {
  if (LoadTable(files_, layout::kGrowthFile.name, SG_1) == ReadResult::kRead) {
    SG_1.SetColWidth(0, 30);
  }
}

void GrowthPage::AccumulateTotals() {
  AccumulateRunningTotals(SG_1, 2, 3, 2, "日累计");
  PGC.TabIndex = 0;
}

void GrowthPage::CompareTopHundredCapital() {
  const int written = CompareTopHundred(files_, SG_1, layout::kCapitalFile.name, 2, SG_2);
  if (written < 0) return;
  // Cut at the first row from row 2 on without a rank or a code.
  int count = written;
  for (int r = 2; r < SG_2.RowCount(); ++r) {
    if (IsBlank(SG_2.Cell(1, r)) || IsBlank(SG_2.Cell(0, r))) {
      count = r;
      break;
    }
  }
  SG_2.SetRowCount(count);
  PGC.TabIndex = 1;
}

void GrowthPage::Publish(NameDirectory& d) {
  PublishTables(d);
  d.AddOperation(Name + ".btnLoadData", [this] { Load(); });
  d.AddOperation(Name + ".btnLJClick", [this] { AccumulateTotals(); });
  d.AddOperation(Name + ".btnZSClick", [this] { CompareTopHundredCapital(); });
}

}  // namespace kestrin

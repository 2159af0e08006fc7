#include "views/pasZengShi.h"

#include "data/DataFile.h"
#include "data/TextUtil.h"
#include "views/TableBuilders.h"

namespace kestrin {

TfrmZengShi* frmZengShi = nullptr;

TfrmZengShi::TfrmZengShi() : Page("frmZengShi", "增势系数") {
  frmZengShi = this;
  PGC.tabs = {"增势系数", "资金流向"};
  ApplyAnalysisLook(SG_1);
  ApplyAnalysisLook(SG_2);
  SG_1.row_select = true;
  sg1_click_ = {2, true, true, {0, 2}, true, {}};
  sg2_click_ = {2, false, true, {2}, false, {}};
  RegionSpec one;
  one.identity_cols = {0, 2};
  one.identity_rows = {1, kOpen};
  one.value_cols = {3, -1};
  one.value_rows = {2, kOpen};
  one.plain_rows_below = 1;
  one.plain_last_col = true;
  sg1_paint_ = MakePaintRule(one, ThresholdRule(0));
  RegionSpec two;
  two.identity_cols = {0, 2};
  two.identity_rows = {2, kOpen};
  two.value_cols = {3, kOpen};
  two.value_rows = {2, kOpen};
  two.plain_rows_below = 2;
  sg2_paint_ = MakePaintRule(two, ThresholdRule(0));
}

TfrmZengShi::~TfrmZengShi() {
  frmZengShi = nullptr;
}

void TfrmZengShi::btnLoadData() {
  if (LoadTable("xqmstockdata_9.bin", SG_1, StorageVariant::kReversedRecords) ==
      ReadResult::kRead) {
    SG_1.SetColWidth(0, 30);
  }
}

void TfrmZengShi::btnLJClick() {
  AccumulateRunningTotals(SG_1, 2, 3, 2, "日累计");
  PGC.TabIndex = 0;
}

void TfrmZengShi::btnZSClick() {
  const int written = CompareTopHundred(SG_1, "xqmstockdata_5.bin", 2, SG_2);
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

void TfrmZengShi::Publish(PageDirectory& d) {
  d.AddGrid(Name + ".SG_1", BindGrid(
                                SG_1, [this](int c, int r) { SG_1SelectCell(c, r); },
                                [this] { SG_1DblClick(); }, &sg1_paint_));
  d.AddGrid(Name + ".SG_2", BindGrid(
                                SG_2, [this](int c, int r) { SG_2SelectCell(c, r); },
                                [this] { SG_2DblClick(); }, &sg2_paint_));
  d.AddOperation(Name + ".btnLoadData", [this] { btnLoadData(); });
  d.AddOperation(Name + ".btnLJClick", [this] { btnLJClick(); });
  d.AddOperation(Name + ".btnZSClick", [this] { btnZSClick(); });
  d.AddOperation(Name + ".SG_1DblClick", [this] { SG_1DblClick(); });
  d.AddOperation(Name + ".SG_2DblClick", [this] { SG_2DblClick(); });
}

}  // namespace kestrin

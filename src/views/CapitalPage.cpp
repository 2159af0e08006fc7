#include "views/CapitalPage.h"

#include "data/TextUtil.h"
#include "views/CapitalRatio.h"
#include "views/TableBuilders.h"

namespace kestrin {

TCapitalPage::TCapitalPage(std::string name, std::string caption, std::string first_tab)
    : Page(std::move(name), std::move(caption)) {
  PGC.tabs = {std::move(first_tab), "对比涨势"};
  ApplyAnalysisLook(SG_1);
  ApplyAnalysisLook(SG_2);
  sg1_click_ = {2, false, true, {0, 2}, true, {{0, 30}}};
  sg2_click_ = {1, false, true, {2}, false, {}};
  RegionSpec one;
  one.identity_cols = {0, 2};
  one.identity_rows = {2, kOpen};
  one.value_cols = {3, kOpen};
  one.value_rows = {2, kOpen};
  one.plain_rows_below = 2;
  sg1_paint_ = MakePaintRule(one, ThresholdRule(0));
  RegionSpec two;
  two.identity_cols = {0, 2};
  two.identity_rows = {1, kOpen};
  two.value_cols = {3, -2};
  two.value_rows = {1, kOpen};
  two.plain_rows_below = 1;
  two.plain_last_col = true;
  sg2_paint_ = MakePaintRule(two, ThresholdRule(0));
}

void TCapitalPage::btnZJClick() {
  if (!ApplyCapitalRatio(SG_1, 2, 3)) return;
  PGC.TabIndex = 0;
}

void TCapitalPage::btnZSClick() {
  const int written = CompareTopHundred(SG_1, "xqmstockdata_1.bin", 1, SG_2);
  if (written < 0) return;
  // Cut at the first row without a code.
  int count = written;
  for (int r = 0; r < SG_2.RowCount(); ++r) {
    if (IsBlank(SG_2.Cell(1, r))) {
      count = r;
      break;
    }
  }
  SG_2.SetRowCount(count);
  SG_2.SetCell(0, 0, "流向排名");
  PGC.TabIndex = 1;
}

void TCapitalPage::Publish(PageDirectory& d) {
  d.AddGrid(Name + ".SG_1", BindGrid(
                                SG_1, [this](int c, int r) { SG_1SelectCell(c, r); },
                                [this] { SG_1DblClick(); }, &sg1_paint_));
  d.AddGrid(Name + ".SG_2", BindGrid(
                                SG_2, [this](int c, int r) { SG_2SelectCell(c, r); },
                                [this] { SG_2DblClick(); }, &sg2_paint_));
  d.AddOperation(Name + ".btnLoadData", [this] { btnLoadData(); });
  d.AddOperation(Name + ".btnLJClick", [this] { btnLJClick(); });
  d.AddOperation(Name + ".btnZJClick", [this] { btnZJClick(); });
  d.AddOperation(Name + ".btnZSClick", [this] { btnZSClick(); });
  d.AddOperation(Name + ".SG_1DblClick", [this] { SG_1DblClick(); });
  d.AddOperation(Name + ".SG_2DblClick", [this] { SG_2DblClick(); });
}

}  // namespace kestrin

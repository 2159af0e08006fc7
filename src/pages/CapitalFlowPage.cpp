#include "pages/CapitalFlowPage.h"

#include "analysis/CapitalTable.h"
#include "analysis/TableBuilders.h"
#include "data/FileLayout.h"
#include "data/TextUtil.h"

namespace kestrin {

CapitalFlowPage::CapitalFlowPage(ProgramFolder& files, std::string name, std::string caption,
                                 std::string first_tab)
    : TwoTablePage(files, std::move(name), std::move(caption), StringGrid(4, 3, 3, 2),
                   StringGrid(2, 2, 0, 1)) {
  PGC.tabs = {std::move(first_tab), "对比涨势"};
  sg1_click_ = {.first_data_row = 2, .unsorted = {0, 2}, .renumbers = true, .widths = {{0, 30}}};
  sg2_click_ = {.first_data_row = 1, .unsorted = {2}};
  sg1_paint_ = CapitalTablePaint();
  sg2_paint_ = StrengthRowsPaint();
}

void CapitalFlowPage::ShowCapitalRatios() {
  if (!ApplyCapitalRatio(files_, SG_1, 2, 3)) return;
  PGC.TabIndex = 0;
}

void CapitalFlowPage::CompareTopHundredGains() {
  const int written = CompareTopHundred(files_, SG_1, layout::kStrengthFile.name, 1, SG_2);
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

void CapitalFlowPage::Publish(NameDirectory& d) {
  PublishTables(d);
  d.AddOperation(Name + ".btnLoadData", [this] { Load(); });
  d.AddOperation(Name + ".btnLJClick", [this] { AccumulateTotals(); });
  d.AddOperation(Name + ".btnZJClick", [this] { ShowCapitalRatios(); });
  d.AddOperation(Name + ".btnZSClick", [this] { CompareTopHundredGains(); });
}

}  // namespace kestrin

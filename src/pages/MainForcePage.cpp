#include "pages/MainForcePage.h"

#include "analysis/TableBuilders.h"
#include "data/DataFile.h"
#include "data/FileLayout.h"

namespace kestrin {

MainForcePage::MainForcePage(ProgramFolder& files)
    : CapitalFlowPage(files, "frmZhuLi", "主力追踪", "资金流向") {}

void MainForcePage::Load() {
  if (LoadTable(files_, layout::kMainForceFile.name, SG_1) == ReadResult::kRead) {
    SG_1.SetColWidth(0, 30);
  }
}

void MainForcePage::AccumulateTotals() {
  AccumulateRunningTotals(SG_1, 2, 3, 2, "日资金");
  PGC.TabIndex = 0;
}

}  // namespace kestrin

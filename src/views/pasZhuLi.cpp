#include "views/pasZhuLi.h"

#include "data/DataFile.h"
#include "views/TableBuilders.h"

namespace kestrin {

TfrmZhuLi* frmZhuLi = nullptr;

TfrmZhuLi::TfrmZhuLi() : TCapitalPage("frmZhuLi", "主力追踪", "资金流向") {
  frmZhuLi = this;
}
TfrmZhuLi::~TfrmZhuLi() {
  frmZhuLi = nullptr;
}

void TfrmZhuLi::btnLoadData() {
  if (LoadTable("xqmstockdata_6.bin", SG_1, StorageVariant::kReversedRecords) ==
      ReadResult::kRead) {
    SG_1.SetColWidth(0, 30);
  }
}

void TfrmZhuLi::btnLJClick() {
  AccumulateRunningTotals(SG_1, 2, 3, 2, "日资金");
  PGC.TabIndex = 0;
}

}  // namespace kestrin

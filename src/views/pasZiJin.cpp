#include "views/pasZiJin.h"

#include "data/DataFile.h"
#include "data/NumberText.h"
#include "data/TextUtil.h"
#include "platform/UiHost.h"

namespace kestrin {

TfrmZiJin* frmZiJin = nullptr;

TfrmZiJin::TfrmZiJin() : TCapitalPage("frmZiJin", "资金分析", "资金分析") {
  frmZiJin = this;
}
TfrmZiJin::~TfrmZiJin() {
  frmZiJin = nullptr;
}

void TfrmZiJin::btnLoadData() {
  LoadTable("xqmstockdata_5.bin", SG_1, StorageVariant::kReversedRecords);
  ProcessMessages();
}

void TfrmZiJin::nLeiJi(int d, int r) {
  float sums[4] = {0, 0, 0, 0};
  for (int k = 0; k <= d; ++k) {
    for (int j = 0; j < 4; ++j) {
      const std::string& cell = SG_1.Cell(3 + 4 * k + j, r);
      if (!IsBlank(cell)) sums[j] = AddToTotal(sums[j], ConvertNumber(cell));
    }
  }
  for (int j = 0; j < 4; ++j) SG_1.SetCell(3 + 4 * d + j, r, FormatFixed(sums[j], 3));
}

void TfrmZiJin::btnLJClick() {
  const int groups = (SG_1.ColCount() - 3) / 4;
  if (groups < 1) return;
  for (int r = 2; r < SG_1.RowCount(); ++r) {
    for (int d = groups - 1; d >= 0; --d) {
      nLeiJi(d, r);
      SG_1.SetCell(3 + 4 * d, 0, std::to_string(d + 1) + "日内资金");
    }
  }
  PGC.TabIndex = 0;
}

}  // namespace kestrin

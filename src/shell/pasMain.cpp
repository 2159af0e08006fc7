#include "shell/pasMain.h"

#include "data/DataFile.h"

namespace kestrin {

TfrmMain* frmMain = nullptr;

TfrmMain::TfrmMain() = default;

void TfrmMain::LoadCode() {
  if (LoadTable("xqmband.bin", SG_CODE, StorageVariant::kReversedCells) == ReadResult::kAbsent) {
    return;
  }
  LoadStockType();
}

void TfrmMain::LoadStockType() {
  LoadTable("stocktype.bin", SG_TYPE, StorageVariant::kPlain);
}

}  // namespace kestrin

#include "update/pasXiaZai.h"

namespace kestrin {

TfrmXiaZai* frmXiaZai = nullptr;
TfrmXiaZaiExec* frmXiaZaiExec = nullptr;

TfrmXiaZai::TfrmXiaZai() : Page("frmXiaZai", "数据下载") {
  frmXiaZai = this;
}
TfrmXiaZai::~TfrmXiaZai() {
  frmXiaZai = nullptr;
}

TfrmXiaZaiExec::TfrmXiaZaiExec() : Page("frmXiaZaiExec", "更新数据") {
  frmXiaZaiExec = this;
}
TfrmXiaZaiExec::~TfrmXiaZaiExec() {
  frmXiaZaiExec = nullptr;
}

}  // namespace kestrin

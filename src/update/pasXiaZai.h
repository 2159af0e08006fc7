// The data-update page: compares the local data date with the data service's
// and downloads, verifies and starts the data package.
#pragma once

#include <string>

#include "views/Page.h"

namespace kestrin {

class TfrmXiaZai : public Page {
 public:
  TfrmXiaZai();
  ~TfrmXiaZai() override;
  void Publish(PageDirectory&) override {}

  ButtonModel btnQuery_1{"第一步：查询最新数据"};
  ButtonModel btnQuery_3{"第三步：下载更新数据", false};
  std::string edtLocal;   // the local data date
  std::string edtServer;  // the service's data date
  bool WaitingLabelVisible = false;
};

extern TfrmXiaZai* frmXiaZai;

// The automatic upgrade window: created at start, never shown by the shell.
class TfrmXiaZaiExec : public Page {
 public:
  TfrmXiaZaiExec();
  ~TfrmXiaZaiExec() override;
  void Publish(PageDirectory&) override {}
};

extern TfrmXiaZaiExec* frmXiaZaiExec;

}  // namespace kestrin

// The data-update page: compares the local data date with the data service's
// and downloads, verifies and starts the data package.
#pragma once

#include <string>

#include "models/Page.h"

namespace kestrin {

class UpdatePage : public Page {
 public:
  UpdatePage() : Page("frmXiaZai", "数据下载") {}
  void Publish(NameDirectory&) override {}

  ButtonModel btnQuery_1{"第一步：查询最新数据"};
  ButtonModel btnQuery_3{"第三步：下载更新数据", false};
  std::string edtLocal;   // the local data date
  std::string edtServer;  // the service's data date
  bool WaitingLabelVisible = false;
};

}  // namespace kestrin

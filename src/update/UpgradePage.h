// The automatic upgrade window: created at start, never shown by the shell.
#pragma once

#include "models/Page.h"

namespace kestrin {

class UpgradePage : public Page {
 public:
  UpgradePage() : Page("frmXiaZaiExec", "更新数据") {}
  void Publish(NameDirectory&) override {}
};

}  // namespace kestrin

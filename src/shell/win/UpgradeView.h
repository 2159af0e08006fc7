// The automatic upgrade window: progress bar, log and its buttons.
#pragma once

#include <memory>

#include "shell/win/PageView.h"
#include "update/UpgradePage.h"

namespace kestrin {

std::unique_ptr<PageView> MakeUpgradeView(UpgradePage& page);

}  // namespace kestrin

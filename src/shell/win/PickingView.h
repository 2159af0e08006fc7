// The automatic-picking page's window: three tabs, each with its start
// button, a progress bar while it runs, and its result grid.
#pragma once

#include <memory>

#include "shell/Client.h"
#include "ui/PageView.h"

namespace kestrin {

std::unique_ptr<ui::PageView> MakePickingView(TfrmAns_0& page, PageDirectory& directory);

}  // namespace kestrin

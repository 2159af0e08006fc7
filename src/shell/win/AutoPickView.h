// The automatic-picking page's window: three tabs, each with its start
// button, a progress bar while it runs, and its result grid.
#pragma once

#include <memory>

#include "shell/Client.h"
#include "shell/win/PageView.h"
#include "shell/win/StockMenu.h"

namespace kestrin {

std::unique_ptr<PageView> MakeAutoPickView(AutoPickPage& page, NameDirectory& directory,
                                           StockMenu& menu);

}  // namespace kestrin

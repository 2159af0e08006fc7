// The window of the page 条件选股: the condition rows, the buttons and the
// saved screens above, the result grid (a stock grid with the stock menu)
// below.
#pragma once

#include <memory>

#include "models/NameDirectory.h"
#include "picking/ScreenPage.h"
#include "shell/win/PageView.h"
#include "shell/win/StockMenu.h"

namespace kestrin {

std::unique_ptr<PageView> MakeScreenView(ScreenPage& page, NameDirectory& directory,
                                         StockMenu& menu);

}  // namespace kestrin

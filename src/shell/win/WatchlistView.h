// The watchlist page's window: a line that says what the last load found
// (a damaged list, unknown codes, missing files) above the table.
#pragma once

#include <memory>

#include "pages/WatchlistPage.h"
#include "shell/win/PageView.h"
#include "shell/win/StockMenu.h"

namespace kestrin {

std::unique_ptr<PageView> MakeWatchlistView(WatchlistPage& page, NameDirectory& directory,
                                            StockMenu& menu);

}  // namespace kestrin

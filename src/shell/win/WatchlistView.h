// The watchlist page's window: a line that says what the last load found
// (a damaged list, unknown codes, missing files) above the table.
#pragma once

#include <memory>

#include "shell/win/PageView.h"
#include "shell/win/StockMenu.h"
#include "views/WatchlistPage.h"

namespace kestrin {

std::unique_ptr<PageView> MakeWatchlistView(WatchlistPage& page, NameDirectory& directory,
                                            StockMenu& menu);

}  // namespace kestrin

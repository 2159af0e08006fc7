// The windows of the analysis pages: their buttons and tab sets of grids.
#pragma once

#include <memory>

#include "shell/Client.h"
#include "shell/win/PageView.h"
#include "shell/win/StockMenu.h"

namespace kestrin {

std::unique_ptr<PageView> MakeAllStockView(AllStockPage& page, NameDirectory& directory,
                                           StockMenu& menu);
std::unique_ptr<PageView> MakeCapitalFlowView(CapitalFlowPage& page, NameDirectory& directory,
                                              StockMenu& menu);
std::unique_ptr<PageView> MakeGrowthView(GrowthPage& page, NameDirectory& directory,
                                         StockMenu& menu);
std::unique_ptr<PageView> MakeSectorView(SectorPage& page, NameDirectory& directory,
                                         StockMenu& menu);

}  // namespace kestrin

// The windows of the analysis pages: their buttons and tab sets of grids.
#pragma once

#include <memory>

#include "shell/Client.h"
#include "shell/win/PageView.h"

namespace kestrin {

std::unique_ptr<PageView> MakeAllStockView(AllStockPage& page, NameDirectory& directory);
std::unique_ptr<PageView> MakeCapitalFlowView(CapitalFlowPage& page, NameDirectory& directory);
std::unique_ptr<PageView> MakeGrowthView(GrowthPage& page, NameDirectory& directory);
std::unique_ptr<PageView> MakeSectorView(SectorPage& page, NameDirectory& directory);

}  // namespace kestrin

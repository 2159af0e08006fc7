// The windows of the analysis pages: their buttons and tab sets of grids.
#pragma once

#include <memory>

#include "shell/Client.h"
#include "ui/PageView.h"

namespace kestrin {

std::unique_ptr<ui::PageView> MakeAllStockView(TAllStockPage& page, PageDirectory& directory);
std::unique_ptr<ui::PageView> MakeCapitalView(TCapitalPage& page, PageDirectory& directory);
std::unique_ptr<ui::PageView> MakeZengShiView(TfrmZengShi& page, PageDirectory& directory);
std::unique_ptr<ui::PageView> MakeBanKuaiView(TfrmBanKuai& page, PageDirectory& directory);

}  // namespace kestrin

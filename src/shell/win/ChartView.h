// The chart page's window: 返回, the stock's name and gains, the cursor
// day's values, and the chart below them.
#pragma once

#include <memory>

#include "pages/ChartPage.h"
#include "shell/win/PageView.h"

namespace kestrin {

std::unique_ptr<PageView> MakeChartView(ChartPage& page);

}  // namespace kestrin

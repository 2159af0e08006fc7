// The trend page: streaks of rising days and candles, the month's rising
// share, highs and lows, and a strength coefficient.
#pragma once

#include "data/ProgramFolder.h"
#include "pages/AllStockPage.h"

namespace kestrin {

class TrendPage : public AllStockPage {
 public:
  explicit TrendPage(ProgramFolder& files);
};

// Green (false) for numbers below 0 in columns 3 and 4, below 0.9 in column 5
// and below 0.8 in column 10; every other number red.
bool TrendIsRed(int col, double value);

}  // namespace kestrin

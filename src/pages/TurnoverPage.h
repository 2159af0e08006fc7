// The turnover-comparison page: traded volume of several periods compared,
// amplitude and turnover rate.
#pragma once

#include "data/ProgramFolder.h"
#include "pages/AllStockPage.h"

namespace kestrin {

class TurnoverPage : public AllStockPage {
 public:
  explicit TurnoverPage(ProgramFolder& files);
};

// Columns 3 to 6: green below 1, red otherwise; any other column red.
bool TurnoverIsRed(int col, double value);

}  // namespace kestrin

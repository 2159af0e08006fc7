// The turnover-comparison page: traded volume of several periods compared,
// amplitude and turnover rate.
#pragma once

#include "views/AllStockPage.h"

namespace kestrin {

class TfrmChengJiao : public TAllStockPage {
 public:
  TfrmChengJiao();
  ~TfrmChengJiao() override;
};

extern TfrmChengJiao* frmChengJiao;

// Columns 3 to 6: green below 1, red otherwise; any other column red.
bool TurnoverIsRed(int col, double value);

}  // namespace kestrin

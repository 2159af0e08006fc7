// The capital page: each stock's net capital inflow on each of the last
// trading days, four values per day.
#pragma once

#include "views/CapitalPage.h"

namespace kestrin {

class TfrmZiJin : public TCapitalPage {
 public:
  TfrmZiJin();
  ~TfrmZiJin() override;

  // Loads "xqmstockdata_5.bin" into SG_1, then lets the window repaint.
  void btnLoadData() override;
  // Replaces each day group by the total of the groups up to it.
  void btnLJClick() override;
  // The running totals of day group d of row r: four 32-bit sums of groups 0
  // to d ("0.000"); a cell that is neither empty nor a number is an error.
  void nLeiJi(int d, int r);
};

extern TfrmZiJin* frmZiJin;

}  // namespace kestrin

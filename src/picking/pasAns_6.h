// The short-term pick: the 100 stocks with the highest growth coefficient,
// ranked by their capital flow relative to their circulating capital; the 30
// best go to the automatic-picking page.
#pragma once

#include "picking/PickPage.h"

namespace kestrin {

class TfrmAns_6 : public TPickPage {
 public:
  TfrmAns_6();
  ~TfrmAns_6() override;

  // Runs the whole pick and hands the result to the automatic-picking page.
  // A second start while it runs does nothing.
  void btnstep_1Click() override;
  // Reads the growth table into SG_2 and cleans its value columns.
  void btnLoadXiShu() override;
};

extern TfrmAns_6* frmAns_6;

}  // namespace kestrin

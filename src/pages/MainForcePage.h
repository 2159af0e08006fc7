// The main-force page: each stock's net capital inflow on each of the last
// trading days, one value per day.
#pragma once

#include "data/ProgramFolder.h"
#include "pages/CapitalFlowPage.h"

namespace kestrin {

class MainForcePage : public CapitalFlowPage {
 public:
  explicit MainForcePage(ProgramFolder& files);

  // Loads "xqmstockdata_6.bin" into SG_1; column 0 becomes 30 wide.
  void Load() override;
  // Running totals of each row from column 3 ("0.000", captions "N日资金").
  void AccumulateTotals() override;
};

}  // namespace kestrin

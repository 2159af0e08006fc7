// The capital page: each stock's net capital inflow on each of the last
// trading days, four values per day.
#pragma once

#include "data/ProgramFolder.h"
#include "pages/CapitalFlowPage.h"
#include "platform/UiHost.h"

namespace kestrin {

class CapitalPage : public CapitalFlowPage {
 public:
  CapitalPage(ProgramFolder& files, UiHost& ui);

  // Loads "xqmstockdata_5.bin" into SG_1, then lets the window repaint.
  void Load() override;
  // Replaces each day group of each data row by the running totals of the
  // groups up to it: four 32-bit sums ("0.000"). A cell that is neither empty
  // nor a number is an error, raised before its row changes.
  void AccumulateTotals() override;

 private:
  UiHost& ui_;
};

}  // namespace kestrin

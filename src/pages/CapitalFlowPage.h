// The capital page and the main-force page: a capital table with its running
// totals, its ratio to circulating capital, and the top-100 comparison with
// the strength table. The two pages differ in their file, their accumulation
// and their layout details.
#pragma once

#include "data/ProgramFolder.h"
#include "pages/TwoTablePage.h"

namespace kestrin {

class CapitalFlowPage : public TwoTablePage {
 public:
  CapitalFlowPage(ProgramFolder& files, std::string name, std::string caption,
                  std::string first_tab);

  // Loads the page's data file into SG_1.
  virtual void Load() = 0;
  // Running totals of SG_1's values; then tab 0.
  virtual void AccumulateTotals() = 0;

  // Ratio: every value column of each data row of SG_1 divided by the stock's
  // circulating capital, times 10000, "0.00"; then tab 0.
  void ShowCapitalRatios();
  // Top-100 comparison: the strength rows of the first 100 stocks of SG_1 in
  // its current order, ranked, into SG_2; then tab 1.
  void CompareTopHundredGains();

  void Publish(NameDirectory& directory) override;

  ButtonModel AccumulateButton{"资金流向累计分析"};
  ButtonModel RatioButton{"资金流向按比值计算"};
  ButtonModel TopHundredButton{"资金分析前100名上涨幅度"};
};

}  // namespace kestrin

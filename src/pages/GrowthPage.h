// The growth-coefficient page: each stock's rise coefficient per trading day,
// its running totals, and the capital rows of the first 100 stocks.
#pragma once

#include "data/ProgramFolder.h"
#include "pages/TwoTablePage.h"

namespace kestrin {

class GrowthPage : public TwoTablePage {
 public:
  explicit GrowthPage(ProgramFolder& files);

  // Loads "xqmstockdata_9.bin" into SG_1; column 0 becomes 30 wide.
  void Load();
  // Running totals of each row from column 3 ("0.000", captions "N日累计").
  void AccumulateTotals();
  // The capital rows of the first 100 stocks of SG_1, ranked, into SG_2.
  void CompareTopHundredCapital();

  void Publish(NameDirectory& directory) override;

  ButtonModel AccumulateButton{"累计分析"};
  ButtonModel TopHundredButton{"分析前100名资金流向"};
};

}  // namespace kestrin

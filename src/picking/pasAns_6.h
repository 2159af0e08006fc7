// The short-term pick: the 100 stocks with the highest growth coefficient,
// ranked by their capital flow relative to their circulating capital; the 30
// best go to the automatic-picking page.
#pragma once

#include "views/Page.h"

namespace kestrin {

class TfrmAns_6 : public Page {
 public:
  TfrmAns_6();
  ~TfrmAns_6() override;

  // Runs the whole pick and hands the result to the automatic-picking page.
  // A second start while it runs does nothing.
  void btnstep_1Click();
  // Reads the growth table into SG_2 and cleans its value columns.
  void btnLoadXiShu();
  void InitStringGrid();
  // Column 5, the capital-flow ratio, of every data row of SG_1.
  void btnstep_2Click();

  void Publish(PageDirectory& directory) override;

  bool Running() const { return running_; }

  TabSet PGC;
  StringGrid SG_1;              // the result table
  StringGrid SG_2{5, 5, 0, 2};  // the growth table, data from row 2; never shown

 private:
  bool running_ = false;
};

extern TfrmAns_6* frmAns_6;

}  // namespace kestrin

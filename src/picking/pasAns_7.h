// The mid-term pick: the 100 stocks with the smallest five-day capital-flow
// ratio on the main-force page, ranked by their growth coefficient.
#pragma once

#include "views/Page.h"

namespace kestrin {

class TfrmAns_7 : public Page {
 public:
  TfrmAns_7();
  ~TfrmAns_7() override;

  // Runs the whole pick; the result stays in SG_1. A second start while it
  // runs does nothing.
  void btnstep_1Click();
  // Reads the growth table into SG_2 (its cells are not cleaned).
  void btnLoadXiShu();
  void InitStringGrid();
  // The capital-flow ratio of column 5, as on the short-term page (the pick
  // does not use it).
  void btnstep_2Click();

  void Publish(PageDirectory& directory) override;

  bool Running() const { return running_; }

  TabSet PGC;
  StringGrid SG_1;
  StringGrid SG_2{5, 5, 0, 2};

 private:
  bool running_ = false;
};

extern TfrmAns_7* frmAns_7;

}  // namespace kestrin

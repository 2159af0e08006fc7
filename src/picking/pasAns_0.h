// The automatic-picking page: the short-term pick's result on its first tab,
// the hot-sector analysis (industry sectors ranked by the average turnover of
// their members) on its second.
#pragma once

#include "views/Page.h"

namespace kestrin {

class TfrmAns_0 : public Page {
 public:
  TfrmAns_0();
  ~TfrmAns_0() override;

  // Writes the three headers of the hot-sector grid.
  void FormCreate();
  // "开始选股分析": runs the short-term pick and swallows any error it raises.
  void spSkinButton1Click();
  // "开始分析": the hot-sector analysis.
  void btnstep_1Click();
  // Cleans column 2 of the hot-sector grid, sorts it descending, renumbers.
  void SG_1DblClick();
  // The mid-term pick, started from this page's third tab: loads the
  // main-force page, runs the pick, and shows its result in SG_3.
  void btnMidTermClick();

  void Publish(PageDirectory& directory) override;

  bool Running() const;

  TabSet PGC;
  ButtonModel spSkinButton1{"开始选股分析"};
  ButtonModel btnstep_1{"开始分析"};
  ButtonModel btnMidTerm{"开始选股分析"};
  StringGrid SG_2{3, 5, 0, 1};  // short-term result
  StringGrid SG_1{3, 5, 0, 1};  // hot sectors
  StringGrid SG_3{3, 5, 0, 1};  // mid-term result
  // The progress of the running pick or analysis, 0 to 100; -1 when none runs.
  int ProgressPercent = -1;

 private:
  bool running_ = false;
};

extern TfrmAns_0* frmAns_0;

}  // namespace kestrin

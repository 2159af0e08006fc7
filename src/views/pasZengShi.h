// The growth-coefficient page: each stock's rise coefficient per trading day,
// its running totals, and the capital rows of the first 100 stocks.
#pragma once

#include "data/TableClick.h"
#include "views/Page.h"
#include "views/TableLook.h"

namespace kestrin {

class TfrmZengShi : public Page {
 public:
  TfrmZengShi();
  ~TfrmZengShi() override;

  // Loads "xqmstockdata_9.bin" into SG_1; column 0 becomes 30 wide.
  void btnLoadData();
  // Running totals of each row from column 3 ("0.000", captions "N日累计").
  void btnLJClick();
  // The capital rows of the first 100 stocks of SG_1, ranked, into SG_2.
  void btnZSClick();

  void SG_1SelectCell(int col, int row) { TableSelectCell(SG_1, col, row); }
  void SG_2SelectCell(int col, int row) { TableSelectCell(SG_2, col, row); }
  void SG_1DblClick() { TableDblClick(SG_1, sg1_click_); }
  void SG_2DblClick() { TableDblClick(SG_2, sg2_click_); }
  CellLook SG_1DrawCell(int col, int row) { return PaintAnalysisCell(SG_1, sg1_paint_, col, row); }
  CellLook SG_2DrawCell(int col, int row) { return PaintAnalysisCell(SG_2, sg2_paint_, col, row); }

  void Publish(PageDirectory& directory) override;

  ButtonModel btnLJ{"累计分析"};
  ButtonModel btnZS{"分析前100名资金流向"};
  TabSet PGC;
  StringGrid SG_1{2, 4, 0, 2};
  StringGrid SG_2{4, 3, 3, 2};

 private:
  DblClickSettings sg1_click_, sg2_click_;
  PaintRule sg1_paint_, sg2_paint_;
};

extern TfrmZengShi* frmZengShi;

}  // namespace kestrin

// The capital page and the main-force page: a capital table with its running
// totals, its ratio to circulating capital, and the top-100 comparison with
// the strength table. The two pages differ in their file, their accumulation
// and their layout details.
#pragma once

#include "data/TableClick.h"
#include "views/Page.h"
#include "views/TableLook.h"

namespace kestrin {

class TCapitalPage : public Page {
 public:
  TCapitalPage(std::string name, std::string caption, std::string first_tab);

  // Loads the page's data file into SG_1.
  virtual void btnLoadData() = 0;
  // Running totals of SG_1's values; then tab 0.
  virtual void btnLJClick() = 0;

  // Ratio: every value column of each data row of SG_1 divided by the stock's
  // circulating capital, times 10000, "0.00"; then tab 0.
  void btnZJClick();
  // Top-100 comparison: the strength rows of the first 100 stocks of SG_1 in
  // its current order, ranked, into SG_2; then tab 1.
  void btnZSClick();

  void SG_1SelectCell(int col, int row) { TableSelectCell(SG_1, col, row); }
  void SG_2SelectCell(int col, int row) { TableSelectCell(SG_2, col, row); }
  void SG_1DblClick() { TableDblClick(SG_1, sg1_click_); }
  void SG_2DblClick() { TableDblClick(SG_2, sg2_click_); }
  CellLook SG_1DrawCell(int col, int row) { return PaintAnalysisCell(SG_1, sg1_paint_, col, row); }
  CellLook SG_2DrawCell(int col, int row) { return PaintAnalysisCell(SG_2, sg2_paint_, col, row); }

  void Publish(PageDirectory& directory) override;

  ButtonModel btnLJ{"资金流向累计分析"};
  ButtonModel btnZJ{"资金流向按比值计算"};
  ButtonModel btnZS{"资金分析前100名上涨幅度"};
  TabSet PGC;
  StringGrid SG_1{4, 3, 3, 2};
  StringGrid SG_2{2, 2, 0, 1};

 private:
  DblClickSettings sg1_click_, sg2_click_;
  PaintRule sg1_paint_, sg2_paint_;
};

}  // namespace kestrin

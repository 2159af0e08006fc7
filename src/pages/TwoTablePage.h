// A page with two analysis tables on two tabs (the capital, main-force and
// growth pages): the tables' selection, double-click and paint handlers.
#pragma once

#include <string>

#include "data/ProgramFolder.h"
#include "data/TableClick.h"
#include "models/Page.h"
#include "pages/TableLook.h"

namespace kestrin {

class TwoTablePage : public Page {
 public:
  // The tables as they are until first filled.
  TwoTablePage(ProgramFolder& files, std::string name, std::string caption, StringGrid first,
               StringGrid second);

  void SG_1SelectCell(int col, int row) { TableSelectCell(SG_1, col, row); }
  void SG_2SelectCell(int col, int row) { TableSelectCell(SG_2, col, row); }
  void SG_1DblClick() { TableDblClick(SG_1, sg1_click_); }
  void SG_2DblClick() { TableDblClick(SG_2, sg2_click_); }

  TabSet PGC;
  StringGrid SG_1;
  StringGrid SG_2;

 protected:
  ProgramFolder& files_;

  // Publishes the two tables with their handlers, and their double clicks.
  void PublishTables(NameDirectory& directory);

  DblClickSettings sg1_click_, sg2_click_;
  PaintRule sg1_paint_, sg2_paint_;
};

}  // namespace kestrin

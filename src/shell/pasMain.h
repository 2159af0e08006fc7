// The main window's model: the code list and the stock-type table, two hidden
// tables loaded once at start.
#pragma once

#include "data/StringGrid.h"

namespace kestrin {

class TfrmMain {
 public:
  TfrmMain();

  // Fills the code list from "xqmband.bin", then the stock-type table.
  // Without the file both stay as they are.
  void LoadCode();
  // Fills the stock-type table from "stocktype.bin".
  void LoadStockType();

  StringGrid SG_CODE;  // row 0 header; code, name, abbreviation per stock
  StringGrid SG_TYPE;  // row 0 sector labels; code and "8" marks per stock
};

extern TfrmMain* frmMain;

}  // namespace kestrin

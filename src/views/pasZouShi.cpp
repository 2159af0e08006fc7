#include "views/pasZouShi.h"

namespace kestrin {

TfrmZouShi* frmZouShi = nullptr;

bool TrendIsRed(int col, double value) {
  if (col == 3 || col == 4) return !(value < 0);
  if (col == 5) return !(value < 0.9);
  if (col == 10) return !(value < 0.8);
  return true;
}

namespace {
TAllStockPage::Settings Trend() {
  TAllStockPage::Settings s;
  s.name = "frmZouShi";
  s.caption = "近期走势";
  s.tab_caption = "个股走势";
  s.file = "xqmstockdata_2.bin";
  s.widths_after_sort = {{0, 30}};
  s.red = TrendIsRed;
  return s;
}
}  // namespace

TfrmZouShi::TfrmZouShi() : TAllStockPage(Trend()) {
  frmZouShi = this;
}
TfrmZouShi::~TfrmZouShi() {
  frmZouShi = nullptr;
}

}  // namespace kestrin

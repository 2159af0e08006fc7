#include "pages/TurnoverPage.h"
#include "data/FileLayout.h"

namespace kestrin {

bool TurnoverIsRed(int col, double value) {
  if (col >= 3 && col <= 6) return !(value < 1);
  return true;
}

namespace {
AllStockPage::Settings Turnover() {
  AllStockPage::Settings s;
  s.name = "frmChengJiao";
  s.caption = "成交对比";
  s.tab_caption = "成交对比";
  s.file = layout::kTurnoverFile.name;
  s.default_col_width = 70;
  s.widths_after_sort = {{0, 30}, {1, 60}, {2, 60}};
  s.red = TurnoverIsRed;
  return s;
}
}  // namespace

TurnoverPage::TurnoverPage(ProgramFolder& files) : AllStockPage(files, Turnover()) {}

}  // namespace kestrin

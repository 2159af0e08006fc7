#include "pages/TrendPage.h"
#include "data/FileLayout.h"

namespace kestrin {

bool TrendIsRed(int col, double value) {
  if (col == 3 || col == 4) return !(value < 0);
  if (col == 5) return !(value < 0.9);
  if (col == 10) return !(value < 0.8);
  return true;
}

namespace {
AllStockPage::Settings Trend() {
  AllStockPage::Settings s;
  s.name = "frmZouShi";
  s.caption = "近期走势";
  s.tab_caption = "个股走势";
  s.file = layout::kTrendFile.name;
  s.widths_after_sort = {{0, 30}};
  s.red = TrendIsRed;
  return s;
}
}  // namespace

TrendPage::TrendPage(ProgramFolder& files) : AllStockPage(files, Trend()) {}

}  // namespace kestrin

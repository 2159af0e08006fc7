#include "pages/StrengthPage.h"
#include "data/FileLayout.h"

namespace kestrin {

namespace {
AllStockPage::Settings Strength() {
  AllStockPage::Settings s;
  s.name = "frmQiangRuo";
  s.caption = "强弱分析";
  s.tab_caption = "强弱分析";
  s.file = layout::kStrengthFile.name;
  s.loaded_col0_width = 30;
  s.red = ThresholdRule(0);
  s.last_col_plain = true;
  return s;
}
}  // namespace

StrengthPage::StrengthPage(ProgramFolder& files) : AllStockPage(files, Strength()) {}

}  // namespace kestrin

#include "pages/AllStockPage.h"

#include "data/DataFile.h"

namespace kestrin {

AllStockPage::AllStockPage(ProgramFolder& files, const Settings& s)
    : Page(s.name, s.caption),
      files_(files),
      file_(s.file),
      loaded_col0_width_(s.loaded_col0_width) {
  PGC.tabs = {s.tab_caption};
  ApplyAnalysisLook(SG_1, s.default_col_width);
  SG_1.row_select = true;
  dbl_click_ = {.first_data_row = 1,
                .stops_at_identity = true,
                .unsorted = {0, 2},
                .renumbers = true,
                .widths = s.widths_after_sort};
  paint_ = MakePaintRule({.identity_cols = {0, 2},
                          .identity_rows = {1, kOpen},
                          .value_cols = {3, s.last_col_plain ? -2 : kOpen},
                          .value_rows = {1, kOpen},
                          .plain_rows_below = 1,
                          .plain_last_col = s.last_col_plain},
                         s.red);
}

void AllStockPage::Load() {
  if (LoadTable(files_, file_, SG_1) == ReadResult::kRead && loaded_col0_width_) {
    SG_1.SetColWidth(0, *loaded_col0_width_);
  }
}

void AllStockPage::Publish(NameDirectory& d) {
  d.AddGrid(Name + ".SG_1", BindGrid(
                                SG_1, [this](int c, int r) { SG_1SelectCell(c, r); },
                                [this] { SG_1DblClick(); }, &paint_));
  d.AddOperation(Name + ".btnLoadData", [this] { Load(); });
  d.AddOperation(Name + ".SG_1DblClick", [this] { SG_1DblClick(); });
}

}  // namespace kestrin
